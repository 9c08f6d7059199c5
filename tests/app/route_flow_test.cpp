// The route flow: the confirmation question, the search step with its progress line,
// and the main loop from the selection screens to the route screen and back.
#include "app/route_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screens/route_fixture.h"
#include "screens/route_screen.h"

namespace tv {
namespace {

using namespace std::chrono_literals;
using testing::chainTowns;
using testing::FixtureTown;
using testing::RouteFixture;
using testing::runUntilIdle;

// A chain Aa - Bb - Cc whose cities are numbered from 1 by their place in the list. A link opens
// with the number of the city it leads to and is entered at both of its ends, so the chain can be
// travelled either way. With 10 as the last number of each link, Aa to Cc costs 10 + 10 = 20, the
// total the search test looks for.
std::vector<FixtureTown> threeTowns() {
  return {{"Aa", "OH", {{2, 70, 10}}},
          {"Bb", "IN", {{1, 70, 10}, {3, 70, 10}}},
          {"Cc", "IL", {{2, 70, 10}}}};
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

TEST(ConfirmRoute, AsksOverTheSelectionScreenInItsColours) {
  for (int display : {0, 1}) {
    SCOPED_TRACE(display);
    RouteFixture f;
    f.setNetwork(threeTowns());
    f.app.settings.displayCode = display;
    f.app.route.start = 1;
    f.app.route.end = 2;
    // No answer is scripted, so confirmRoute is left waiting and runUntilIdle comes back with the
    // question still on the screen to be read.
    runUntilIdle([&] { confirmRoute(f.app); });
    EXPECT_EQ(f.cols(11, 36, 56), "Ending City is Bb, IN");
    EXPECT_EQ(f.cols(12, 36, 63), "IS THIS CORRECT ([Y]ES / NO]");
    struct Colour {
      int col, fg, bg;
    };
    // The question starts at column 36, which puts the ( on 52, [Y]ES on 53 to 57 and NO on 61 and
    // 62. Display 0 sets the brackets (13) and the N (14) apart from the 10 around them; display 1
    // draws the sampled cells alike.
    const std::vector<Colour> colours =
        display == 0 ? std::vector<Colour>{{36, 6, 8},  {52, 10, 8}, {53, 13, 8}, {55, 13, 8},
                                           {56, 10, 8}, {61, 14, 8}, {62, 10, 8}}
                     : std::vector<Colour>{{36, 4, 15}, {53, 4, 15}, {61, 4, 15}};
    for (const Colour& c : colours) {
      EXPECT_EQ(f.cell(12, c.col).fg, c.fg) << c.col;
      EXPECT_EQ(f.cell(12, c.col).bg, c.bg) << c.col;
    }
    EXPECT_EQ(f.cell(11, 36).fg, display == 0 ? 6 : 4);
  }
}

TEST(ConfirmRoute, AnswersByKeyAndMouse) {
  struct Case {
    const char* name;
    void (*script)(RouteFixture&);
    Next next;
    int beeps;
    const char* echo;  // row 13
  };
  const Case cases[] = {
      {"Enter counts as Y", [](RouteFixture& f) { f.key("Enter"); }, Next::Search, 0, "Y"},
      {"lower-case y", [](RouteFixture& f) { f.key("y"); }, Next::Search, 0, "Y"},
      {"Y", [](RouteFixture& f) { f.key("Y"); }, Next::Search, 0, "Y"},
      {"n", [](RouteFixture& f) { f.key("n"); }, Next::NewRoute, 0, "N"},
      {"another letter beeps and the question stays",
       [](RouteFixture& f) {
         // The x costs the one beep and leaves the question open; Enter then answers it as Y.
         f.key("x");
         f.key("Enter");
       },
       Next::Search, 1, "Y"},
      {"an extended key beeps",
       [](RouteFixture& f) {
         // Down and Esc beep once each, which makes the 2 expected. Esc is no way out of the
         // question; N ends it.
         f.key("Down");
         f.key("Esc");
         f.key("N");
       },
       Next::NewRoute, 2, "N"},
      {"click on [Y]ES", [](RouteFixture& f) { f.click(12, 53); }, Next::Search, 0, ""},
      {"click on the end of [Y]ES", [](RouteFixture& f) { f.click(12, 57); }, Next::Search, 0, ""},
      {"click on NO", [](RouteFixture& f) { f.click(12, 62); }, Next::NewRoute, 0, ""},
      {"a click elsewhere keeps waiting",
       [](RouteFixture& f) {
         // Two near misses: column 58 is the blank just after the S of [Y]ES, and row 11 is the
         // line above. Neither answers or beeps, so the Y that follows decides.
         f.click(12, 58);
         f.click(11, 53);
         f.pause(10ms);
         f.key("Y");
       },
       Next::Search, 0, "Y"},
      {"acts where the button is released",
       [](RouteFixture& f) {
         // Pressed on the [ of [Y]ES and released a second later on the N of NO: the place of the
         // release counts, so the answer is no.
         f.mouse(12, 53, true);
         f.pause(1s);
         f.mouse(12, 61, false);
       },
       Next::NewRoute, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(threeTowns());
    f.app.route.start = 1;
    f.app.route.end = 3;
    c.script(f);
    // Stays empty if confirmRoute is still waiting when the script runs out, so an unanswered
    // question fails the comparison below.
    std::optional<Next> next;
    runUntilIdle([&] { next = confirmRoute(f.app); });
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(f.beeps(), c.beeps);
    EXPECT_EQ(f.row(13), c.echo);
  }
}

TEST(ConfirmRoute, NoAnswerByMouseBlanksColumn55) {
  RouteFixture f;
  f.setNetwork(threeTowns());
  f.app.route.start = 1;
  f.app.route.end = 3;
  f.click(12, 61);
  EXPECT_EQ(confirmRoute(f.app), Next::NewRoute);
  // Columns 53 to 57 held [Y]ES; of these five only the ] at 55 has been overwritten.
  EXPECT_EQ(f.cols(12, 53, 57), "[Y ES");
}

TEST(ConfirmRoute, RefusesTheSameCityTwiceWithABeep) {
  RouteFixture f;
  f.setNetwork(threeTowns());
  f.app.route.start = 2;
  f.app.route.end = 2;
  // Nothing is scripted and nothing here catches a wait, so the refusal has to come back before
  // any input is asked for.
  EXPECT_EQ(confirmRoute(f.app), Next::NewRoute);
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_EQ(f.row(11), "");
  EXPECT_EQ(f.row(12), "");
}

TEST(SearchRoute, ShowsProgressWithTheMenuBarOff) {
  for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
    SCOPED_TRACE(int(mode));
    RouteFixture f;
    f.setNetwork(threeTowns());
    f.app.searchMode = mode;
    f.app.route.start = 1;
    f.app.route.end = 3;
    EXPECT_EQ(searchRoute(f.app), Next::ShowRoute);
    EXPECT_FALSE(f.app.tui.menu.on);
    EXPECT_TRUE(f.app.route.found);
    // "Miles:" in both modes; the last value shown is the route's cost.
    EXPECT_EQ(f.cols(6, 24, 34), "Miles:  20 ");
    // Column 32 is the 2 of 20, drawn 1 on 15, while the label that starts at column 24 has
    // foreground 15.
    EXPECT_EQ(f.cell(6, 32).fg, 1);
    EXPECT_EQ(f.cell(6, 32).bg, 15);
    EXPECT_EQ(f.cell(6, 24).fg, 15);
  }
}

TEST(SearchRoute, RefusesRoutesItCannotSearch) {
  struct Case {
    const char* name;
    int start, end;
    SearchMode mode;
  };
  // Valid numbers here are 1 to 3, so 0 and 9 fall off either end. The same city is tried in both
  // modes because the refusal must not depend on how the route would be searched.
  const Case cases[] = {
      {"same city, Mileage", 2, 2, SearchMode::Mileage},
      {"same city, Time", 2, 2, SearchMode::Time},
      {"no starting city", 0, 2, SearchMode::Mileage},
      {"a number past the network", 1, 9, SearchMode::Mileage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(threeTowns());
    f.app.searchMode = c.mode;
    f.app.route.start = int16_t(c.start);
    f.app.route.end = int16_t(c.end);
    EXPECT_EQ(searchRoute(f.app), Next::NewRoute);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row(6), "");
  }
}

// Each screen of the flow, left waiting with nothing more to read, must be blocked on
// the console: a few polls without waiting, not one per pass of a busy loop.
TEST(WaitingScreens, BlockOnTheConsoleInsteadOfPolling) {
  struct Case {
    const char* name;
    void (*script)(RouteFixture&);
    void (*run)(RouteFixture&);
  };
  auto none = [](RouteFixture&) {};
  auto confirm = [](RouteFixture& f) { confirmRoute(f.app); };
  // showRoute draws what findRoute left in app.route, so the search has to run first. The loop
  // below sets start and end before either.
  auto route = [](RouteFixture& f) {
    findRoute(f.app.network, f.app.searchMode, f.app.route);
    showRoute(f.app);
  };
  const Case cases[] = {
      {"the confirmation question", none, confirm},
      {"the confirmation, after a click elsewhere", [](RouteFixture& f) { f.click(5, 5); },
       confirm},
      {"the confirmation, button held", [](RouteFixture& f) { f.mouse(12, 30, true); }, confirm},
      {"the route screen", none, route},
      {"the route screen, after a click elsewhere", [](RouteFixture& f) { f.click(3, 3); }, route},
      {"the route screen, right button held", [](RouteFixture& f) { f.mouse(10, 10, false, true); },
       route},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(threeTowns());
    f.app.route.start = 1;
    f.app.route.end = 3;
    c.script(f);
    // True means the screen was still waiting when the script ran out. A screen that returned
    // early would also poll little, so the count below proves nothing without this.
    EXPECT_TRUE(runUntilIdle([&] { c.run(f); }));
    EXPECT_LT(f.console.nonBlockingPolls, 100);
  }
}

// The whole loop on the real selection screens.
struct LoopCase {
  const char* name;
  void (*setup)(RouteFixture&);
  void (*script)(RouteFixture&);
  std::vector<std::string> rowsContain;  // text expected somewhere on rows 1..25
  // Text that must be gone, which shows that an earlier screen was really left.
  std::vector<std::string> rowsLack;
};

TEST(RouteSetupLoop, RunsFromTheSelectionScreensToTheRouteAndBack) {
  auto none = [](RouteFixture&) {};
  auto home2 = [](RouteFixture& f) {
    f.app.settings.homeCityInForce = true;
    f.app.settings.homeCity = 2;
  };
  const LoopCase cases[] = {
      {"first screen asks for the starting city", none, none, {"Select Starting city"}, {}},
      {"then the ending city",
       none,
       [](RouteFixture& f) { f.key("Enter"); },
       {"Select Ending city", "Starting City is Aa, OH"},
       {}},
      {"then the question",
       none,
       [](RouteFixture& f) {
         // Enter takes Aa, the first city of the list. The ending list opens on Aa again, so two
         // steps down reach Cc.
         f.key("Enter");
         f.key("Down");
         f.key("Down");
         f.key("Enter");
       },
       {"Ending City is Cc, IL", "IS THIS CORRECT ([Y]ES / NO]"},
       {}},
      {"yes shows the route",
       none,
       [](RouteFixture& f) {
         for (const char* k : {"Enter", "Down", "Down", "Enter", "Enter"}) f.key(k);
       },
       {"Shortest Distance Route From Aa, OH", "To Cc, IL", "SPACE BAR TO CONTINUE"},
       {}},
      {"no goes back to the starting city",
       none,
       [](RouteFixture& f) {
         for (const char* k : {"Enter", "Down", "Enter", "N"}) f.key(k);
       },
       {"Select Starting city"},
       {"Ending City is"}},
      {"picking the starting city again is refused",
       none,
       [](RouteFixture& f) {
         // The ending list opens on the starting city, so a second Enter picks Aa twice and the
         // loop returns to its first screen.
         for (const char* k : {"Enter", "Enter"}) f.key(k);
       },
       {"Select Starting city"},
       {"Ending City is"}},
      {"the space bar starts the next route",
       none,
       [](RouteFixture& f) {
         for (const char* k : {"Enter", "Down", "Down", "Enter", "Enter", "Space"}) f.key(k);
       },
       {"Select Starting city"},
       {"Route From"}},
      {"a home city skips the starting city",
       home2,
       none,
       {"Select Ending city", "Starting City is Bb, IN"},
       {}},
      {"and is the start of the route",
       home2,
       [](RouteFixture& f) {
         // The start is already given, so the first Enter picks the ending city, Aa, and the
         // second answers the question.
         for (const char* k : {"Enter", "Enter"}) f.key(k);
       },
       {"Shortest Distance Route From Bb, IN", "To Aa, OH"},
       {}},
      {"a home city that is not in the network is ignored",
       [](RouteFixture& f) {
         f.app.settings.homeCityInForce = true;
         f.app.settings.homeCity = 42;
       },
       none,
       {"Select Starting city"},
       {}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(threeTowns());
    c.setup(f);
    c.script(f);
    // The loop goes on from route to route, so here it is the end of the script that stops it.
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app); }));
    std::string screen;
    // The line break keeps a searched text from matching across the end of one row and the start
    // of the next.
    for (int r = 1; r <= 25; ++r) screen += f.row(r) + "\n";
    for (const std::string& part : c.rowsContain) EXPECT_TRUE(contains(screen, part)) << part;
    for (const std::string& part : c.rowsLack) EXPECT_FALSE(contains(screen, part)) << part;
  }
}

// The highlighted row of the city list (dark on white), 0 when none.
int highlightRow(const RouteFixture& f) {
  for (int r = 4; r <= 25; ++r)
    if (f.cell(r, 1).bg == 15 && f.cell(r, 1).fg == 1) return r;
  return 0;
}

TEST(RouteSetupLoop, EscOnTheEndingCityListGoesBackToTheStartingCity) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    bool home;                 // a home city stands for the starting city
    const char* title;         // the list's title box
    int highlight;             // screen row of the highlight
    const char* helpOpen;      // "" when no help window shows
    std::optional<int> start;  // route.start once the script is used up
  };
  const Case cases[] = {
      {"back on the page and row of the starting city",
       {"PgDn", "Down", "Enter", "Esc"},
       false,
       "Select Starting city",
       5,
       "",
       {}},
      {"and on to the ending city again",
       {"PgDn", "Down", "Enter", "Esc", "Down", "Enter"},
       false,
       "Select Ending city",
       4,
       "",
       25},
      {"the starting list has no step back: help",
       {"Enter", "Esc", "Esc"},
       false,
       "Select Starting city",
       4,
       "-Help Window-",
       {}},
      {"a home city stays, Esc opens the help",
       {"Esc"},
       true,
       "Select Ending city",
       4,
       "-Help Window-",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(chainTowns(60, [](int) { return 10; }));
    if (c.home) {
      f.app.settings.homeCityInForce = true;
      f.app.settings.homeCity = 2;
    }
    for (const char* k : c.keys) f.key(k);
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app); }));
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += f.row(r) + "\n";
    EXPECT_TRUE(contains(screen, c.title)) << screen;
    EXPECT_EQ(contains(screen, "-Help Window-"), *c.helpOpen != 0) << screen;
    if (!*c.helpOpen) {
      EXPECT_EQ(f.row(4).rfind("Town23, OH", 0), 0u) << "page 2";
      EXPECT_EQ(highlightRow(f), c.highlight);
    }
    if (c.start) {
      EXPECT_EQ(f.app.route.start, *c.start);
    }
  }
}

TEST(RouteSetupLoop, ResetsTheChoiceAndTotalsForEveryNewRoute) {
  RouteFixture f;
  f.setNetwork(threeTowns());
  // Goes from Aa to Cc, shows the route and leaves it with Space, so the loop has already begun a
  // second route when the values below are read.
  for (const char* k : {"Enter", "Down", "Down", "Enter", "Enter", "Space"}) f.key(k);
  runUntilIdle([&] { runRouteSetupLoop(f.app); });
  EXPECT_EQ(f.app.selection.citiesChosen, 0);
  EXPECT_EQ(f.app.legCursor.totalMiles, 0);
  EXPECT_EQ(f.app.legCursor.totalMinutes, 0);
  EXPECT_EQ(f.app.route.end, 3);  // kept for "Re-run Last Route"
}

}  // namespace
}  // namespace tv
