#include "routing/search.h"

#include <gtest/gtest.h>

#include <vector>

#include "routing/road_class.h"
#include "support/random_network.h"
#include "support/reference_search.h"

namespace tv {
namespace {

using testnet::buildNetwork;
using testnet::CitySpec;
using testnet::road;

// A road with the same weight in miles and minutes.
Connection r(int to, int weight) {
  return road(to, 1, weight, weight);
}

CitySpec city(std::vector<Connection> roads) {
  return {"C", "OH", std::move(roads)};
}

void recordProgress(void* context, int cost) {
  static_cast<std::vector<int>*>(context)->push_back(cost);
}

struct SearchRun {
  RouteState route;
  bool result = false;
  std::vector<int> progress;
};

SearchRun run(const RoadNetwork& net, SearchMode mode, int start, int end, bool swapped = false) {
  SearchRun s;
  s.route.start = static_cast<int16_t>(start);
  s.route.end = static_cast<int16_t>(end);
  s.route.routeSwapped = swapped;
  s.result = findRoute(net, mode, s.route, recordProgress, &s.progress);
  return s;
}

struct OrderCase {
  const char* name;
  std::vector<CitySpec> cities;
  int start, end;
  std::vector<int16_t> chain;  // empty: no route
  int startCost;
  int startLink = 0;  // checked when not 0
};

TEST(FindRoute, OrderingRules) {
  const std::vector<OrderCase> cases = {
      // 2 and 3 both at 5 from the root 1; 2 is listed last but settles first, so it
      // is the first to offer 4 its cost of 10 and keeps the link.
      {"equal costs settle the lower city number first",
       {city({r(3, 5), r(2, 5)}), city({r(4, 5)}), city({r(4, 5)}), city({})},
       4,
       1,
       {4, 2, 1},
       10},
      {"a link changes only on a strictly cheaper cost",
       {city({r(3, 3), r(2, 5)}), city({r(4, 2)}), city({r(4, 4)}), city({})},
       4,
       1,
       {4, 3, 1},
       7},
      {"the root's duplicate neighbour keeps the later, larger weight",
       {city({r(2, 5), r(2, 8)}), city({})},
       2,
       1,
       {2, 1},
       8},
      {"a seeded cost is still relaxed by a cheaper path",
       {city({r(2, 5), r(2, 8), r(3, 1)}), city({}), city({r(2, 6)})},
       2,
       1,
       {2, 3, 1},
       7},
      {"zero weights settle in city order",
       {city({r(3, 0), r(2, 0)}), city({r(4, 0)}), city({r(4, 0)}), city({})},
       4,
       1,
       {4, 2, 1},
       0},
      {"an isolated start is no route",
       {city({r(2, 4)}), city({r(1, 4)}), city({})},
       3,
       1,
       {},
       9999,
       1},
      {"a start seeded at the ceiling is never selected",
       {city({r(2, 12000)}), city({r(1, 12000)})},
       2,
       1,
       {},
       12000,
       1},
      {"a start lowered to 9999 is no route",
       {city({r(3, 15000), r(2, 9000)}), city({r(3, 999)}), city({})},
       3,
       1,
       {},
       9999,
       2},
      {"a sum past 16 bits is no cheaper than unreached",
       {city({r(2, 5)}), city({r(3, 32767)}), city({})},
       3,
       1,
       {},
       9999,
       1},
      {"negative sums stop at the 16-bit floor",
       {city({r(2, -30000)}), city({r(3, -30000)}), city({})},
       3,
       1,
       {3, 2, 1},
       -32768},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoadNetwork net = buildNetwork(c.cities);
    for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
      SearchRun s = run(net, mode, c.start, c.end);
      EXPECT_EQ(s.result, !c.chain.empty());
      EXPECT_EQ(s.route.found, !c.chain.empty());
      EXPECT_EQ(routeCities(s.route), c.chain);
      // Every fixture lists its roads from the root's side only, so a Time search finds
      // no route in the exchanged orientation and keeps the first one.
      EXPECT_EQ(s.route.start, c.start);
      EXPECT_EQ(s.route.labels.cost[c.start], c.startCost);
      if (c.startLink) {
        EXPECT_EQ(s.route.labels.link[c.start], c.startLink);
      }
    }
  }
}

TEST(FindRoute, UnreachedCitiesAreTakenAtTheCeilingInAscendingOrder) {
  // The root 1 reaches 2 only; 3, 4 and the target 5 are unreached, and 6 is never
  // needed. After 2 the search takes 3, 4, 5 at 9999 and stops at the target.
  RoadNetwork net =
      buildNetwork({city({r(2, 7)}), city({}), city({}), city({}), city({}), city({})});
  SearchRun s = run(net, SearchMode::Mileage, 5, 1);
  EXPECT_FALSE(s.result);
  EXPECT_EQ(s.progress, (std::vector<int>{7, 9999, 9999, 9999}));
  EXPECT_TRUE(routeCities(s.route).empty());
}

TEST(FindRoute, EndsWhenNothingIsSelectable) {
  // Every city other than the root is seeded above the ceiling.
  RoadNetwork net = buildNetwork({city({r(2, 10000), r(3, 20000)}), city({}), city({})});
  SearchRun s = run(net, SearchMode::Mileage, 3, 1);
  EXPECT_FALSE(s.result);
  EXPECT_TRUE(s.progress.empty());
}

TEST(FindRoute, RefusesEqualAndOutOfRangeCities) {
  RoadNetwork net = buildNetwork({city({r(2, 1)}), city({r(1, 1)})});
  for (auto [start, end] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 3}}) {
    for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
      SearchRun s = run(net, mode, start, end, true);
      EXPECT_FALSE(s.result);
      EXPECT_FALSE(s.route.found);
      EXPECT_TRUE(s.route.routeSwapped);
      EXPECT_TRUE(s.progress.empty());
    }
  }
}

// Chosen start 1, chosen end 2. The first pass (rooted at 2) adds 2's minutes to 1,
// the second (rooted at 1) adds 1's minutes to 2.
RoadNetwork twoWayMinutes(int first, int second) {
  return buildNetwork({city({road(2, 1, 10, second)}), city({road(1, 1, 10, first)})});
}

TEST(FindRoute, TimeModeKeepsTheOrientationWithTheLargerTotal) {
  struct Case {
    int first, second;
    bool swapped;
    int start, end, cost;
    std::vector<int> progress;
  };
  const std::vector<Case> cases = {
      {100, 103, true, 2, 1, 103, {100, 103}},
      {103, 100, false, 1, 2, 103, {103, 100, 103}},
      {100, 100, false, 1, 2, 100, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    SearchRun s = run(twoWayMinutes(c.first, c.second), SearchMode::Time, 1, 2, !c.swapped);
    EXPECT_TRUE(s.result);
    EXPECT_EQ(s.route.routeSwapped, c.swapped);
    EXPECT_EQ(s.route.start, c.start);
    EXPECT_EQ(s.route.end, c.end);
    EXPECT_EQ(s.route.headingStart, 1);
    EXPECT_EQ(s.route.headingEnd, 2);
    EXPECT_EQ(s.route.labels.cost[s.route.start], c.cost);
    EXPECT_EQ(s.progress, c.progress);
    EXPECT_EQ(routeCities(s.route), (std::vector<int16_t>{1, 2}));
  }
}

TEST(FindRoute, TimeModeNeverKeepsAMissingRouteOverAFoundOne) {
  // 1 -> 2 is listed by 2 only, so only the first orientation (rooted at 2) has a
  // route; 2 -> 3 by 2 only, so only the exchanged one (rooted at 2) has one.
  RoadNetwork net =
      buildNetwork({city({}), city({road(1, 1, 10, 30), road(3, 1, 10, 30)}), city({})});
  SearchRun first = run(net, SearchMode::Time, 1, 2);
  EXPECT_TRUE(first.result);
  EXPECT_FALSE(first.route.routeSwapped);
  EXPECT_EQ(routeCities(first.route), (std::vector<int16_t>{1, 2}));
  SearchRun second = run(net, SearchMode::Time, 2, 3);
  EXPECT_TRUE(second.result);
  EXPECT_TRUE(second.route.routeSwapped);
  EXPECT_EQ(second.route.start, 3);
  EXPECT_EQ(routeCities(second.route), (std::vector<int16_t>{2, 3}));
}

TEST(RouteCities, ReadsAnExchangedChainFromTheChosenStart) {
  // 1 -> 3 -> 2 is slow from 1's side, so the exchanged orientation (rooted at 1) is
  // kept; its chain runs 2, 3, 1 and is presented 1, 3, 2.
  RoadNetwork net = buildNetwork({city({road(3, 1, 5, 50)}), city({road(3, 1, 5, 1)}),
                                  city({road(1, 1, 5, 1), road(2, 1, 5, 50)})});
  SearchRun s = run(net, SearchMode::Time, 1, 2);
  ASSERT_TRUE(s.result);
  EXPECT_TRUE(s.route.routeSwapped);
  EXPECT_EQ(s.route.start, 2);
  EXPECT_EQ(routeCities(s.route), (std::vector<int16_t>{1, 3, 2}));

  // A Mileage search afterwards leaves routeSwapped alone but is not exchanged.
  s.route.start = 1;
  s.route.end = 2;
  ASSERT_TRUE(findRoute(net, SearchMode::Mileage, s.route));
  EXPECT_TRUE(s.route.routeSwapped);
  EXPECT_EQ(routeCities(s.route), (std::vector<int16_t>{1, 3, 2}));
}

// Both searches on the same network and cities, compared field by field. The fast
// search's route state is reused from search to search, as the program does, so that
// storage left from an earlier search cannot leak into a later one.
void expectSameAsReference(RouteState& reused, const RoadNetwork& net, SearchMode mode, int start,
                           int end, bool swapped) {
  reused.start = static_cast<int16_t>(start);
  reused.end = static_cast<int16_t>(end);
  reused.routeSwapped = swapped;
  std::vector<int> fastProgress;
  const bool fastResult = findRoute(net, mode, reused, recordProgress, &fastProgress);
  SearchRun slow;
  slow.route.start = static_cast<int16_t>(start);
  slow.route.end = static_cast<int16_t>(end);
  slow.route.routeSwapped = swapped;
  slow.result = reference::findRoute(net, mode, slow.route, recordProgress, &slow.progress);
  ASSERT_EQ(fastResult, slow.result);
  ASSERT_EQ(reused.found, slow.route.found);
  ASSERT_EQ(reused.start, slow.route.start);
  ASSERT_EQ(reused.end, slow.route.end);
  ASSERT_EQ(reused.headingStart, slow.route.headingStart);
  ASSERT_EQ(reused.headingEnd, slow.route.headingEnd);
  ASSERT_EQ(reused.routeSwapped, slow.route.routeSwapped);
  ASSERT_EQ(reused.labels.cost, slow.route.labels.cost);
  ASSERT_EQ(reused.labels.link, slow.route.labels.link);
  ASSERT_EQ(fastProgress, slow.progress);
}

TEST(FindRoute, AgreesWithTheLinearScan) {
  struct Profile {
    const char* name;
    testnet::RandomOptions options;
  };
  const std::vector<Profile> profiles = {
      {"many ties", {.n = 30, .maxDegree = 3, .minWeight = 0, .maxWeight = 3}},
      {"wide weights", {.n = 60, .maxDegree = 4, .minWeight = 1, .maxWeight = 500}},
      {"large and negative weights",
       {.n = 40, .maxDegree = 4, .minWeight = 0, .maxWeight = 9999, .large = 0.2, .negative = 0.1}},
      {"sparse, one-way and deleted",
       {.n = 50, .maxDegree = 1, .oneWay = 0.6, .duplicate = 0.3, .deleted = 0.3}},
      {"dense with duplicates",
       {.n = 25,
        .maxDegree = 10,
        .minWeight = 0,
        .maxWeight = 20,
        .duplicate = 0.4,
        .selfLoop = 0.1}},
      {"tiny", {.n = 3, .maxDegree = 2, .deleted = 0.2}},
  };
  RouteState reused;
  for (const Profile& p : profiles) {
    SCOPED_TRACE(p.name);
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      RoadNetwork net = testnet::randomNetwork(p.options, seed);
      std::mt19937 rng(seed);
      for (int pair = 0; pair < 6; ++pair) {
        int start = std::uniform_int_distribution<int>(1, net.n)(rng);
        int end = std::uniform_int_distribution<int>(1, net.n)(rng);
        if (start == end) continue;
        for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
          expectSameAsReference(reused, net, mode, start, end, pair % 2 == 1);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Roads packed ahead for the search that follows give that search's own result; a
// preparation for another mode or other avoided classes, or one forgotten, is not used.
TEST(PrepareSearch, GivesTheSameRouteAsAnUnpreparedSearch) {
  const RoadClasses turnpikes = classBit(RoadClass::Turnpike), us = classBit(RoadClass::Us);
  struct Case {
    const char* what;
    SearchMode preparedMode, mode;
    RoadClasses preparedAvoid, avoid;
    bool forget;
  };
  const Case cases[] = {
      {"miles", SearchMode::Mileage, SearchMode::Mileage, 0, 0, false},
      {"time", SearchMode::Time, SearchMode::Time, 0, 0, false},
      {"avoiding", SearchMode::Time, SearchMode::Time, turnpikes, turnpikes, false},
      {"prepared by miles, searched by time", SearchMode::Mileage, SearchMode::Time, 0, 0, false},
      {"other classes", SearchMode::Mileage, SearchMode::Mileage, turnpikes, us, false},
      {"forgotten", SearchMode::Mileage, SearchMode::Mileage, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      RoadNetwork net = testnet::randomNetwork(
          {.n = 40, .maxDegree = 4, .minWeight = 0, .maxWeight = 60, .duplicate = 0.2}, seed);
      for (Connection& k : net.conns) k.routeCode = int16_t(k.miles % 3 == 0 ? 0 : -k.miles);
      RouteState fresh, prepared;
      fresh.start = prepared.start = 1;
      fresh.end = prepared.end = int16_t(net.n);
      fresh.avoid = c.avoid;
      prepared.avoid = c.preparedAvoid;
      prepareSearch(net, c.preparedMode, prepared);
      if (c.forget) {
        forgetPreparedSearch(prepared);
        // A change after the preparation is seen by the search.
        for (Connection& k : net.conns) k.miles = int16_t(k.miles / 2);
      }
      prepared.avoid = c.avoid;
      ASSERT_EQ(findRoute(net, c.mode, prepared), findRoute(net, c.mode, fresh));
      ASSERT_EQ(prepared.labels.cost, fresh.labels.cost);
      ASSERT_EQ(prepared.labels.link, fresh.labels.link);
      ASSERT_EQ(prepared.routeSwapped, fresh.routeSwapped);
    }
  }
}

}  // namespace
}  // namespace tv
