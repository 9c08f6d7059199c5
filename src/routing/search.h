// The shortest-route search over the road network.
#pragma once

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "routing/road_class.h"

namespace tv {

enum class SearchMode { Mileage = 0, Time = 1 };

inline constexpr int kUnreachedCost = 9999;
inline constexpr int kSelectionCeiling = 10000;

// cost and link per city 0..n. After a search link holds the next city towards the root.
struct SearchLabels {
  std::vector<int16_t> cost;
  std::vector<int16_t> link;
};

// Storage the search reuses from search to search, so that a search allocates nothing
// once it has run on a network of the same size.
struct SearchScratch {
  std::vector<uint32_t> roads;  // neighbour and weight of each connection, packed
  std::vector<uint32_t> heap;   // (cost, city) keys, when a weight is negative
  // Otherwise cities by cost 0..9999: a list per cost through entryNext, -1 ending it.
  std::vector<int32_t> bucketHead;
  size_t bucketsInUse = 0;  // lists past this one are empty
  std::vector<uint16_t> entryCity;
  std::vector<int32_t> entryNext;
  std::vector<uint16_t> current;       // the cities of the cost being taken, sorted
  std::vector<uint16_t> late;          // and those added at that cost since, as a heap
  SearchLabels first;                  // a Time search's first pass, kept
  std::vector<int16_t> firstProgress;  // and the costs it reported
};

struct RouteState {
  int16_t start = 0;
  int16_t end = 0;
  int16_t headingStart = 0;
  int16_t headingEnd = 0;
  bool routeSwapped = false;
  bool found = false;     // a route exists (the start was reached below 9999)
  RoadClasses avoid = 0;  // connections of these classes are left out of the search
  SearchLabels labels;
  SearchScratch scratch;
};

// Called after each city is settled with its cost (the progress line); may be empty.
using SearchProgress = void (*)(void* context, int cost);

// Runs the search for route.start -> route.end in the given mode. Precondition for
// Mileage: start != end. Time mode with start == end returns false without searching
// (the caller beeps). Returns route.found.
bool findRoute(const RoadNetwork& net, SearchMode mode, RouteState& route,
               SearchProgress progress = nullptr, void* context = nullptr);

// One pass rooted at root, by miles or by minutes, that settles every city it can
// instead of stopping at a target. Each city's cost and link are what findRoute's pass
// from that root leaves when the city is its target, so that for every city X with
// labels.cost[X] below 9999 the links lead from X to root along the route a search for
// X -> root (by miles; in Time mode, that one orientation) finds.
void searchAll(const RoadNetwork& net, SearchMode mode, int root, RouteState& route);

// The cities of the route in presentation order, from the chosen starting city to the
// chosen ending city (the chain read in reverse when a Time search left it exchanged).
// Empty when there is no route.
std::vector<int16_t> routeCities(const RouteState& route);

}  // namespace tv
