// The shortest-route search over the road network.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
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

// An allocator whose resize leaves new elements uninitialised: the search's tables are
// written before they are read, and pages of them never written are never touched.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T>
using UninitialisedVector = std::vector<T, UninitialisedAllocator<T>>;

// Storage the search reuses from search to search, so that a search allocates nothing
// once it has run on a network of the same size.
struct SearchScratch {
  UninitialisedVector<uint32_t> roads;  // neighbour and weight of each connection, packed
  std::vector<uint32_t> heap;           // (cost, city) keys, when a weight is negative
  // Otherwise cities by cost 0..9999: a list per cost through entryNext, -1 ending it.
  std::vector<int32_t> bucketHead;
  size_t bucketsInUse = 0;  // lists past this one are empty
  UninitialisedVector<uint16_t> entryCity;
  UninitialisedVector<int32_t> entryNext;
  std::vector<uint16_t> current;       // the cities of the cost being taken, sorted
  std::vector<uint16_t> late;          // and those added at that cost since, as a heap
  SearchLabels first;                  // a Time search's first pass, kept
  std::vector<int16_t> firstProgress;  // and the costs it reported
  // Roads packed ahead by prepareSearch: for which connections (their table and count),
  // mode and avoided classes, and whether every weight was at least zero. Used once.
  const void* preparedConns = nullptr;
  size_t preparedCount = 0;
  SearchMode preparedMode = SearchMode::Mileage;
  RoadClasses preparedAvoid = 0;
  bool preparedNoNegative = false;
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

// Packs the roads for a search in mode with route.avoid ahead of time, for a caller that
// knows its next search while it waits (the confirmation question): the next findRoute
// on the same network with the same mode and classes takes them instead of packing
// them itself. Results are the same either way.
void prepareSearch(const RoadNetwork& net, SearchMode mode, RouteState& route);
void forgetPreparedSearch(RouteState& route);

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
