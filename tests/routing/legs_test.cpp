/*
 * Checks how a route becomes legs with road names, miles, times and cost. nextLeg looks up the
 * connection between the cursor's city and next, fills in the leg fields and adds them to the
 * running totals, so one cursor must be carried through a route in travel order. buildLegList does
 * this for a route that findRoute has found, copies each step into a list and returns the mileage
 * cost. The Money tests cover the cost arithmetic, which counts in ten-thousandths of a dollar.
 */
#include "routing/legs.h"

#include <gtest/gtest.h>

#include "support/random_network.h"

namespace tv {
namespace {

using testnet::buildNetwork;
using testnet::road;

// One leg from city 1 (in the given state) to city 2 over the given connection.
LegCursor oneLeg(const std::string& state, int code, int miles, int interstateMph, int otherMph,
                 const std::string& prefixBefore = "") {
  // The connection's stored minutes are zero, so any time in the result must come from the miles
  // and the two speeds. The destination needs no roads, because a leg uses the connection listed
  // by its first city.
  RoadNetwork net = buildNetwork({{"From", state, {road(2, code, miles, 0)}}, {"To", "OH", {}}});
  LegCursor cursor;
  cursor.routePrefix = prefixBefore;
  cursor.city = 1;
  cursor.next = 2;
  nextLeg(net, cursor, interstateMph, otherMph);
  return cursor;
}

TEST(NextLeg, LegTimesInSinglePrecision) {
  struct Case {
    int miles, mph;
    int hours, minutes;
  };
  // The minutes must be rounded, not cut off: 299 / 65 is 4.6 hours, and a stored 4.5999999 leaves
  // 35.99999 minutes, which truncation would turn into 35.
  const std::vector<Case> cases = {
      {60, 55, 1, 5},    // 5.4545 minutes
      {109, 55, 1, 59},  // 58.909 minutes
      {110, 55, 2, 0},   // exactly 2 hours
      {299, 65, 4, 36},  // q is 4.5999999 in single precision
      {1, 120, 0, 1},    // 0.50000003 minutes round up
      {119, 120, 1, 0},  // 59.5000005 minutes become 60, carried into the hours
      {0, 55, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.miles << " miles at " << c.mph);
    LegCursor leg = oneLeg("OH", 95, c.miles, c.mph, 45);
    EXPECT_EQ(leg.legHours, c.hours);
    EXPECT_EQ(leg.legMinutes, c.minutes);
    // The cursor is new, so after one leg the totals equal the leg.
    EXPECT_EQ(leg.totalHours, c.hours);
    EXPECT_EQ(leg.totalMinutes, c.minutes);
    EXPECT_EQ(leg.legMiles, c.miles);
    EXPECT_EQ(leg.totalMiles, c.miles);
  }
}

TEST(NextLeg, DesignationAndSpeedByRouteCodeAndState) {
  // 60 miles: one hour at the interstate speed of 60, two at the other speed of 30.
  struct Case {
    int code;
    const char* state;
    const char* prefix;
    int number;
    int hours;
  };
  // In NJ, PA and NY, interstates, TP- roads and codes of no class drop to the other speed; 4000
  // takes one hour in OH and two in NY. Code 0 takes the other speed even in OH, unlike
  // fileMinutes, where the text "0" follows the state.
  const std::vector<Case> cases = {
      {95, "OH", "I-", 95, 1},          {95, "NJ", "I-", 95, 2},
      {95, "nj", "I-", 95, 1},  // the state is compared exactly
      {0, "OH", "TURNPIKE", 0, 2},      {-40, "OH", "US-", -40, 2},
      {1005, "OH", "SR-", 5, 2},        {2076, "OH", "TP-", 76, 1},
      {2076, "PA", "TP-", 76, 2},       {3001, "OH", "RR-", 1, 2},
      {1000, "OH", "", 1000, 1},        {2000, "OH", "", 2000, 1},
      {3000, "OH", "", 3000, 1},        {4000, "OH", "", 4000, 1},
      {32767, "OH", "", 32767, 1},      {4000, "NY", "", 4000, 2},
      {-32768, "OH", "US-", -32768, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.state);
    // A previous leg's prefix must not carry over to a code of no class.
    LegCursor leg = oneLeg(c.state, c.code, 60, 60, 30, "US-");
    EXPECT_EQ(leg.routePrefix, c.prefix);
    // A US route keeps its negative code as the number, while the thousands are taken off the
    // other classes: 1005 becomes 5.
    EXPECT_EQ(leg.routeNumber, c.number);
    EXPECT_EQ(leg.legHours, c.hours);
    EXPECT_EQ(leg.legMinutes, 0);
  }
}

TEST(NextLeg, ConnectionChoice) {
  // City 1 lists city 2 twice (the later entry wins) and has no road to city 3.
  RoadNetwork net = buildNetwork({{"A", "OH", {road(2, 10, 50, 0), road(2, -20, 70, 0)}},
                                  {"B", "OH", {road(1, 10, 50, 0)}},
                                  {"C", "OH", {}}});
  LegCursor cursor;
  cursor.city = 1;
  cursor.next = 2;
  nextLeg(net, cursor, 60, 60);
  EXPECT_EQ(cursor.routePrefix, "US-");
  EXPECT_EQ(cursor.routeNumber, -20);
  EXPECT_EQ(cursor.legMiles, 70);

  // No connection leads to city 3. The leg then counts as code 0 with no miles, which is why it
  // reads TURNPIKE; legCount still goes up and the total stays at 70.
  cursor.next = 3;
  nextLeg(net, cursor, 60, 60);
  EXPECT_EQ(cursor.routePrefix, "TURNPIKE");
  EXPECT_EQ(cursor.legMiles, 0);
  EXPECT_EQ(cursor.legHours, 0);
  EXPECT_EQ(cursor.legMinutes, 0);
  EXPECT_EQ(cursor.legCount, 2);
  EXPECT_EQ(cursor.totalMiles, 70);
}

TEST(NextLeg, RunningTotalsCarryMinutesIntoHours) {
  RoadNetwork net = buildNetwork(
      {{"A", "OH", {road(2, 1, 45, 0)}}, {"B", "OH", {road(3, 1, 30, 0)}}, {"C", "OH", {}}});
  LegCursor cursor;
  cursor.city = 1;
  cursor.next = 2;
  nextLeg(net, cursor, 60, 60);
  // The test moves both cities on before the second call, while the totals stay in the cursor.
  cursor.city = 2;
  cursor.next = 3;
  nextLeg(net, cursor, 60, 60);
  EXPECT_EQ(cursor.legMinutes, 30);
  // 45 and 30 minutes make 75, which must be held as 1 hour 15.
  EXPECT_EQ(cursor.totalHours, 1);
  EXPECT_EQ(cursor.totalMinutes, 15);
  EXPECT_EQ(cursor.totalMiles, 75);
}

TEST(NextLeg, ASpeedBelowOneIsTakenAsOne) {
  // Code 0 uses the other speed, here 0. Taken as 1 mph, 60 miles last 60 hours and nothing is
  // divided by zero.
  LegCursor leg = oneLeg("OH", 0, 60, 55, 0);
  EXPECT_EQ(leg.legHours, 60);
  EXPECT_EQ(leg.legMinutes, 0);
}

// A route found by the search, for the list builder.
RouteState foundRoute(const RoadNetwork& net, SearchMode mode, int start, int end) {
  RouteState route;
  route.start = static_cast<int16_t>(start);
  route.end = static_cast<int16_t>(end);
  // This is EXPECT because gtest's fatal assertions can only be used in functions that return
  // void.
  EXPECT_TRUE(findRoute(net, mode, route));
  return route;
}

TEST(BuildLegList, ExchangedTimeRouteIsListedFromTheChosenStart) {
  // Leaving Alpha is slow, so the Time search keeps the exchanged orientation; the list
  // still runs Alpha, Beta, Gamma, each leg with the connection of its first city.
  RoadNetwork net = buildNetwork({{"Alpha", "OH", {road(2, 70, 10, 50)}},
                                  {"Beta", "NJ", {road(1, 70, 11, 1), road(3, -6, 20, 50)}},
                                  {"Gamma", "OH", {road(2, -6, 21, 1)}}});
  // By stored minutes the way out costs 50 + 50 = 100 and the way back 1 + 1 = 2, so the search
  // keeps the route from Gamma to Alpha. The miles differ by direction too: 10 and 20 going out,
  // 21 and 11 coming back, so the list shows which connections it used.
  RouteState route = foundRoute(net, SearchMode::Time, 1, 3);
  ASSERT_TRUE(route.routeSwapped);
  LegCursor cursor;
  LegList list;
  Money cost = buildLegList(net, route, cursor, list, 60, 30, 0.5f);
  ASSERT_EQ(list.count, 3);
  // Entries are numbered from 1 and entry 0 is not a leg, so three entries need a vector of four.
  ASSERT_EQ(list.entries.size(), 4u);
  const LegEntry& first = list.entries[1];
  EXPECT_EQ(first.cityName, "Alpha");
  EXPECT_EQ(first.routePrefix, "I-");
  EXPECT_EQ(first.legMiles, 10);
  EXPECT_EQ(first.legMinutes, 10);  // 10 miles at 60
  EXPECT_EQ(first.totalMiles, 10);
  const LegEntry& second = list.entries[2];
  EXPECT_EQ(second.cityName, "Beta");
  EXPECT_EQ(second.stateCode, "NJ");
  EXPECT_EQ(second.routePrefix, "US-");
  EXPECT_EQ(second.routeNumber, -6);
  EXPECT_EQ(second.legMiles, 20);
  EXPECT_EQ(second.legMinutes, 40);  // 20 miles at 30
  EXPECT_EQ(second.totalMiles, 30);
  EXPECT_EQ(second.totalMinutes, 50);
  // The last entry is the destination, which has no leg of its own and repeats the final totals.
  const LegEntry& dest = list.entries[3];
  EXPECT_EQ(dest.cityName, "Gamma");
  EXPECT_EQ(dest.totalMiles, 30);
  EXPECT_EQ(dest.totalHours, 0);
  EXPECT_EQ(dest.totalMinutes, 50);
  // 30 miles at $0.50 are $15, or 150000 ten-thousandths.
  EXPECT_EQ(cost, 150000);
  // The search's orientation is left as it was, for a later re-run.
  EXPECT_EQ(route.start, 3);
  EXPECT_TRUE(route.routeSwapped);
}

TEST(BuildLegList, NoRouteGivesAnEmptyList) {
  // The only road runs from city 1 to city 2, so cities 3 and 1 are not joined in either
  // direction.
  RoadNetwork net =
      buildNetwork({{"A", "OH", {road(2, 1, 5, 5)}}, {"B", "OH", {}}, {"C", "OH", {}}});
  RouteState route;
  route.start = 3;
  route.end = 1;
  ASSERT_FALSE(findRoute(net, SearchMode::Mileage, route));
  LegCursor cursor;
  LegList list;
  // Leftovers from an earlier route must be cleared, or a reader of the list would see old legs
  // when there is no route.
  list.entries.resize(5);
  list.count = 4;
  EXPECT_EQ(buildLegList(net, route, cursor, list, 55, 45, 0.24f), 0);
  EXPECT_EQ(list.count, 0);
  EXPECT_TRUE(list.entries.empty());
}

TEST(BuildLegList, HasNoLimitOnLegs) {
  // A chain of 150 cities has 149 legs, and the destination brings the count to 150.
  const int n = 150;
  std::vector<testnet::CitySpec> cities;
  for (int i = 1; i <= n; ++i) {
    testnet::CitySpec c{"City" + std::to_string(i), "OH", {}};
    if (i > 1) c.roads.push_back(road(i - 1, 1, 1, 1));
    if (i < n) c.roads.push_back(road(i + 1, 1, 1, 1));
    cities.push_back(c);
  }
  RoadNetwork net = buildNetwork(cities);
  RouteState route = foundRoute(net, SearchMode::Mileage, 1, n);
  LegCursor cursor;
  LegList list;
  buildLegList(net, route, cursor, list, 60, 60, 0);
  ASSERT_EQ(list.count, n);
  EXPECT_EQ(list.entries[n - 1].cityName, "City149");
  EXPECT_EQ(list.entries[n].cityName, "City150");
  EXPECT_EQ(list.entries[n].totalMiles, n - 1);
  // Each one-mile leg at 60 mph takes a minute, so 149 minutes make 2:29.
  EXPECT_EQ(list.entries[n].totalHours, 2);
  EXPECT_EQ(list.entries[n].totalMinutes, 29);
}

TEST(Money, RouteCostIsTheSinglePrecisionProductRoundedHalfToEven) {
  struct Case {
    int miles;
    float rate;
    Money cost;
  };
  // Near 523 neighbouring single-precision values lie about 0.00006 apart, more than half a
  // ten-thousandth, so the type used for the product can change the last digit, as it does for
  // 5811 miles.
  const std::vector<Case> cases = {
      {117, 0.24f, 280800},   {1, 0.03125f, 312},  // 312.5 ten-thousandths: half to even
      {3, 0.03125f, 938},                          // 937.5
      {5811, 0.09f, 5229901},  // the product in double precision would give 5229900
      {0, 0.24f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.miles << " miles at " << c.rate);
    EXPECT_EQ(routeCostOf(c.miles, c.rate), c.cost);
  }
}

TEST(Money, MultiplyScalesBackAndRoundsHalfToEven) {
  struct Case {
    Money a, b, product;
  };
  // Both factors carry the scale of 10000, so one scale is divided out: 280800 x 20000 / 10000 =
  // 561600. The last raw product is 1.8e19, above the largest signed 64-bit value of about 9.2e18,
  // although the result fits.
  const std::vector<Case> cases = {
      {280800, 20000, 561600},  // $28.08 x 2
      {1, 5000, 0},             // 0.5 ten-thousandths
      {3, 5000, 2},             // 1.5
      {-3, 5000, -2},
      {7, 1000, 1},                                // 0.7
      {900000000000000, 20000, 1800000000000000},  // the product passes 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
    EXPECT_EQ(moneyMultiply(c.a, c.b), c.product);
  }
  EXPECT_EQ(moneyFromReal(0.24f), 2400);
  EXPECT_EQ(moneyFromReal(-12.5), -125000);
}

}  // namespace
}  // namespace tv
