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
// The listing of a trip: the same layout over the legs of every part in order, the
// totals carried on across the stops, a row "== Stop 1: Name, ST ==" before the legs
// from each stop, and the to-line naming the number of stops. With classes avoided, a
// last line names them. One part and nothing avoided is routeListing's listing.
std::vector<std::string> tripListing(const RoadNetwork& net, const TripParts& parts,
                                     RoadClasses avoid, LegCursor& cursor,
                                     const ListingOptions& options);

// "To Reno, NV", and for a trip with stops "To Reno, NV by 2 stops".
std::string toLineText(const RoadNetwork& net, int end, int stops);
// "== Stop 2: Denver, CO ==".
std::string stopRowText(const RoadNetwork& net, int stop, int city);
// "Avoiding: turnpikes"; "" when nothing is avoided.
std::string avoidingText(RoadClasses avoid);
// "No route without turnpikes between Boston, MA and Albany, NY".
std::string noRouteWithoutText(RoadClasses avoid, const std::string& from, const std::string& to);

}  // namespace tv
