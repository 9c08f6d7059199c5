// Shortest-route search: label setting rooted at the ending city.
//
// The selection order is that of a linear scan over all cities (least cost, then
// lowest city number, among tentative cities below the selection ceiling), produced
// here with a priority queue keyed by (cost, city number) plus an ascending pointer
// over the cities still at the unreached cost, so a pass costs O((N + E) log N).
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

bool noNegativeWeights(const RoadNetwork& net, Weight w) {
  return std::none_of(net.conns.begin(), net.conns.end(),
                      [w](const Connection& c) { return weightOf(c, w) < 0; });
}

// Costs are added in int; a result below the 16-bit range is held at its floor (only
// reachable with negative weights), one above it is never stored because a candidate
// is stored only when it is below the current cost, which never exceeds 32767.
int16_t clampCost(int v) {
  return static_cast<int16_t>(std::max(v, -32768));
}

// The tentative cities below the ceiling, ordered by (cost, city number). Entries are
// never removed when a cost falls; an entry is stale once its city is settled or has
// a lower cost, and is dropped when it comes to the front.
//
// Without negative weights a settled cost never falls below the one settled before,
// so cities wait in one bucket per cost (0..9999), each a small heap by city number,
// and the buckets are visited in rising order. With negative weights a binary heap
// over (cost, city) keys does the same in general.
struct Frontier {
  SearchScratch& s;
  const std::vector<int16_t>& cost;
  const std::vector<int16_t>& link;
  bool byBucket;
  int level = 0;  // lowest bucket that may hold a live entry

  void clear() {
    s.heap.clear();
    if (byBucket) {
      for (size_t i = 0; i < s.bucketsInUse; ++i) s.buckets[i].clear();
      s.bucketsInUse = 0;
    }
  }

  void push(int city) {
    const auto later = std::greater<>();
    if (byBucket) {
      const auto c = static_cast<size_t>(cost[city]);
      if (c >= s.buckets.size()) s.buckets.resize(c + 1);
      s.bucketsInUse = std::max(s.bucketsInUse, c + 1);
      auto& b = s.buckets[c];
      b.push_back(static_cast<uint16_t>(city));
      std::push_heap(b.begin(), b.end(), later);
    } else {
      s.heap.push_back(queueKey(cost[city], city));
      std::push_heap(s.heap.begin(), s.heap.end(), later);
    }
  }

  bool live(int city, int c) const { return link[city] > 0 && cost[city] == c; }

  // The least live (cost, city) entry, removed; 0 when there is none.
  int popLeast() {
    const auto later = std::greater<>();
    if (byBucket) {
      for (; level < static_cast<int>(s.bucketsInUse); ++level) {
        auto& b = s.buckets[static_cast<size_t>(level)];
        while (!b.empty() && !live(b.front(), level)) {
          std::pop_heap(b.begin(), b.end(), later);
          b.pop_back();
        }
        if (!b.empty()) {
          const int city = b.front();
          std::pop_heap(b.begin(), b.end(), later);
          b.pop_back();
          return city;
        }
      }
      return 0;
    }
    while (!s.heap.empty() && !live(keyCity(s.heap.front()), keyCost(s.heap.front()))) {
      std::pop_heap(s.heap.begin(), s.heap.end(), later);
      s.heap.pop_back();
    }
    if (s.heap.empty()) return 0;
    const int city = keyCity(s.heap.front());
    std::pop_heap(s.heap.begin(), s.heap.end(), later);
    s.heap.pop_back();
    return city;
  }

  // Puts back an entry taken by popLeast that was not used.
  void unpop(int city) { push(city); }
};

// One pass rooted at root that stops when target is settled. Returns true when the
// target was settled; false when no city was left below the selection ceiling.
bool searchPass(const RoadNetwork& net, int root, int target, Weight weight, bool byBucket,
                RouteState& route, SearchProgress progress, void* context) {
  const int n = net.n;
  std::vector<int16_t>& cost = route.labels.cost;
  std::vector<int16_t>& link = route.labels.link;
  cost.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(kUnreachedCost));
  link.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(root));
  link[0] = 0;
  Frontier frontier{route.scratch, cost, link, byBucket};
  frontier.clear();

  // The root's neighbours are assigned, not relaxed: a duplicate's later weight stands.
  const int rootCount = net.count[root];
  for (int k = 1; k <= rootCount; ++k) {
    const Connection& c = net.conn(root, k);
    cost[c.neighbour] = static_cast<int16_t>(weightOf(c, weight));
  }
  for (int k = 1; k <= rootCount; ++k) {
    const int nb = net.conn(root, k).neighbour;
    if (cost[nb] < kUnreachedCost) frontier.push(nb);
  }
  link[root] = static_cast<int16_t>(-root);

  // Cities still at the unreached cost from the start are not queued: this pointer
  // walks them in ascending order. Costs only fall after seeding, so a city it has
  // passed never returns to 9999 except through a relaxation, which queues it.
  int unreached = 1;
  int current = root;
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
        if (cost[nb] <= kUnreachedCost) frontier.push(nb);
      }
    }

    while (unreached <= n && !frontier.live(unreached, kUnreachedCost)) ++unreached;
    int selected = frontier.popLeast();
    if (unreached <= n && (selected == 0 || queueKey(cost[selected], selected) >
                                                queueKey(kUnreachedCost, unreached))) {
      if (selected != 0) frontier.unpop(selected);
      selected = unreached;
    }
    if (selected == 0) break;  // nothing below the ceiling: the target is not reached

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

// Passes the progress on and keeps it, so that a repeated pass can be replayed.
struct ProgressRecorder {
  SearchProgress forward;
  void* context;
  std::vector<int16_t>& seen;
};
void recordProgress(void* recorder, int cost) {
  auto& r = *static_cast<ProgressRecorder*>(recorder);
  r.seen.push_back(static_cast<int16_t>(cost));
  r.forward(r.context, cost);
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

  const Weight weight = mode == SearchMode::Mileage ? Weight::Miles : Weight::Minutes;
  const bool byBucket = noNegativeWeights(net, weight);
  auto pass = [&] {
    return searchPass(net, route.end, route.start, weight, byBucket, route, progress, context);
  };

  if (mode == SearchMode::Mileage) {
    route.found = found(pass());
    return route.found;
  }

  // Time: the minutes of a road may differ by direction, so both orientations are
  // searched. The one with the larger total is kept; on equal totals the first. An
  // orientation without a route is never kept over one with a route.
  //
  // Going back to the first orientation means running the first pass again. The pass
  // is deterministic, so its labels are kept aside instead and its progress replayed:
  // the caller sees the same labels and the same progress as from a third pass.
  route.routeSwapped = 0;
  SearchScratch& scratch = route.scratch;
  scratch.firstProgress.clear();
  ProgressRecorder recorder{progress, context, scratch.firstProgress};
  const bool firstReached =
      searchPass(net, route.end, route.start, weight, byBucket, route,
                 progress ? recordProgress : nullptr, progress ? &recorder : nullptr);
  const bool firstFound = found(firstReached);
  const int firstTotal = route.labels.cost[route.start];
  std::swap(route.labels.cost, scratch.first.cost);
  std::swap(route.labels.link, scratch.first.link);

  std::swap(route.start, route.end);
  const bool secondReached = pass();
  const bool secondFound = found(secondReached);
  const int secondTotal = route.labels.cost[route.start];
  const bool keepSecond = firstFound == secondFound ? secondTotal > firstTotal : secondFound;
  if (keepSecond) {
    route.routeSwapped = 1;
    route.found = secondFound;
  } else {
    std::swap(route.start, route.end);
    route.routeSwapped = 0;
    std::swap(route.labels.cost, scratch.first.cost);
    std::swap(route.labels.link, scratch.first.link);
    if (progress) {
      for (int16_t cost : scratch.firstProgress) progress(context, cost);
    }
    route.found = firstFound;
  }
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
