// `route --format svg`: the trip drawn on the map of the lower 48 states.
#include "cli.h"
#include "output/route_svg.h"

namespace tv::cli {

std::string tripSvg(const RoadNetwork& net, const std::string& base, const std::vector<int>& stops,
                    const std::vector<int>& cities, long long miles, long long minutes) {
  const CityCoordinates& coords = coordinates(net, base, "The picture");
  requirePoints(net, base, coords, cities);
  const std::vector<int16_t> route(cities.begin(), cities.end());
  const std::vector<int16_t> marked(stops.begin(), stops.end());
  return routeSvg(net, coords, route, marked, tripCaption(net, marked, true, miles, minutes));
}

}  // namespace tv::cli
