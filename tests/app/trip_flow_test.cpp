// Trips with stops from the selection screens to the route screen: the stop lists, F2,
// Esc, the limit of stops, the question, the route screen of the whole trip with its
// paging, R and the space bar, and the figures against the plain routes of its parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/route_flow.h"
#include "routing/legs.h"
#include "screens/route_fixture.h"

namespace tv {
namespace {

using testing::chainTowns;
using testing::FixtureTown;
using testing::RouteFixture;
using testing::runUntilIdle;

std::string screenText(const RouteFixture& f) {
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += f.row(r) + "\n";
  return screen;
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// Enter after `downs` presses of Down (each list opens on its first row).
void pick(RouteFixture& f, int downs, const char* key = "Enter") {
  for (int i = 0; i < downs; ++i) f.key("Down");
  f.key(key);
}

TEST(TripFlow, StopListsInTurn) {
  struct Case {
    const char* name;
    void (*script)(RouteFixture&);
    std::vector<std::string> shows;
    std::vector<std::string> lacks;
    int beeps = 0;
  };
  const Case cases[] = {
      {"the first list asks for the starting city",
       [](RouteFixture&) {},
       {"Select Starting city"},
       {"F2 End the trip here"}},
      {"then stop 1",
       [](RouteFixture& f) { pick(f, 0); },
       {"Select Stop 1", "Starting City is Town1, OH", "F2 End the trip here"},
       {"Stop 1 is"}},
      {"then stop 2, naming stop 1",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1);
       },
       {"Select Stop 2", "Starting City is Town1, OH", "Stop 1 is Town2, OH"},
       {}},
      {"the same city twice in a row is refused",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 0);
       },
       {"Select Stop 1"},
       {"Stop 1 is"},
       1},
      {"F2 takes the ending city and the question lists the cities",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 2);
         pick(f, 4);
         pick(f, 6, "F2");
       },
       {"Starting City is Town1, OH", "Stop 1 is Town3, OH", "Stop 2 is Town5, OH",
        "Ending City is Town7, OH", "IS THIS CORRECT ([Y]ES / NO]"},
       {}},
      {"F2 on stop 1 is the plain route",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1, "F2");
       },
       {"Ending City is Town2, OH", "IS THIS CORRECT"},
       {"Stop 1 is"}},
      {"and no there asks for a trip again",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1, "F2");
         f.key("N");
         pick(f, 0);
       },
       {"Select Stop 1"},
       {}},
      {"a click on the F2 text ends the trip",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1);
         for (int i = 0; i < 3; ++i) f.key("Down");
         f.click(12, 40);
       },
       {"Stop 1 is Town2, OH", "Ending City is Town4, OH"},
       {}},
      {"Esc goes back one stop",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1);
         f.key("Esc");
       },
       {"Select Stop 1", "Starting City is Town1, OH"},
       {"Stop 1 is", "-Help Window-"}},
      {"and from stop 1 to the starting city",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 1);
         f.key("Esc");
         f.key("Esc");
       },
       {"Select Starting city"},
       {"Starting City is"}},
      {"no asks for a trip again",
       [](RouteFixture& f) {
         pick(f, 0);
         pick(f, 2);
         pick(f, 4, "F2");
         f.key("N");
         pick(f, 0);
       },
       {"Select Stop 1"},
       {}},
      {"after eight stops the list asks for the ending city",
       [](RouteFixture& f) {
         for (int k = 0; k <= 8; ++k) pick(f, k);
       },
       {"Select Ending city", "Stop 8 is Town9, OH"},
       {"F2 End the trip here", "Select Stop"}},
      {"and Enter there takes it",
       [](RouteFixture& f) {
         for (int k = 0; k <= 9; ++k) pick(f, k);
       },
       {"Stop 8 is Town9, OH", "Ending City is Town10, OH", "IS THIS CORRECT"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(chainTowns(12, [](int) { return 10; }));
    c.script(f);
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::NewTrip); }));
    const std::string screen = screenText(f);
    for (const std::string& part : c.shows) EXPECT_TRUE(contains(screen, part)) << part << screen;
    for (const std::string& part : c.lacks) EXPECT_FALSE(contains(screen, part)) << part << screen;
    EXPECT_EQ(f.beeps(), c.beeps);
  }
}

TEST(TripFlow, HomeCityStartsTheTrip) {
  RouteFixture f;
  f.setNetwork(chainTowns(12, [](int) { return 10; }));
  f.app.settings.homeCityInForce = true;
  f.app.settings.homeCity = 3;
  pick(f, 0);
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::NewTrip); }));
  const std::string screen = screenText(f);
  EXPECT_TRUE(contains(screen, "Select Stop 2")) << screen;
  EXPECT_TRUE(contains(screen, "Starting City is Town3, OH")) << screen;
  EXPECT_TRUE(contains(screen, "Stop 1 is Town1, OH")) << screen;
}

// The trip Town1 - Town3 - Town5 - Town7 confirmed, on the route screen.
void confirmedTrip(RouteFixture& f) {
  pick(f, 0);
  pick(f, 2);
  pick(f, 4);
  pick(f, 6, "F2");
  f.key("Y");
}

TEST(TripFlow, RouteScreenShowsTheWholeTrip) {
  RouteFixture f;
  f.setNetwork(chainTowns(12, [](int i) { return 10 * i; }));
  confirmedTrip(f);
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::NewTrip); }));
  EXPECT_EQ(f.row(1), std::string(20, ' ') + "Shortest Distance Route From Town1, OH");
  EXPECT_EQ(f.row(2), std::string(28, ' ') + "To Town7, OH by 2 stops");
  EXPECT_EQ(f.row(3), "");  // nothing avoided
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.row(6 + i).substr(4, 5), "Town" + std::to_string(i + 1));
  // The running distance goes on across the stops: 10 + 20 + ... + 60.
  EXPECT_EQ(f.cols(11, 51, 54), " 210");
  EXPECT_EQ(f.row(13).substr(0, 13), "    Town7, OH");
  EXPECT_EQ(f.cols(13, 51, 54), " 210");
  // The start and the two stops in the highlight colour, the other cities not.
  for (int row = 6; row <= 11; ++row)
    EXPECT_EQ(f.cell(row, 5).fg, row == 6 || row == 8 || row == 10 ? 14 : 15) << row;
  EXPECT_EQ(f.app.trip.cities, (std::vector<int16_t>{1, 3, 5, 7}));
}

TEST(TripFlow, RRunsTheTripAgainAndTheSpaceBarStartsAPlainRoute) {
  RouteFixture f;
  f.setNetwork(chainTowns(12, [](int) { return 10; }));
  confirmedTrip(f);
  f.key("R");
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::NewTrip); }));
  EXPECT_EQ(f.row(2), std::string(28, ' ') + "To Town7, OH by 2 stops");
  EXPECT_EQ(f.beeps(), 0);

  RouteFixture g;
  g.setNetwork(chainTowns(12, [](int) { return 10; }));
  confirmedTrip(g);
  g.key("Space");
  pick(g, 0);
  pick(g, 1);
  g.key("Y");
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(g.app, Next::NewTrip); }));
  EXPECT_EQ(g.row(2), std::string(33, ' ') + "To Town2, OH");
  EXPECT_TRUE(g.app.trip.cities.empty());
}

// A part's figures on the route screen's list are those of the plain route between its
// two cities, in both modes, with the totals carried on.
TEST(TripFlow, EveryPartAsItsPlainRouteInBothModes) {
  // Two ways between each pair of T1..T6: a longer, faster interstate, and a shorter
  // but slower US route through a town of its own.
  std::vector<FixtureTown> towns;
  for (int i = 1; i <= 6; ++i) towns.push_back({"T" + std::to_string(i), "OH", {}});
  for (int i = 1; i < 6; ++i) towns.push_back({"M" + std::to_string(i), "OH", {}});
  auto join = [&](int a, int b, int code, int miles, int minutes) {
    towns[size_t(a - 1)].roads.push_back({b, code, miles, minutes});
    towns[size_t(b - 1)].roads.push_back({a, code, miles, minutes});
  };
  for (int i = 1; i < 6; ++i) {
    join(i, i + 1, 90, 50, 30);
    join(i, 6 + i, -20, 20, 40);
    join(6 + i, i + 1, -20, 20, 40);
  }
  std::vector<int32_t> modeMiles;
  for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
    SCOPED_TRACE(int(mode));
    RouteFixture f;
    f.setNetwork(towns);
    f.app.searchMode = mode;
    f.app.trip.cities = {1, 3, 4, 5, 6};  // three stops
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); }));
    const LegList& trip = f.app.legList;
    int e = 1;
    int32_t miles = 0;
    for (size_t p = 0; p + 1 < f.app.trip.cities.size(); ++p) {
      RouteState plain;
      plain.start = f.app.trip.cities[p];
      plain.end = f.app.trip.cities[p + 1];
      ASSERT_TRUE(findRoute(f.app.network, mode, plain));
      LegCursor c;
      LegList part;
      buildLegList(f.app.network, plain, c, part, 55, 45, 0);
      for (int k = 1; k < part.count; ++k, ++e) {
        EXPECT_EQ(trip.entries[size_t(e)].routePrefix, part.entries[size_t(k)].routePrefix);
        EXPECT_EQ(trip.entries[size_t(e)].legMiles, part.entries[size_t(k)].legMiles);
        EXPECT_EQ(trip.entries[size_t(e)].legMinutes, part.entries[size_t(k)].legMinutes);
        EXPECT_EQ(trip.entries[size_t(e)].totalMiles, miles + part.entries[size_t(k)].totalMiles);
      }
      miles += part.entries[size_t(part.count)].totalMiles;
    }
    EXPECT_EQ(e, trip.count);
    EXPECT_EQ(trip.entries[size_t(trip.count)].totalMiles, miles);
    modeMiles.push_back(miles);
  }
  EXPECT_EQ(modeMiles, (std::vector<int32_t>{5 * 40, 5 * 50}));
}

TEST(TripFlow, PagingRunsAcrossTheStops) {
  RouteFixture f;
  f.setNetwork(chainTowns(30, [](int) { return 10; }));
  f.app.trip.cities = {1, 10, 25};
  for (const char* k : {"PgDn"}) f.key(k);
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); }));
  // 24 legs: the second page shows legs 13 to 24, the stop's total carried on.
  EXPECT_EQ(f.row(6).substr(4, 10), "Town13, OH");
  EXPECT_EQ(f.cols(6, 51, 54), " 130");
  EXPECT_EQ(f.row(19).substr(4, 10), "Town25, OH");
  EXPECT_EQ(f.cols(19, 51, 54), " 240");
  EXPECT_TRUE(f.row(25).ends_with("legs 13-24 of 24")) << f.row(25);

  RouteFixture g;
  g.setNetwork(chainTowns(30, [](int) { return 10; }));
  g.app.trip.cities = {1, 10, 25};
  EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(g.app, Next::Search); }));
  EXPECT_EQ(g.row(15).substr(4, 10), "Town10, OH");
  EXPECT_EQ(g.cell(15, 5).fg, 14);  // the stop
  EXPECT_EQ(g.cell(14, 5).fg, 15);
}

}  // namespace
}  // namespace tv
