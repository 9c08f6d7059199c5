#include "routing/trip.h"

namespace tv {

int findTrip(const RoadNetwork& net, SearchMode mode, const std::vector<int16_t>& cities,
             RouteState& route, TripParts& parts, SearchProgress progress, void* context) {
  parts.clear();
  for (size_t i = 1; i < cities.size(); ++i) {
    route.start = cities[i - 1];
    route.end = cities[i];
    // A Mileage search from a city to itself never reaches its target.
    if (route.start == route.end || !findRoute(net, mode, route, progress, context)) {
      route.found = false;
      return int(i - 1);
    }
    parts.push_back(routeCities(route));
  }
  return -1;
}

bool avoidanceBlocks(const RoadNetwork& net, SearchMode mode, int from, int to, RoadClasses avoid) {
  if (avoid == 0 || from == to) return false;
  RouteState plain;
  plain.start = int16_t(from);
  plain.end = int16_t(to);
  return findRoute(net, mode, plain);
}

}  // namespace tv
