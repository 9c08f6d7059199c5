// The linear-scan search, kept as the reference the priority-queue search must match.
// Each settled city costs one scan over all cities: O(N^2). It carries the same mends
// as findRoute: sums in int, a city at 10000 or more is never selected, the search
// ends when nothing is selectable, an unreached start is no route, and a Time search
// never keeps an orientation without a route over one with a route.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "network/network.h"
#include "routing/search.h"

namespace tv::reference {

inline bool linearPass(const RoadNetwork& net, int root, int target, bool byMinutes,
                       RouteState& route, SearchProgress progress, void* context) {
  const int n = net.n;
  auto& cost = route.labels.cost;
  auto& link = route.labels.link;
  auto weight = [&](const Connection& c) { return byMinutes ? c.minutes : c.miles; };
  cost.assign(n + 1, int16_t(kUnreachedCost));
  link.assign(n + 1, int16_t(root));
  link[0] = 0;
  for (int k = 1; k <= net.count[root]; ++k) {
    const Connection& c = net.conn(root, k);
    cost[c.neighbour] = weight(c);
  }
  link[root] = int16_t(-root);
  int current = root;
  bool reached = false;
  for (;;) {
    for (int k = 1; k <= net.count[current]; ++k) {
      const Connection& c = net.conn(current, k);
      int nb = c.neighbour;
      if (link[nb] >= 0) {
        int candidate = cost[current] + weight(c);
        if (candidate < cost[nb]) {
          cost[nb] = int16_t(std::max(candidate, -32768));
          link[nb] = int16_t(current);
        }
      }
    }
    int best = kSelectionCeiling;
    int sel = 0;
    for (int i = 1; i <= n; ++i) {
      if (link[i] > 0 && cost[i] < best) {
        best = cost[i];
        sel = i;
      }
    }
    if (sel == 0) break;
    current = sel;
    link[current] = int16_t(-link[current]);
    if (progress) progress(context, cost[current]);
    if (current == target) {
      reached = true;
      break;
    }
  }
  for (int i = 1; i <= n; ++i) link[i] = int16_t(std::abs(link[i]));
  return reached;
}

inline bool findRoute(const RoadNetwork& net, SearchMode mode, RouteState& route,
                      SearchProgress progress = nullptr, void* context = nullptr) {
  route.headingStart = route.start;
  route.headingEnd = route.end;
  route.found = false;
  if (route.start == route.end || route.start < 1 || route.start > net.n || route.end < 1 ||
      route.end > net.n) {
    return false;
  }
  auto found = [&](bool reached) {
    return reached && route.labels.cost[route.start] < kUnreachedCost;
  };
  if (mode == SearchMode::Mileage) {
    route.found = found(linearPass(net, route.end, route.start, false, route, progress, context));
    return route.found;
  }
  // The larger total is kept, but never a missing route over a found one.
  route.routeSwapped = false;
  bool found1 = found(linearPass(net, route.end, route.start, true, route, progress, context));
  int t1 = route.labels.cost[route.start];
  std::swap(route.start, route.end);
  bool reached = linearPass(net, route.end, route.start, true, route, progress, context);
  bool found2 = found(reached);
  int t2 = route.labels.cost[route.start];
  if (found1 == found2 ? t2 > t1 : found2) {
    route.routeSwapped = true;
  } else {
    std::swap(route.start, route.end);
    route.routeSwapped = false;
    reached = linearPass(net, route.end, route.start, true, route, progress, context);
  }
  route.found = found(reached);
  return route.found;
}

}  // namespace tv::reference
