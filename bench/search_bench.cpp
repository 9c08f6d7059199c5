// The route search against the linear-scan reference on grid networks of road-like
// cities, and a whole Time-mode route (the passes and the leg list).
#include <benchmark/benchmark.h>

#include <map>

#include "routing/legs.h"
#include "routing/search.h"
#include "support/random_network.h"
#include "support/reference_search.h"

namespace {

using namespace tv;

const RoadNetwork& grid(int n) {
  static std::map<int, RoadNetwork> cache;
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, testnet::gridNetwork(n, 7)).first;
  return it->second;
}

// From city 1 to a city near the far corner, so that a search settles nearly every
// city; the ending city is chosen so that a Time search keeps the first orientation
// and so takes its longest path (both passes and the return to the first). The same
// pair serves both modes.
std::pair<int, int> farPair(const RoadNetwork& net) {
  for (int end = net.n; end > 1; --end) {
    RouteState route;
    route.start = 1;
    route.end = static_cast<int16_t>(end);
    findRoute(net, SearchMode::Time, route);
    if (route.found && !route.routeSwapped) return {1, end};
  }
  return {1, net.n};
}

template <bool kReference>
void searchBench(benchmark::State& state, SearchMode mode) {
  const RoadNetwork& net = grid(static_cast<int>(state.range(0)));
  const auto [start, end] = farPair(net);
  RouteState route;
  for (auto _ : state) {
    route.start = static_cast<int16_t>(start);
    route.end = static_cast<int16_t>(end);
    bool found = kReference ? reference::findRoute(net, mode, route) : findRoute(net, mode, route);
    benchmark::DoNotOptimize(found);
  }
  state.counters["cost"] = route.labels.cost[route.start];
}

void BM_FindRouteMiles(benchmark::State& s) {
  searchBench<false>(s, SearchMode::Mileage);
}
void BM_ReferenceMiles(benchmark::State& s) {
  searchBench<true>(s, SearchMode::Mileage);
}
void BM_FindRouteTime(benchmark::State& s) {
  searchBench<false>(s, SearchMode::Time);
}
void BM_ReferenceTime(benchmark::State& s) {
  searchBench<true>(s, SearchMode::Time);
}

BENCHMARK(BM_FindRouteMiles)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMiles)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRouteTime)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceTime)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

// What the route flow does for a Time route: the search and the leg list.
void BM_WholeTimeRoute(benchmark::State& state) {
  const RoadNetwork& net = grid(static_cast<int>(state.range(0)));
  const auto [start, end] = farPair(net);
  RouteState route;
  LegCursor cursor;
  LegList list;
  for (auto _ : state) {
    route.start = static_cast<int16_t>(start);
    route.end = static_cast<int16_t>(end);
    findRoute(net, SearchMode::Time, route);
    benchmark::DoNotOptimize(buildLegList(net, route, cursor, list, 55, 45, 0.24f));
  }
  state.counters["legs"] = list.count - 1;
}
BENCHMARK(BM_WholeTimeRoute)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
