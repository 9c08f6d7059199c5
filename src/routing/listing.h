// The route listing shared by the printout and the route file.
#pragma once

#include <string>
#include <vector>

#include "network/network.h"
#include "routing/legs.h"
#include "routing/search.h"

namespace tv {

struct ListingOptions {
  std::string modeTitle;  // the search-mode title, e.g. "Shortest Distance"
  unsigned char heavyRule = '=';
  unsigned char lightRule = '-';
  int mileageFlag = 0;
  float mileageRate = 0;
  int interstateMph = 55;
  int otherMph = 45;
};

// Whether city is a city number of the network.
bool isCity(const RoadNetwork& net, int city);
// "Name, ST"; "" when city is not a city of the network.
std::string routeCityText(const RoadNetwork& net, int city);

// The route-file lines (without line ends) of a found route: the centred from- and
// to-lines, two empty lines, headings, rules, one leg line per leg, the destination
// line, the optional cost lines and the speeds line. Walks the route with nextLeg.
std::vector<std::string> routeListing(const RoadNetwork& net, const RouteState& route,
                                      LegCursor& cursor, const ListingOptions& options);

}  // namespace tv
