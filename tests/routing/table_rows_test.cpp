// Rows of the miles table from one search per row: on networks whose roads are the
// same both ways every entry is the route of its pair; anything else is refused.
#include "routing/table_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "routing/legs.h"
#include "routing/road_class.h"
#include "routing/search.h"
#include "support/random_network.h"

namespace tv {
namespace {

using testnet::CitySpec;
using testnet::road;

// The total that `route a b` by miles reports, -1 without a route.
int routeMiles(const RoadNetwork& net, RoadClasses avoid, int a, int b) {
  RouteState r;
  r.avoid = avoid;
  r.start = int16_t(a);
  r.end = int16_t(b);
  if (a == b || !findRoute(net, SearchMode::Mileage, r)) return -1;
  LegCursor cursor;
  LegList list;
  buildLegList(net, r, cursor, list, 55, 45, 0);
  return cursor.totalMiles;
}

// Roads alike both ways between distinct pairs; a chain joins the live cities, and a
// few roads of thousands of miles put some pairs past the search's 9999.
RoadNetwork sameBothWays(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int n = 24;
  std::vector<CitySpec> cities(n);
  std::vector<int> live;
  for (int i = 1; i <= n; ++i) {
    cities[size_t(i - 1)].name = "City" + std::to_string(i);
    cities[size_t(i - 1)].state = "OH";
    if (pick(0, 9) != 0) live.push_back(i);
  }
  const int codes[] = {5, -30, 1005, 0, 2005, 3005};
  std::set<std::pair<int, int>> joined;
  auto join = [&](int a, int b) {
    if (a == b || !joined.insert({std::min(a, b), std::max(a, b)}).second) return;
    const int code = codes[pick(0, 5)];
    const int miles = pick(0, 2) == 0 ? pick(3000, 9000) : pick(0, 300);
    cities[size_t(a - 1)].roads.push_back(road(b, code, miles, miles));
    cities[size_t(b - 1)].roads.push_back(road(a, code, miles, miles));
  };
  for (size_t j = 1; j < live.size(); ++j) join(live[j - 1], live[j]);
  for (int e = 0; e < 8; ++e)
    join(live[size_t(pick(0, int(live.size()) - 1))], live[size_t(pick(0, int(live.size()) - 1))]);
  return testnet::buildNetwork(cities);
}

TEST(MilesRows, EveryEntryIsTheRouteOfItsPair) {
  const RoadClasses avoids[] = {0, classBit(RoadClass::Interstate),
                                classBit(RoadClass::Us) | classBit(RoadClass::State)};
  bool pastLimit = false, found = false;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const RoadNetwork net = sameBothWays(seed);
    std::vector<int> cities;
    for (int i = 1; i <= net.n; ++i) cities.push_back(i);
    cities.push_back(3);  // a city listed twice
    for (RoadClasses avoid : avoids) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " avoid " << avoid);
      ASSERT_TRUE(milesSameBothWays(net, avoid));
      RouteState r;
      r.avoid = avoid;
      std::vector<int32_t> row;
      for (int a : cities) {
        milesRow(net, a, cities, r, row);
        ASSERT_EQ(row.size(), cities.size());
        for (size_t j = 0; j < cities.size(); ++j) {
          const int b = cities[j];
          SCOPED_TRACE(::testing::Message() << a << " to " << b);
          const int miles = routeMiles(net, avoid, a, b);
          EXPECT_EQ(row[j], miles);
          found |= miles >= 0;
          // Both on the chain and no avoided class: only the ceiling leaves them apart.
          pastLimit |= avoid == 0 && miles < 0 && a != b && net.count[size_t(a)] != 0 &&
                       net.count[size_t(b)] != 0;
        }
      }
    }
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(pastLimit);
}

// Changes to the roads of 1-2-3 (1-2 interstate 10 miles, 2-3 US 20 miles) each way.
TEST(MilesRows, RoadsThatDifferByDirectionAreRefused) {
  struct Case {
    const char* what;
    std::vector<CitySpec> cities;
    RoadClasses avoid;
    bool same;
  };
  const auto city = [](std::vector<Connection> roads) { return CitySpec{"C", "OH", roads}; };
  const Case cases[] = {
      {"alike",
       {city({road(2, 5, 10, 1)}), city({road(1, 5, 10, 2), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       0,
       true},
      {"a parallel connection",
       {city({road(2, 5, 10, 1), road(2, -40, 8, 1)}),
        city({road(1, 5, 10, 2), road(1, -40, 8, 1), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       0,
       false},
      {"a parallel connection of an avoided class",
       {city({road(2, 5, 10, 1), road(2, -40, 8, 1)}),
        city({road(1, 5, 10, 2), road(1, -40, 8, 1), road(3, 1030, 20, 3)}),
        city({road(2, 1030, 20, 4)})},
       classBit(RoadClass::Us),
       true},
      {"a one-way road",
       {city({road(2, 5, 10, 1)}), city({road(1, 5, 10, 2), road(3, -30, 20, 3)}), city({})},
       0,
       false},
      {"a one-way road of an avoided class",
       {city({road(2, 5, 10, 1)}), city({road(1, 5, 10, 2), road(3, -30, 20, 3)}), city({})},
       classBit(RoadClass::Us),
       true},
      {"other miles back",
       {city({road(2, 5, 10, 1)}), city({road(1, 5, 11, 2), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       0,
       false},
      {"another road back, avoided",
       {city({road(2, 5, 10, 1)}), city({road(1, -5, 10, 2), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       classBit(RoadClass::Us),
       false},
      {"negative miles",
       {city({road(2, 5, -10, 1)}), city({road(1, 5, -10, 2), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       0,
       false},
      {"a road to itself",
       {city({road(2, 5, 10, 1), road(1, 5, 0, 0)}), city({road(1, 5, 10, 2), road(3, -30, 20, 3)}),
        city({road(2, -30, 20, 4)})},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(milesSameBothWays(testnet::buildNetwork(c.cities), c.avoid), c.same);
  }
}

}  // namespace
}  // namespace tv
