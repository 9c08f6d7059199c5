// Trips: a route through stops, each part searched on its own between two consecutive
// cities of the trip, in either mode.
#pragma once

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "routing/road_class.h"
#include "routing/search.h"

namespace tv {

// The most stops between the starting and the ending city the program asks for.
inline constexpr int kMaxTripStops = 8;

// The cities of each part in presentation order, from one city of the trip to the next.
using TripParts = std::vector<std::vector<int16_t>>;

// Searches cities[0] -> cities[1], cities[1] -> cities[2], ... in turn with route (its
// avoid set applies; start and end are set for each part, and it keeps the last search).
// parts gets the cities of every part found. Returns the number of the first part
// (from 0) without a route, or -1 when every part has one. A part whose two cities are
// the same has no route: callers refuse such trips first.
int findTrip(const RoadNetwork& net, SearchMode mode, const std::vector<int16_t>& cities,
             RouteState& route, TripParts& parts, SearchProgress progress = nullptr,
             void* context = nullptr);

// Whether it is the avoided classes that leave from -> to without a route: some are
// avoided and a search without them finds one.
bool avoidanceBlocks(const RoadNetwork& net, SearchMode mode, int from, int to, RoadClasses avoid);

// Whether roads not of the avoided classes connect from and to at all, whatever the
// total: a chain of connections leads from either city's lists to the other. A search
// that finds no route between connected cities stopped at its limit of 9999.
bool roadsConnect(const RoadNetwork& net, int from, int to, RoadClasses avoid);

}  // namespace tv
