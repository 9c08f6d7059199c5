// Shortest-route search: label setting rooted at the ending city.
//
// The selection order is that of a linear scan over all cities (least cost, then
// lowest city number, among tentative cities below the selection ceiling), produced
// here with a priority queue keyed by (cost, city number) plus an ascending pointer
// over the cities still at the unreached cost, so a pass costs at most O((N + E) log N).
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

// Packs each connection's neighbour and weight into one word, in the order of
// net.conns, so that a pass reads half the bytes per road. A connection of an avoided
// class leads to city 0, which a pass that avoids anything holds as settled, so it is
// never followed. Returns true when no weight that is followed is negative.
bool packRoads(const RoadNetwork& net, Weight w, RoadClasses avoid,
               UninitialisedVector<uint32_t>& roads) {
  roads.resize(net.conns.size());
  bool noNegative = true;
  for (size_t i = 0; i < net.conns.size(); ++i) {
    const Connection& c = net.conns[i];
    if (inClasses(avoid, c.routeCode)) {
      roads[i] = 0;
      continue;
    }
    const int weight = weightOf(c, w);
    noNegative &= weight >= 0;
    roads[i] = (static_cast<uint32_t>(static_cast<uint16_t>(c.neighbour)) << 16) |
               static_cast<uint16_t>(weight);
  }
  return noNegative;
}
int roadNeighbour(uint32_t road) {
  return static_cast<int>(road >> 16);
}
int roadWeight(uint32_t road) {
  return static_cast<int16_t>(road & 0xFFFF);
}

// Costs are added in int; a result below the 16-bit range is held at its floor (only
// reachable with negative weights), one above it is never stored because a candidate
// is stored only when it is below the current cost, which never exceeds 32767.
int16_t clampCost(int v) {
  return static_cast<int16_t>(std::max(v, -32768));
}

// The tentative cities below the ceiling, ordered by (cost, city number). Entries are
// never removed when a cost falls; an entry is stale once its city is settled or has
// a lower cost, and is skipped when it comes to the front. Two forms share this
// interface: HeapQueue for any weights, BucketQueue when no weight is negative.
struct HeapQueue {
  SearchScratch& s;
  const std::vector<int16_t>& cost;
  const std::vector<int16_t>& link;

  void clear(size_t) { s.heap.clear(); }

  void push(int city) {
    s.heap.push_back(queueKey(cost[city], city));
    std::push_heap(s.heap.begin(), s.heap.end(), std::greater<>());
  }

  // The least live entry, removed; 0 when there is none.
  int popLeast() {
    auto& h = s.heap;
    while (!h.empty()) {
      const uint32_t key = h.front();
      std::pop_heap(h.begin(), h.end(), std::greater<>());
      h.pop_back();
      const int city = keyCity(key);
      if (link[city] > 0 && cost[city] == keyCost(key)) return city;
    }
    return 0;
  }
};

// Without negative weights no city is queued below the cost being taken, so cities
// wait in one list per cost (0..9999) and the costs are taken in rising order. When a
// cost is reached its list is sorted by city number; cities that zero-weight roads add
// at that cost afterwards go to a small heap beside it.
struct BucketQueue {
  SearchScratch& s;
  const std::vector<int16_t>& cost;
  const std::vector<int16_t>& link;
  int level = 0;  // the cost being taken

  int32_t entries = 0;

  // A pass queues a city at most once per connection scanned (each city is settled
  // once), once more per root connection (the seeds) and once per city put back: the
  // entry pool is sized for that up front.
  void clear(size_t maxEntries) {
    std::fill(s.bucketHead.begin(), s.bucketHead.begin() + s.bucketsInUse, -1);
    s.bucketHead.resize(kUnreachedCost + 1, -1);
    s.bucketsInUse = 0;
    if (s.entryCity.size() < maxEntries) {
      s.entryCity.resize(maxEntries);
      s.entryNext.resize(maxEntries);
    }
    s.current.clear();
    s.late.clear();
  }

  void push(int city) {
    const auto c = static_cast<size_t>(cost[city]);
    if (c >= s.bucketsInUse) s.bucketsInUse = c + 1;
    const auto e = static_cast<size_t>(entries++);
    s.entryCity[e] = static_cast<uint16_t>(city);
    s.entryNext[e] = s.bucketHead[c];
    s.bucketHead[c] = static_cast<int32_t>(e);
  }

  // Moves the list of the given cost out, calling take for each city.
  template <typename Take>
  void drain(int c, Take take) {
    int32_t& head = s.bucketHead[static_cast<size_t>(c)];
    for (int32_t e = head; e >= 0; e = s.entryNext[static_cast<size_t>(e)]) {
      take(s.entryCity[static_cast<size_t>(e)]);
    }
    head = -1;
  }

  int popLeast() {
    auto& current = s.current;  // sorted with the least city last
    auto& late = s.late;        // a heap, least city first
    const auto later = std::greater<>();
    for (;;) {
      if (level < static_cast<int>(s.bucketsInUse)) {
        drain(level, [&](uint16_t city) {
          late.push_back(city);
          std::push_heap(late.begin(), late.end(), later);
        });
      }
      while (!current.empty() || !late.empty()) {
        int city;
        if (late.empty() || (!current.empty() && current.back() < late.front())) {
          city = current.back();
          current.pop_back();
        } else {
          city = late.front();
          std::pop_heap(late.begin(), late.end(), later);
          late.pop_back();
        }
        if (link[city] > 0 && cost[city] == level) return city;
      }
      // Stay on the last cost in use: a later push may come at this very cost.
      if (level + 1 >= static_cast<int>(s.bucketsInUse)) return 0;
      ++level;
      drain(level, [&](uint16_t city) { current.push_back(city); });
      std::sort(current.begin(), current.end(), later);
    }
  }
};

// One pass rooted at root that stops when target is settled. Returns true when the
// target was settled; false when no city was left below the selection ceiling.
template <typename Queue>
bool searchPass(const RoadNetwork& net, int root, int target, Weight weight, RouteState& route,
                SearchProgress progress, void* context) {
  const int n = net.n;
  std::vector<int16_t>& cost = route.labels.cost;
  std::vector<int16_t>& link = route.labels.link;
  cost.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(kUnreachedCost));
  link.assign(static_cast<size_t>(n) + 1, static_cast<int16_t>(root));
  const RoadClasses avoid = route.avoid;
  link[0] = avoid != 0 ? -1 : 0;
  Queue frontier{route.scratch, cost, link};
  frontier.clear(net.conns.size() + static_cast<size_t>(net.count[root]) + static_cast<size_t>(n) +
                 1);

  // The root's neighbours are assigned, not relaxed: a duplicate's later weight stands.
  const int rootCount = net.count[root];
  for (int k = 1; k <= rootCount; ++k) {
    const Connection& c = net.conn(root, k);
    if (!inClasses(avoid, c.routeCode))
      cost[c.neighbour] = static_cast<int16_t>(weightOf(c, weight));
  }
  for (int k = 1; k <= rootCount; ++k) {
    const Connection& c = net.conn(root, k);
    if (cost[c.neighbour] < kUnreachedCost && !inClasses(avoid, c.routeCode)) {
      frontier.push(c.neighbour);
    }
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
    const uint32_t* roads = route.scratch.roads.data() + net.first[current];
    for (int k = 0; k < count; ++k) {
      const int nb = roadNeighbour(roads[k]);
      if (link[nb] < 0) continue;
      const int candidate = cost[current] + roadWeight(roads[k]);
      if (candidate < cost[nb]) {
        cost[nb] = clampCost(candidate);
        link[nb] = static_cast<int16_t>(current);
        if (cost[nb] <= kUnreachedCost) frontier.push(nb);
      }
    }

    while (unreached <= n && !(link[unreached] > 0 && cost[unreached] == kUnreachedCost)) {
      ++unreached;
    }
    int selected = frontier.popLeast();
    if (unreached <= n && (selected == 0 || queueKey(cost[selected], selected) >
                                                queueKey(kUnreachedCost, unreached))) {
      if (selected != 0) frontier.push(selected);  // put back, unused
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
  link[0] = 0;
  return reached;
}

bool runPass(const RoadNetwork& net, int root, int target, Weight weight, bool byBucket,
             RouteState& route, SearchProgress progress, void* context) {
  return byBucket ? searchPass<BucketQueue>(net, root, target, weight, route, progress, context)
                  : searchPass<HeapQueue>(net, root, target, weight, route, progress, context);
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
  SearchScratch& scratch = route.scratch;
  const bool prepared = scratch.preparedConns == net.conns.data() &&
                        scratch.preparedCount == net.conns.size() && scratch.preparedMode == mode &&
                        scratch.preparedAvoid == route.avoid &&
                        scratch.roads.size() == net.conns.size();
  forgetPreparedSearch(route);
  const bool byBucket =
      prepared ? scratch.preparedNoNegative : packRoads(net, weight, route.avoid, scratch.roads);
  auto pass = [&] {
    return runPass(net, route.end, route.start, weight, byBucket, route, progress, context);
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
  route.routeSwapped = false;
  scratch.firstProgress.clear();
  ProgressRecorder recorder{progress, context, scratch.firstProgress};
  const bool firstReached =
      runPass(net, route.end, route.start, weight, byBucket, route,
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
    route.routeSwapped = true;
    route.found = secondFound;
  } else {
    std::swap(route.start, route.end);
    route.routeSwapped = false;
    std::swap(route.labels.cost, scratch.first.cost);
    std::swap(route.labels.link, scratch.first.link);
    if (progress) {
      for (int16_t cost : scratch.firstProgress) progress(context, cost);
    }
    route.found = firstFound;
  }
  return route.found;
}

void prepareSearch(const RoadNetwork& net, SearchMode mode, RouteState& route) {
  SearchScratch& s = route.scratch;
  const Weight weight = mode == SearchMode::Mileage ? Weight::Miles : Weight::Minutes;
  s.preparedNoNegative = packRoads(net, weight, route.avoid, s.roads);
  s.preparedConns = net.conns.data();
  s.preparedCount = net.conns.size();
  s.preparedMode = mode;
  s.preparedAvoid = route.avoid;
}

void forgetPreparedSearch(RouteState& route) {
  route.scratch.preparedConns = nullptr;
}

void searchAll(const RoadNetwork& net, SearchMode mode, int root, RouteState& route) {
  route.found = false;
  forgetPreparedSearch(route);
  if (!validCity(net, root)) return;
  const Weight weight = mode == SearchMode::Mileage ? Weight::Miles : Weight::Minutes;
  const bool byBucket = packRoads(net, weight, route.avoid, route.scratch.roads);
  // City 0 is never selected, so the pass runs until nothing is left below the ceiling.
  runPass(net, root, 0, weight, byBucket, route, nullptr, nullptr);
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
