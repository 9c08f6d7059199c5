// Shortest-route search: label setting rooted at the ending city.
//
// The selection order is that of a linear scan over all cities (least cost, then
// lowest city number, among tentative cities below the selection ceiling), produced
// here with a binary heap keyed by (cost, city number) plus an ascending pointer over
// the cities still at the unreached cost, so a pass costs O((N + E) log N).
#include "routing/search.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace tv {
namespace {

enum class Weight { Miles, Minutes };

// Heap key: cost offset into 0..42767 in the high half, city number in the low half,
// so that comparing keys compares (cost, city). Only costs up to 9999 are queued.
uint32_t queueKey(int cost, int city) {
  return (static_cast<uint32_t>(cost + 32768) << 16) | static_cast<uint32_t>(city);
}
int keyCost(uint32_t key) {
  return static_cast<int>(key >> 16) - 32768;
}
int keyCity(uint32_t key) {
  return static_cast<int>(key & 0xFFFF);
}

int weightOf(const Connection& c, Weight w) {
  return w == Weight::Miles ? c.miles : c.minutes;
}

// Costs are added in int; a result below the 16-bit range is held at its floor (only
// reachable with negative weights), one above it is never stored because a candidate
// is stored only when it is below the current cost, which never exceeds 32767.
int16_t clampCost(int v) {
  return static_cast<int16_t>(std::max(v, -32768));
}

// One pass rooted at root that stops when target is settled. Returns true when the
// target was settled; false when no city was left below the selection ceiling.
bool searchPass(const RoadNetwork& net, int root, int target, Weight weight, RouteState& route,
                SearchProgress progress, void* context) {
  const int n = net.n;
  std::vector<int16_t>& cost = route.labels.cost;
  std::vector<int16_t>& link = route.labels.link;
  std::vector<uint32_t>& heap = route.queue;
  cost.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(kUnreachedCost));
  link.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(root));
  link[0] = 0;
  heap.clear();
  const auto later = std::greater<uint32_t>();
  auto push = [&](int city) {
    heap.push_back(queueKey(cost[city], city));
    std::push_heap(heap.begin(), heap.end(), later);
  };

  // The root's neighbours are assigned, not relaxed: a duplicate's later weight stands.
  const int rootCount = net.count[root];
  for (int k = 1; k <= rootCount; ++k) {
    const Connection& c = net.conn(root, k);
    cost[c.neighbour] = static_cast<int16_t>(weightOf(c, weight));
  }
  for (int k = 1; k <= rootCount; ++k) {
    const int nb = net.conn(root, k).neighbour;
    if (cost[nb] < kUnreachedCost) push(nb);
  }
  link[root] = static_cast<int16_t>(-root);

  int current = root;
  int unreached = 1;  // lowest city that may still be tentative at the unreached cost
  bool reached = false;
  for (;;) {
    const int count = net.count[current];
    for (int k = 1; k <= count; ++k) {
      const Connection& c = net.conn(current, k);
      const int nb = c.neighbour;
      if (link[nb] < 0) continue;
      const int candidate = cost[current] + weightOf(c, weight);
      if (candidate < cost[nb]) {
        cost[nb] = clampCost(candidate);
        link[nb] = static_cast<int16_t>(current);
        if (cost[nb] <= kUnreachedCost) push(nb);
      }
    }

    // Drop queue entries that were superseded or settled. Costs only fall after
    // seeding, so a city passed over by the pointer never comes back to 9999 except
    // through a relaxation, which queues it.
    while (!heap.empty()) {
      const int city = keyCity(heap.front());
      if (link[city] > 0 && cost[city] == keyCost(heap.front())) break;
      std::pop_heap(heap.begin(), heap.end(), later);
      heap.pop_back();
    }
    while (unreached <= n && !(link[unreached] > 0 && cost[unreached] == kUnreachedCost)) {
      ++unreached;
    }
    int selected = 0;
    if (!heap.empty() && (unreached > n || heap.front() < queueKey(kUnreachedCost, unreached))) {
      selected = keyCity(heap.front());
      std::pop_heap(heap.begin(), heap.end(), later);
      heap.pop_back();
    } else if (unreached <= n) {
      selected = unreached;
    } else {
      break;  // nothing below the ceiling: the search ends without reaching the target
    }

    current = selected;
    link[current] = static_cast<int16_t>(-link[current]);
    if (progress) progress(context, cost[current]);
    if (current == target) {
      reached = true;
      break;
    }
  }

  for (int i = 1; i <= n; ++i) link[i] = static_cast<int16_t>(std::abs(link[i]));
  return reached;
}

bool validCity(const RoadNetwork& net, int city) {
  return city >= 1 && city <= net.n;
}

}  // namespace

bool findRoute(const RoadNetwork& net, SearchMode mode, RouteState& route, SearchProgress progress,
               void* context) {
  route.headingStart = route.start;
  route.headingEnd = route.end;
  route.found = false;
  // A pass rooted at its own target could never reach it; out-of-range cities would
  // index outside the tables.
  if (route.start == route.end || !validCity(net, route.start) || !validCity(net, route.end)) {
    return false;
  }

  auto found = [&](bool reached) {
    return reached && route.labels.cost[route.start] < kUnreachedCost;
  };

  if (mode == SearchMode::Mileage) {
    route.found =
        found(searchPass(net, route.end, route.start, Weight::Miles, route, progress, context));
    return route.found;
  }

  // Time: the minutes of a road may differ by direction, so both orientations are
  // searched. The one with the larger total is kept; on equal totals the first. An
  // orientation without a route is never kept over one with a route.
  route.routeSwapped = 0;
  const bool firstFound =
      found(searchPass(net, route.end, route.start, Weight::Minutes, route, progress, context));
  const int firstTotal = route.labels.cost[route.start];
  std::swap(route.start, route.end);
  bool reached = searchPass(net, route.end, route.start, Weight::Minutes, route, progress, context);
  const bool secondFound = found(reached);
  const int secondTotal = route.labels.cost[route.start];
  const bool keepSecond = firstFound == secondFound ? secondTotal > firstTotal : secondFound;
  if (keepSecond) {
    route.routeSwapped = 1;
  } else {
    std::swap(route.start, route.end);
    route.routeSwapped = 0;
    reached = searchPass(net, route.end, route.start, Weight::Minutes, route, progress, context);
  }
  route.found = found(reached);
  return route.found;
}

std::vector<int16_t> routeCities(const RouteState& route) {
  std::vector<int16_t> chain;
  const auto& link = route.labels.link;
  const int size = static_cast<int>(link.size());
  if (!route.found || route.start < 1 || route.start >= size || route.end < 1 ||
      route.end >= size) {
    return chain;
  }
  // Links of a finished search lead to the root in fewer than n steps; the bound only
  // guards against labels changed behind the search's back.
  int city = route.start;
  chain.push_back(static_cast<int16_t>(city));
  while (city != route.end) {
    city = link[city];
    if (city < 1 || city >= size || static_cast<int>(chain.size()) >= size) return {};
    chain.push_back(static_cast<int16_t>(city));
  }
  // After an exchanged Time result the chain runs from the chosen ending city.
  if (route.start != route.headingStart) std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace tv
