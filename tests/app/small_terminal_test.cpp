// The whole program on a headless terminal of 80x24, one row short of the screen: on
// every screen it reaches, nothing that is drawn is left out, the cursor of a prompt is
// in sight, and a click lands on the screen row that the terminal shows there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cities/index.h"
#include "config/config.h"
#include "routing/road_class.h"
#include "routing/search.h"
#include "screens/city_app.h"
#include "screens/route_fixture.h"
#include "screens/route_screen.h"
#include "screens/selection.h"
#include "support/network_fixtures.h"
#include "support/scratch_dir.h"
#include "ui/console.h"

namespace tv {
namespace {

using testing::ScratchDir;

const fixtures::NetworkText kNetwork = fixtures::generateNetwork({.cities = 50, .seed = 5});
const std::string kConfig =
    configFileBytes(ConfigFile{0, "Color", 0, "Other", 1, .24f, "TALVORIN", 55, 45, ""});

bool blank(const Screen& s, int row) {
  for (int c = 1; c <= s.width; ++c)
    if (cellAt(s, row, c).ch != ' ' && cellAt(s, row, c).ch != 0) return false;
  return true;
}

// At every present: what a row left out held, and whether the cursor was hidden.
struct ShortTerminal : HeadlessConsole {
  std::vector<std::string> hidden;  // "row N: text" of rows left out that were not blank
  std::set<std::string> seen;       // every text the terminal showed on a row
  int presentsOff = 0;              // presents with the cursor on a row left out
  bool pullDownShown = false;       // a pull-down was shown with the menu bar above it
  ShortTerminal() { lines = kRows - 1; }
  void present(const Screen& s) override {
    HeadlessConsole::present(s);
    // Two screens have no blank row. An open pull-down covers the page's blank rows;
    // then the list's last row may go while the menu is in use, the menu bar above it
    // stays. The map fills every row; its bottom row (the southern tips of the states)
    // goes and its title stays.
    const bool pullDown = rowText(s, 2).find(char(218)) != std::string::npos;
    bool map = false;
    for (int r = 1; r <= kRows; ++r)
      map |= rowText(s, r).find("the roads and the route cannot be drawn") != std::string::npos;
    for (int r = 1; r <= kRows; ++r)
      if (terminalRowOf(view, r) < 0 && !blank(s, r) && !((pullDown || map) && r == kRows))
        hidden.push_back("row " + std::to_string(r) + ": " + rowTextTrimmed(s, r));
    if (pullDown) pullDownShown |= terminalRowOf(view, 1) == 0;
    if (s.cursorVisible && terminalRowOf(view, s.row) < 0) ++presentsOff;
    for (int y = 1; y <= lines; ++y) seen.insert(terminalRowText(*this, y));
  }
  bool showed(const std::string& part) const {
    for (const std::string& row : seen)
      if (row.find(part) != std::string::npos) return true;
    return false;
  }
};

// Every key comes after a pause, so that each screen it reaches is shown before the next.
void pause(ShortTerminal& t) {
  pauseFor(t, std::chrono::milliseconds(20));
}
void key(ShortTerminal& t, const char* name) {
  pause(t);
  pressKey(t, name);
}
void text(ShortTerminal& t, const char* s) {
  for (; *s; ++s) {
    pause(t);
    typeText(t, std::string(1, *s));
  }
}

TEST(ShortTerminal, EveryScreenOfAWholeRunShowsWhatItDraws) {
  ScratchDir d;
  d.write("TALVORIN.DAT", kNetwork.dat);
  d.write(kConfigFile, kConfig);
  writeCityIndexes(d.path, "TALVORIN");
  ::setenv("TALVORIN_PRINTER", ("file:" + (d.path / "PRINTER.TXT").string()).c_str(), 1);
  ShortTerminal t;
  // The starting-city list: its help, the find line, the last row of a page, the menu.
  for (const char* k : {"x", "Esc", "/"}) key(t, k);
  text(t, "c");
  pause(t);
  for (const char* k : {"Esc", "End", "Home", "Up", "F10", "Esc"}) key(t, k);
  pause(t);
  // The starting city on row 25, then the ending city, the question and the route.
  for (const char* k : {"Enter", "Down", "Enter"}) key(t, k);
  pause(t);
  text(t, "y");
  pause(t);
  // The route screen: its help, the mileage window, printing, saving, the pages.
  for (const char* k : {"x", "Esc", "m", "Esc", "g", "Esc", "p", "PgDn", "o"}) key(t, k);
  text(t, "trip");
  key(t, "Enter");
  pause(t);
  key(t, "Space");
  pause(t);
  // Roads to avoid and a trip with stops, each left again.
  text(t, "V");
  key(t, "Esc");
  text(t, "T");
  for (const char* k : {"Esc", "Esc", "0"}) key(t, k);  // its help, then the route again
  // The saved-route viewer, the mileage calculator, Set Defaults and the quit question.
  key(t, "d");
  key(t, "Enter");
  text(t, "trip");
  key(t, "Enter");
  pause(t);
  text(t, "r");
  pause(t);
  text(t, "M");
  pause(t);
  text(t, "4");
  pause(t);
  text(t, "D");
  pause(t);
  text(t, "5");
  pause(t);
  text(t, "Q");
  pause(t);
  key(t, "Enter");
  StartInputs in{{"talvorin", "/C"}, [] { return std::optional<std::string>(); }, d.path};
  RunOutcome out;
  try {
    out = runStarts(t, in, [&](App& app, RunMemory& memory) {
      app.startAnew = [](App&) { throw ProgramEnd{0}; };
      startupSequence(app, memory);
    });
  } catch (const ScriptExhausted&) {
    std::string screen;
    for (int r = 1; r <= kRows; ++r) screen += rowTextTrimmed(t.shown, r) + "\n";
    FAIL() << "the run waits for more input on:\n" << screen;
  }
  ::unsetenv("TALVORIN_PRINTER");
  EXPECT_EQ(out.exitCode, 0) << out.message;
  EXPECT_TRUE(t.script.empty()) << t.script.size() << " steps left";
  std::string hidden;
  for (const std::string& h : t.hidden) hidden += h + "\n";
  EXPECT_TRUE(t.hidden.empty()) << hidden;
  EXPECT_EQ(t.presentsOff, 0);
  EXPECT_TRUE(t.pullDownShown);
  for (const char* part :
       {"Select Starting city", "Find: c", "-Help Window-", "IS THIS CORRECT", "Route From",
        "SPACE BAR TO CONTINUE", "Interstates = 55 Mph", "- Mileage -", "Saved as TRIP.TLV",
        "What file do you want to save this route under?", "What drive and path do you want",
        "Do you REALLY want to Quit"})
    EXPECT_TRUE(t.showed(part)) << part;
}

// Clicks at the terminal's rows reach the screen rows shown there: on 24 rows the page
// leaves out its blank row 2 and the route screen its blank row 3.
TEST(ShortTerminal, ClicksLandOnTheScreenRowTheTerminalShows) {
  {
    testing::CityApp a(testing::numberedCities(60));
    a.console.lines = kRows - 1;
    pauseFor(a.console, std::chrono::milliseconds(10));
    clickOnTerminal(a.console, 19, 52);  // screen row 20: NEXT PAGE
    pauseFor(a.console, std::chrono::milliseconds(10));
    clickOnTerminal(a.console, 5, 3);  // screen row 6: the third city of page 2
    std::optional<Pick> pick;
    testing::runUntilIdle([&] { pick = startingCityScreen(a.app); });
    EXPECT_EQ(a.console.view.skipped, 2);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->city, 25);
  }
  {
    testing::RouteFixture f;
    f.console.lines = kRows - 1;
    f.setNetwork(testing::chainTowns(14, [](int) { return 10; }));
    f.app.route.start = 1;
    f.app.route.end = 14;
    findRoute(f.app.network, SearchMode::Mileage, f.app.route);
    f.pause(std::chrono::milliseconds(10));
    clickOnTerminal(f.console, 20, 45);  // screen row 21: Scroll Down
    f.pause(std::chrono::milliseconds(600));
    std::optional<Next> next;
    testing::runUntilIdle([&] { next = showRoute(f.app); });
    EXPECT_EQ(f.console.view.skipped, 3);
    EXPECT_EQ(f.app.routeScreen.scrollOffset, 1);
    EXPECT_EQ(terminalRowText(f.console, 3),
              "    CITY                  ROUTE      DISTANCE    TOTAL      TIME       TOTAL");
    clickOnTerminal(f.console, 22, 60);  // screen row 23: SPACE BAR TO CONTINUE
    testing::runUntilIdle([&] { next = routeKeys(f.app); });
    EXPECT_EQ(next, Next::NewRoute);
  }
}

// With roads avoided, row 3 names them; on the last page of a paged route no row is
// blank, and a terminal one row short lets that row go, keeping the heading and speeds.
TEST(ShortTerminal, TheRouteScreenLetsTheAvoidedRoadsLineGoFirst) {
  testing::RouteFixture f;
  f.console.lines = kRows - 1;
  f.setNetwork(testing::chainTowns(14, [](int) { return 10; }));
  f.app.route.start = 1;
  f.app.route.end = 14;
  f.app.route.avoid = classBit(RoadClass::Turnpike);
  findRoute(f.app.network, SearchMode::Mileage, f.app.route);
  f.key("End");
  testing::runUntilIdle([&] { showRoute(f.app); });
  ASSERT_NE(f.row(3), "");
  ASSERT_NE(f.row(19), "");  // the totals: no blank row left
  EXPECT_EQ(f.console.view.skipped, 3);
  EXPECT_EQ(terminalRowText(f.console, 1), f.row(1));
  EXPECT_EQ(terminalRowText(f.console, 24), f.row(25));
}

// On a larger terminal the screen sits in the middle and clicks are mapped by the same
// offset; a click on the border around it reaches nothing.
TEST(LargerTerminal, TheScreenIsCentredAndClicksAreMappedByItsOffset) {
  testing::RouteFixture f;
  f.console.lines = 40;
  f.console.cols = 120;
  f.setNetwork(testing::chainTowns(4, [](int) { return 10; }));
  f.app.route.start = 1;
  f.app.route.end = 4;
  findRoute(f.app.network, SearchMode::Mileage, f.app.route);
  f.pause(std::chrono::milliseconds(10));
  clickOnTerminal(f.console, 1, 1);    // the border
  clickOnTerminal(f.console, 23, 60);  // where SPACE BAR is without the offset: the legs' blank
  std::optional<Next> next;
  testing::runUntilIdle([&] { next = showRoute(f.app); });
  EXPECT_FALSE(next);
  EXPECT_EQ(f.console.view.top, 7);
  EXPECT_EQ(f.console.view.left, 20);
  for (int y : {1, 7, 33, 40}) EXPECT_EQ(terminalRowText(f.console, y), "") << y;
  EXPECT_EQ(terminalRowText(f.console, 8), std::string(20, ' ') + f.row(1));
  EXPECT_EQ(terminalRowText(f.console, 32), std::string(20, ' ') + f.row(25));
  clickOnTerminal(f.console, 30, 80);  // screen row 23, column 60: SPACE BAR TO CONTINUE
  testing::runUntilIdle([&] { next = routeKeys(f.app); });
  EXPECT_EQ(next, Next::NewRoute);
}

}  // namespace
}  // namespace tv
