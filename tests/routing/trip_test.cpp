// Trips through stops: each part as the plain route between its two cities, the totals
// carried on, the listing of the whole trip, and the words for avoided classes.
#include "routing/trip.h"

#include <gtest/gtest.h>

#include <random>

#include "routing/legs.h"
#include "routing/listing.h"
#include "routing/road_class.h"
#include "support/random_network.h"

namespace tv {
namespace {

using testnet::buildNetwork;
using testnet::road;

TEST(Trip, EveryPartIsThePlainRouteWithTheTotalsCarriedOn) {
  const testnet::RandomOptions shape{
      .n = 50, .maxDegree = 5, .minWeight = 1, .maxWeight = 400, .large = 0, .deleted = 0};
  int tripsFound = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const RoadNetwork net = testnet::randomNetwork(shape, seed);
    std::mt19937 rng(seed);
    std::vector<int16_t> cities;  // a start, three stops and an end, none twice in a row
    while (cities.size() < 5) {
      const auto c = int16_t(std::uniform_int_distribution<int>(1, net.n)(rng));
      if (cities.empty() || cities.back() != c) cities.push_back(c);
    }
    const RoadClasses avoid = seed % 4 == 0 ? classBit(RoadClass::Us) : 0;
    for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " mode " << int(mode));
      RouteState route;
      route.avoid = avoid;
      TripParts parts;
      const int failed = findTrip(net, mode, cities, route, parts);
      LegCursor cursor;
      LegList trip;
      const Money cost = buildTripLegList(net, parts, avoid, cursor, trip, 55, 45, 0.5f);

      int32_t miles = 0;
      long long minutes = 0;
      int e = 1;
      for (size_t p = 0; p + 1 < cities.size(); ++p) {
        RouteState plain;
        plain.start = cities[p];
        plain.end = cities[p + 1];
        plain.avoid = avoid;
        if (!findRoute(net, mode, plain)) {
          EXPECT_EQ(failed, int(p));
          EXPECT_FALSE(route.found);
          break;
        }
        ASSERT_LT(p, parts.size());
        EXPECT_EQ(parts[p], routeCities(plain));
        if (failed >= 0) continue;
        LegCursor c;
        LegList part;
        buildLegList(net, plain, c, part, 55, 45, 0);
        for (int k = 1; k < part.count; ++k, ++e) {
          const LegEntry& a = trip.entries[size_t(e)];
          const LegEntry& b = part.entries[size_t(k)];
          EXPECT_EQ(a.city, b.city);
          EXPECT_EQ(a.stop, k == 1 ? int(p) : 0);
          EXPECT_EQ(a.routeCode, b.routeCode);
          EXPECT_EQ(a.legMiles, b.legMiles);
          EXPECT_EQ(a.legHours * 60 + a.legMinutes, b.legHours * 60 + b.legMinutes);
          EXPECT_EQ(a.totalMiles, miles + b.totalMiles);
          EXPECT_EQ(a.totalHours * 60LL + a.totalMinutes,
                    minutes + b.totalHours * 60LL + b.totalMinutes);
        }
        miles += part.entries[size_t(part.count)].totalMiles;
        minutes += part.entries[size_t(part.count)].totalHours * 60LL +
                   part.entries[size_t(part.count)].totalMinutes;
      }
      if (failed >= 0) continue;
      ++tripsFound;
      ASSERT_EQ(e, trip.count);
      const LegEntry& dest = trip.entries[size_t(trip.count)];
      EXPECT_EQ(dest.city, cities.back());
      EXPECT_EQ(dest.totalMiles, miles);
      EXPECT_EQ(dest.totalHours * 60LL + dest.totalMinutes, minutes);
      EXPECT_EQ(cost, routeCostOf(miles, 0.5f));
    }
  }
  EXPECT_GT(tripsFound, 40);  // most trips are found, so the comparisons ran
}

// Springfield -I-72-> Decatur -US-51-> Effingham -TURNPIKE-> Vandalia, and a TP-9
// from Decatur straight to Vandalia that is longer.
RoadNetwork illinois() {
  return buildNetwork(
      {{"Springfield", "IL", {road(2, 72, 39, 43)}},
       {"Decatur", "IL", {road(1, 72, 39, 43), road(3, -51, 70, 93), road(4, 2009, 90, 99)}},
       {"Effingham", "IL", {road(2, -51, 70, 93), road(4, 0, 8, 11)}},
       {"Vandalia", "IL", {road(3, 0, 8, 11), road(2, 2009, 90, 99)}}});
}

TEST(Trip, ListingMarksEachStopAndNamesTheAvoidedClasses) {
  const RoadNetwork net = illinois();
  RouteState route;
  route.avoid = classBit(RoadClass::Us);
  TripParts parts;
  ASSERT_EQ(findTrip(net, SearchMode::Mileage, {1, 2, 4}, route, parts), -1);
  LegCursor cursor;
  ListingOptions options;
  options.modeTitle = "Shortest Distance";
  const std::vector<std::string> expected = {
      "                  Shortest Distance Route From Springfield, IL",
      "                            To Vandalia, IL by 1 stop",
      "",
      "",
      "    CITY                  ROUTE       DISTANCE    TOTAL     TIME       TOTAL",
      "    " + std::string(72, '='),
      "    Springfield, IL       I- 72          39         39      0:43        0:43",
      "    == Stop 1: Decatur, IL ==",
      // 90 miles at 55 (TP- is not of the slower classes): 98.2 minutes.
      "    Decatur, IL           TP-  9         90        129      1:38        2:21",
      "    " + std::string(72, '-'),
      "    Vandalia, IL                                   129                  2:21",
      "                Interstates = 55 Mph and Non-Interstates = 45 Mph",
      "                Avoiding: US routes",
  };
  EXPECT_EQ(tripListing(net, parts, route.avoid, cursor, options), expected);
  EXPECT_EQ(toLineText(net, 4, 3), "To Vandalia, IL by 3 stops");
  EXPECT_EQ(toLineText(net, 4, 0), "To Vandalia, IL");
}

TEST(Trip, PartsWithoutARoute) {
  const RoadNetwork net = illinois();
  const RoadClasses tolls = classBit(RoadClass::Turnpike);
  struct Case {
    std::vector<int16_t> cities;
    RoadClasses avoid;
    int failed;
  };
  const Case cases[] = {
      {{1, 3, 4}, 0, -1},
      {{1, 3, 3, 4}, 0, 1},  // the same city twice in a row
      {{1, 2, 4}, tolls | classBit(RoadClass::Us), 1},
      {{1, 3, 4}, tolls, 1},
      {{1, 2}, classBit(RoadClass::Interstate), 0},
  };
  for (const Case& c : cases) {
    for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
      SCOPED_TRACE(testing::Message() << c.cities.size() << " " << int(c.avoid));
      RouteState route;
      route.avoid = c.avoid;
      TripParts parts;
      EXPECT_EQ(findTrip(net, mode, c.cities, route, parts), c.failed);
      EXPECT_EQ(route.found, c.failed < 0);
      EXPECT_EQ(parts.size(), c.failed < 0 ? c.cities.size() - 1 : size_t(c.failed));
    }
  }
  // The avoided classes are to blame only when a route exists without them.
  const RoadNetwork island = buildNetwork({{"Hilo", "HI", {road(2, 11, 40, 50)}},
                                           {"Kona", "HI", {road(1, 11, 40, 50)}},
                                           {"Lanai", "HI", {}}});
  EXPECT_TRUE(avoidanceBlocks(island, SearchMode::Time, 1, 2, classBit(RoadClass::Interstate)));
  EXPECT_FALSE(avoidanceBlocks(island, SearchMode::Mileage, 1, 3, classBit(RoadClass::Us)));
  EXPECT_FALSE(avoidanceBlocks(island, SearchMode::Mileage, 1, 2, 0));
}

TEST(RoadClassWords, ListsAndNames) {
  const RoadClasses i = classBit(RoadClass::Interstate), u = classBit(RoadClass::Us),
                    s = classBit(RoadClass::State), t = classBit(RoadClass::Turnpike),
                    o = classBit(RoadClass::Other);
  struct Case {
    RoadClasses set;
    const char* words;
    const char* list;
  };
  const Case cases[] = {
      {0, "", ""},
      {t, "turnpikes", "turnpike"},
      {RoadClasses(i | t), "Interstates and turnpikes", "interstate, turnpike"},
      {RoadClasses(u | s | o), "US routes, state routes and other roads", "us, state, other"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(avoidedText(c.set), c.words);
    EXPECT_EQ(classList(c.set), c.list);
    RoadClasses back = 99;
    EXPECT_TRUE(parseClassList(c.set == 0 ? "none" : c.list, back));
    EXPECT_EQ(back, c.set);
  }
  struct Parse {
    const char* text;
    bool ok;
    RoadClasses set;
    const char* unknown;
  };
  const Parse parses[] = {
      {" turnpike ,ramp ", true, RoadClasses(t | classBit(RoadClass::Ramp)), ""},
      {"  none ", true, 0, ""},
      {"turnpike,", false, 0, ""},
      {"toll", false, 0, "toll"},
      {"none,us", false, 0, "none"},
      {"Turnpike", false, 0, "Turnpike"},
      {"", false, 0, ""},
  };
  for (const Parse& p : parses) {
    SCOPED_TRACE(p.text);
    RoadClasses set = 77;
    std::string unknown = "-";
    EXPECT_EQ(parseClassList(p.text, set, &unknown), p.ok);
    EXPECT_EQ(set, p.ok ? p.set : 77);
    if (!p.ok) {
      EXPECT_EQ(unknown, p.unknown);
    }
  }
}

}  // namespace
}  // namespace tv
