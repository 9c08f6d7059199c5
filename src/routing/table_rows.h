// Rows of a miles table from one search per row, where the network allows it.
#pragma once

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "routing/road_class.h"
#include "routing/search.h"

namespace tv {

// True when, leaving out the connections of the avoided classes, every connection has
// exactly one return (from its neighbour back to its city, with the same code and
// miles), no weight is negative and no city is joined to itself. Then the route A -> B
// by miles, read from the tree rooted at B, totals the cost of A in that tree, which is
// the shortest distance and so the cost of B in the tree rooted at A: one search rooted
// at A gives the whole row A.
bool milesSameBothWays(const RoadNetwork& net, RoadClasses avoid);

// Row `root` of the miles table over cities: the miles from root to each of them, -1
// where there is no route (the root itself, or a cost of 9999 or more). Only for a
// network where milesSameBothWays holds for route.avoid.
void milesRow(const RoadNetwork& net, int root, const std::vector<int>& cities, RouteState& route,
              std::vector<int32_t>& row);

}  // namespace tv
