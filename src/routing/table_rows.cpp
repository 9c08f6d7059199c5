// The miles a search settles a city at are the sum of the connections its links follow
// (each link is set together with the cost, from a settled city, and the root's
// neighbours are seeded with their own connection's miles). With one connection per
// pair of cities and its return alike, the leg step reads those same miles walking the
// links back, and with no negative weight the costs below the ceiling are the shortest
// distances, alike from either end; at or past the ceiling both ends are "no route".
#include "routing/table_rows.h"

#include <algorithm>

namespace tv {

bool milesSameBothWays(const RoadNetwork& net, RoadClasses avoid) {
  struct Road {
    int from, to, code, miles;
  };
  std::vector<Road> roads;
  roads.reserve(net.conns.size());
  for (int i = 1; i <= net.n; ++i) {
    for (int k = 1; k <= net.count[size_t(i)]; ++k) {
      const Connection& c = net.conn(i, k);
      if (inClasses(avoid, c.routeCode)) continue;
      if (c.neighbour < 1 || c.neighbour > net.n || c.neighbour == i || c.miles < 0) return false;
      roads.push_back({i, c.neighbour, c.routeCode, c.miles});
    }
  }
  const auto before = [](const Road& a, const Road& b) {
    return a.from != b.from ? a.from < b.from : a.to < b.to;
  };
  std::sort(roads.begin(), roads.end(), before);
  for (size_t i = 0; i < roads.size(); ++i) {
    const Road& r = roads[i];
    if (i > 0 && roads[i - 1].from == r.from && roads[i - 1].to == r.to) return false;
    const Road back{r.to, r.from, 0, 0};
    const auto it = std::lower_bound(roads.begin(), roads.end(), back, before);
    if (it == roads.end() || it->from != r.to || it->to != r.from || it->code != r.code ||
        it->miles != r.miles)
      return false;
  }
  return true;
}

void milesRow(const RoadNetwork& net, int root, const std::vector<int>& cities, RouteState& route,
              std::vector<int32_t>& row) {
  row.assign(cities.size(), -1);
  if (root < 1 || root > net.n) return;
  searchAll(net, SearchMode::Mileage, root, route);
  for (size_t j = 0; j < cities.size(); ++j) {
    const int x = cities[j];
    if (x == root || x < 1 || x > net.n) continue;
    const int16_t cost = route.labels.cost[size_t(x)];
    if (cost >= 0 && cost < kUnreachedCost) row[j] = cost;
  }
}

}  // namespace tv
