#include "routing/trip.h"

#include <vector>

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

namespace {

bool reaches(const RoadNetwork& net, int root, int target, RoadClasses avoid) {
  std::vector<char> seen(size_t(net.n) + 1, 0);
  std::vector<int> next{root};
  seen[size_t(root)] = 1;
  while (!next.empty()) {
    const int c = next.back();
    next.pop_back();
    for (int k = 1; k <= net.count[size_t(c)]; ++k) {
      const Connection& road = net.conn(c, k);
      const int nb = road.neighbour;
      if (nb < 1 || nb > net.n || seen[size_t(nb)] || inClasses(avoid, road.routeCode)) continue;
      if (nb == target) return true;
      seen[size_t(nb)] = 1;
      next.push_back(nb);
    }
  }
  return false;
}

}  // namespace

bool roadsConnect(const RoadNetwork& net, int from, int to, RoadClasses avoid) {
  if (from == to || from < 1 || to < 1 || from > net.n || to > net.n) return false;
  return reaches(net, to, from, avoid) || reaches(net, from, to, avoid);
}

}  // namespace tv
