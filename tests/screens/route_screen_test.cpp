// The route result screen: layout at one page and at two, scrolling and its limits, the
// mouse areas with the click delay on the virtual clock, the no-route screen, and the
// keys that leave it.
#include "screens/route_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "screens/route_fixture.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using namespace std::chrono_literals;
using testing::chainTowns;
using testing::FixtureTown;
using testing::RouteFixture;
using testing::runUntilIdle;

// A row image built from (column, text) pieces, trailing blanks removed.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> pieces) {
  // A full row of blanks, so replacing equal lengths keeps later columns in place. A piece has to
  // end by column 80 or the row would grow, and a later piece overwrites an earlier one where they
  // overlap.
  std::string out(80, ' ');
  for (const auto& [col, text] : pieces) out.replace(size_t(col - 1), text.size(), text);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // RouteFixture::row returns its text without trailing blanks as well, so the two can be compared
  // directly.
  return out;
}

// A string shorter than the prefix gives false and does not throw, because compare clamps the
// length to what is there.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The code is passed as an int because the line-drawing characters lie above 127. Starting at
// column 5, 72 of them reach column 76, where the last total ends.
std::string rule(int n, int ch) {
  return std::string(size_t(n), char(ch));
}

// Searches town 1 -> town n of the fixture network and runs the screen until the
// script is used up. Returns where the screen went, or nothing when it was still
// waiting for input.
std::optional<Next> showTowns(RouteFixture& f, const std::vector<FixtureTown>& towns, int from = 1,
                              int to = 0) {
  // The order matters: the town numbers refer to the network, and showRoute draws the route that
  // findRoute leaves in the app. Keys a test queues before this call are read once the screen is
  // up. Passing 0 for the destination picks the last town.
  f.setNetwork(towns);
  f.app.route.start = int16_t(from);
  f.app.route.end = int16_t(to ? to : f.app.network.n);
  findRoute(f.app.network, f.app.searchMode, f.app.route);
  std::optional<Next> out;
  // The assignment happens only if showRoute returns; when the script runs out first, the
  // exception skips it and out stays empty. ProgramEnd is not caught by runUntilIdle and travels
  // on to the test.
  runUntilIdle([&] { out = showRoute(f.app); });
  return out;
}

// A route of n legs needs n + 1 towns, so three legs end at Town4.
std::optional<Next> showChain(RouteFixture& f, int legs, int miles = 60) {
  return showTowns(f, chainTowns(legs + 1, [miles](int) { return miles; }));
}

// The legs are 60 miles on I-70 in Ohio: 1:05 each at 55 mph.
TEST(RouteScreen, ThreeLegPageIsLaidOutColumnByColumn) {
  // 60 miles at 55 mph take 65.45 minutes, shown as 1:05. The running total adds the rounded legs:
  // three times 65 is 195 minutes, or 3:15, where the unrounded sum of 196.4 would show 3:16.
  RouteFixture f;
  ASSERT_FALSE(showChain(f, 3).has_value());

  EXPECT_EQ(f.row(1), rowOf({{21, "Shortest Distance Route From Town1, OH"}}));
  EXPECT_EQ(f.row(2), rowOf({{34, "To Town4, OH"}}));
  EXPECT_EQ(f.row(3), "");
  EXPECT_EQ(f.row(4), rowOf({{5, "CITY"},
                             {27, "ROUTE"},
                             {38, "DISTANCE"},
                             {50, "TOTAL"},
                             {61, "TIME"},
                             {72, "TOTAL"}}));
  EXPECT_EQ(f.row(5), rowOf({{5, rule(72, 205)}}));
  EXPECT_EQ(f.row(6), rowOf({{5, "Town1, OH"},
                             {27, "I- 70"},
                             {40, " 60"},
                             {52, " 60"},
                             {59, "  1:05"},
                             {71, "  1:05"}}));
  // Numbers are right-aligned: distances end at column 42 and totals at column 54, so the
  // three-digit total starts one column further left than the 60 above it.
  EXPECT_EQ(f.row(7), rowOf({{5, "Town2, OH"},
                             {27, "I- 70"},
                             {40, " 60"},
                             {51, " 120"},
                             {59, "  1:05"},
                             {71, "  2:10"}}));
  EXPECT_EQ(f.row(8), rowOf({{5, "Town3, OH"},
                             {27, "I- 70"},
                             {40, " 60"},
                             {51, " 180"},
                             {59, "  1:05"},
                             {71, "  3:15"}}));
  EXPECT_EQ(f.row(9), rowOf({{5, rule(72, 196)}}));
  // The destination has no leg of its own, so its row carries only the name and the final totals.
  EXPECT_EQ(f.row(10), rowOf({{5, "Town4, OH"}, {51, " 180"}, {71, "  3:15"}}));
  EXPECT_EQ(f.row(11), "");
  EXPECT_EQ(f.row(20), "");
  EXPECT_EQ(f.row(21), "");
  EXPECT_EQ(f.row(22), rowOf({{5, char(201) + rule(69, 205) + char(187)}}));
  EXPECT_EQ(f.row(23), rowOf({{5, char(186) +
                                      std::string("   PRINT, DISK OUTPUT, MILEAGE CALC., "
                                                  "QUIT, SPACE BAR TO CONTINUE    ") +
                                      char(186)}}));
  EXPECT_EQ(f.row(24), rowOf({{5, char(200) + rule(69, 205) + char(188)}}));
  EXPECT_EQ(f.row(25), rowOf({{5, "Interstates = 55 Mph and Non-Interstates = 45 Mph"}}));

  // The starting city and the running totals stand out in yellow; the rest is white.
  EXPECT_EQ(f.cell(6, 5).fg, 14);
  EXPECT_EQ(f.cell(7, 5).fg, 15);
  EXPECT_EQ(f.cell(6, 42).fg, 15);
  // The columns checked here are the last digit of the distance at 42 and of its total at 54, the
  // colon of the leg time at 62, and the last digit of the total time at 76.
  EXPECT_EQ(f.cell(6, 54).fg, 14);
  EXPECT_EQ(f.cell(6, 62).fg, 15);
  EXPECT_EQ(f.cell(6, 76).fg, 14);
  EXPECT_EQ(f.cell(10, 5).fg, 14);
  EXPECT_EQ(f.cell(6, 5).bg, 1);
  // The five command letters in light green.
  for (int col : {9, 21, 29, 44, 50}) EXPECT_EQ(f.cell(23, col).fg, 10) << col;
  EXPECT_EQ(f.cell(23, 10).fg, 15);
}

// Legs fill rows 6 to 17, twelve to a page, and the separator follows the last one shown: 6 + 3 =
// 9, 6 + 12 = 18. With 13 legs it stays on row 18, and the destination is held back until the last
// leg has been scrolled into view.
TEST(RouteScreen, SeparatorTotalsAndScrollBoxFollowTheLegCount) {
  struct Case {
    int legs;
    int separatorRow;
    bool totalShown;  // on the row below the separator
    bool scrollBox;
  };
  for (const Case& c :
       {Case{3, 9, true, false}, Case{12, 18, true, false}, Case{13, 18, false, true}}) {
    SCOPED_TRACE(c.legs);
    RouteFixture f;
    showChain(f, c.legs);
    const int shown = std::min(c.legs, 12);
    EXPECT_TRUE(startsWith(f.row(5 + shown), "    Town" + std::to_string(shown) + ", OH"));
    EXPECT_EQ(f.row(c.separatorRow), rowOf({{5, rule(72, 196)}}));
    const std::string totalRow = f.row(c.separatorRow + 1);
    if (c.totalShown)
      EXPECT_TRUE(startsWith(totalRow, "    Town" + std::to_string(c.legs + 1) + ", OH"));
    else
      EXPECT_EQ(totalRow, "");
    const std::string boxRow21 = rowOf(
        {{25, char(186) + std::string("  Scroll Up  ") + char(186) + " Scroll Down " + char(186)}});
    // The top edge of the command box joins the scroll box above it: the three upward tees stand
    // at columns 25, 39 and 53, right under its vertical lines.
    const std::string boxRow22 =
        rowOf({{5, char(201) + rule(19, 205) + char(202) + rule(13, 205) + char(202) +
                       rule(13, 205) + char(202) + rule(21, 205) + char(187)}});
    // Comparing the match with the flag checks both ways: the box has to be there with 13 legs and
    // has to be absent with 3 or 12.
    EXPECT_EQ(f.row(21) == boxRow21, c.scrollBox);
    EXPECT_EQ(f.row(22) == boxRow22, c.scrollBox);
    if (c.scrollBox) {
      EXPECT_EQ(f.row(20),
                rowOf({{25, char(201) + rule(13, 205) + char(203) + rule(13, 205) + char(187)}}));
      EXPECT_EQ(f.cell(21, 35).fg, 10);  // U
      EXPECT_EQ(f.cell(21, 48).fg, 10);  // D
    }
  }
}

TEST(RouteScreen, KeysScrollOneLegAtATimeWithinTheList) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int firstLeg;  // leg shown on row 6
  };
  // 13 legs on a page of 12 leave a single step, so the largest offset is 1 and a second Down has
  // nowhere to go.
  const Case cases[] = {
      {"first page", {}, 1},
      {"Down arrow", {"Down"}, 2},
      {"D", {"d"}, 2},
      {"keypad 2", {"2"}, 2},
      {"a second Down at the end changes nothing", {"Down", "Down"}, 2},
      {"Up at the top changes nothing", {"Up"}, 1},
      {"Up arrow", {"Down", "Up"}, 1},
      {"U", {"Down", "u"}, 1},
      {"keypad 8", {"Down", "8"}, 1},
      {"the wheel down", {"wheel:down"}, 2},
      {"the wheel up", {"Down", "wheel:up"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    for (const std::string& k : c.keys) {
      if (k.starts_with("wheel:"))
        wheelAt(f.console, 10, 10, k == "wheel:up" ? -1 : 1);
      else
        f.key(k);
    }
    ASSERT_FALSE(showChain(f, 13).has_value());
    EXPECT_EQ(f.row(6).substr(0, 13), "    Town" + std::to_string(c.firstLeg) + ", OH");
    // One character more than on row 6, because leg 12 or 13 starts at a town with a two-digit
    // number.
    EXPECT_EQ(f.row(17).substr(0, 14), "    Town" + std::to_string(c.firstLeg + 11) + ", OH");
    EXPECT_EQ(f.row(18), rowOf({{5, rule(72, 196)}}));
    // The totals appear once the last leg is on the page.
    EXPECT_EQ(f.row(19).empty(), c.firstLeg == 1);
    EXPECT_EQ(f.app.routeScreen.scrollOffset, c.firstLeg - 1);
  }
}

// Twelve legs are the most that fit without scrolling.
TEST(RouteScreen, ScrollKeysChangeNothingOnASinglePage) {
  RouteFixture f;
  showChain(f, 12);
  // A full copy, so the comparison covers colours as well as text.
  const Screen before = f.app.tui.screen;
  for (const char* k : {"Down", "Up", "2", "8"}) f.key(k);
  // routeKeys carries on with the screen already drawn. Going through showRoute again would redraw
  // it and could hide a change made by the keys.
  runUntilIdle([&] { routeKeys(f.app); });
  EXPECT_EQ(f.app.tui.screen.cells, before.cells);
}

TEST(RouteScreen, PagingKeysMoveAPageOfLegsAndSayWhichAreInView) {
  // 55 legs: 56 entries, the last page starts at leg 44.
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    int firstLeg;
    const char* inView;
  };
  const Case cases[] = {
      {"first page", {}, 1, "legs 1-12 of 55"},
      {"PgDn", {"PgDn"}, 13, "legs 13-24 of 55"},
      {"PgDn stops at the last page",
       {"PgDn", "PgDn", "PgDn", "PgDn", "PgDn"},
       44,
       "legs 44-55 of 55"},
      {"PgDn then PgUp", {"PgDn", "PgUp"}, 1, "legs 1-12 of 55"},
      {"PgUp at the top", {"PgUp"}, 1, "legs 1-12 of 55"},
      {"End", {"End"}, 44, "legs 44-55 of 55"},
      {"End then PgUp", {"End", "PgUp"}, 32, "legs 32-43 of 55"},
      {"End then Home", {"End", "Home"}, 1, "legs 1-12 of 55"},
      {"Down then PgDn", {"Down", "PgDn"}, 14, "legs 14-25 of 55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    for (const char* k : c.keys) f.key(k);
    ASSERT_FALSE(showChain(f, 55).has_value());
    EXPECT_EQ(f.app.routeScreen.scrollOffset, c.firstLeg - 1);
    EXPECT_TRUE(startsWith(f.row(6), "    Town" + std::to_string(c.firstLeg) + ", OH"));
    EXPECT_EQ(f.row(19).empty(), c.firstLeg != 44);  // the totals only on the last page
    const std::string speeds = "Interstates = 55 Mph and Non-Interstates = 45 Mph";
    EXPECT_EQ(f.row(25).substr(0, 4 + speeds.size()), "    " + speeds);
    EXPECT_EQ(f.cols(25, 58, 76), std::string(19 - strlen(c.inView), ' ') + c.inView);
    EXPECT_EQ(f.row(9).find("Help Window"), std::string::npos);
  }
}

TEST(RouteScreen, PagingKeysChangeNothingOnASinglePage) {
  RouteFixture f;
  showChain(f, 12);
  const Screen before = f.app.tui.screen;
  for (const char* k : {"PgDn", "PgUp", "Home", "End"}) f.key(k);
  runUntilIdle([&] { routeKeys(f.app); });
  EXPECT_EQ(f.app.tui.screen.cells, before.cells);
}

TEST(RouteScreen, ScrolledRowsKeepNothingOfTheLegDrawnThereBefore) {
  // Leg 1 is long and starts at a long-named city on a turnpike; leg 2 is short.
  auto towns = chainTowns(14, [](int i) { return i == 1 ? 1234 : 5; });
  // Leg 1 fills its fields with a 20-letter name, TURNPIKE and a four-digit distance, so anything
  // not blanked when leg 2 moves up to row 6 would show beside the shorter text.
  towns[0].name = "Long Named Townville";
  // The road is stored once in each town, and both directions get the same code, so the result
  // does not depend on the direction of the search.
  towns[0].roads[0].routeCode = 0;
  towns[1].roads[0].routeCode = 0;
  RouteFixture f;
  f.key("Down");
  showTowns(f, towns);
  // The totals still include the leg scrolled off: 1234 + 5 = 1239 miles. The turnpike is timed at
  // 45 mph, 1645 minutes or 27:25, and 5 miles of interstate add 0:05, giving 27:30.
  EXPECT_EQ(f.row(6), rowOf({{5, "Town2, OH"},
                             {27, "I- 70"},
                             {42, "5"},
                             {51, "1239"},
                             {59, "  0:05"},
                             {71, " 27:30"}}));
  EXPECT_EQ(f.cell(6, 5).fg, 15);  // no longer the starting city
}

// The code selects the kind of road: 0 is a turnpike, -40 is US 40, and 1005 is state road 5, with
// 1000 taken off. Road numbers are right-aligned to end at column 31, while TURNPIKE fills the
// whole field from 26 to 33.
TEST(RouteScreen, DesignationsEndInTheirColumns) {
  std::vector<FixtureTown> towns = {
      {"Aa", "OH", {{2, 0, 10}}},
      {"Bb", "OH", {{1, 0, 10}, {3, -40, 10}}},
      {"Cc", "OH", {{2, -40, 10}, {4, 1005, 10}}},
      {"Dd", "OH", {{3, 1005, 10}}},
  };
  RouteFixture f;
  showTowns(f, towns);
  EXPECT_EQ(f.cols(6, 26, 33), "TURNPIKE");
  EXPECT_EQ(f.cols(7, 26, 33), "US- 40  ");
  EXPECT_EQ(f.cols(8, 26, 33), "SR-  5  ");
}

TEST(RouteScreen, TimesUseTheZeroPaddedPictureBelowTenMinutes) {
  // 281 miles at 55 mph is 5:07, 420 miles 7:38; together 12:45.
  std::vector<FixtureTown> towns = {
      {"Aa", "OH", {{2, 95, 281}}},
      {"Bb", "OH", {{1, 95, 281}, {3, 95, 420}}},
      {"Cc", "OH", {{2, 95, 420}}},
  };
  RouteFixture f;
  showTowns(f, towns);
  EXPECT_EQ(f.cols(6, 59, 64), "  5:07");
  EXPECT_EQ(f.cols(6, 71, 76), "  5:07");
  EXPECT_EQ(f.cols(7, 59, 64), "  7:38");
  EXPECT_EQ(f.cols(7, 71, 76), " 12:45");
  // Two legs on rows 6 and 7 put the separator on row 8 and the destination on row 9.
  EXPECT_EQ(f.cols(9, 71, 76), " 12:45");
  EXPECT_EQ(f.cols(9, 50, 54), "  701");
}

TEST(RouteScreen, TitleIsCentredOnColumnForty) {
  struct Case {
    SearchMode mode;
    const char* modeTitle;
    std::string startName;
    int column;
  };
  // The start column is 40 less half the length, rounded down: 53 characters give 40 - 26 = 14,
  // and the 31 of the Time title give 40 - 15 = 25. With its four padding blanks kept, that title
  // would have 35 characters and start at column 23.
  const Case cases[] = {
      // "Shortest Distance Route From " + 20 letters + ", OH" is 53 characters.
      {SearchMode::Mileage, "Shortest Distance", std::string(20, 'N'), 14},
      // The padded Time title loses its trailing blanks.
      {SearchMode::Time, "Shortest Time    ", "Aa", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeTitle);
    RouteFixture f;
    f.app.searchMode = c.mode;
    std::vector<FixtureTown> towns = {{c.startName, "OH", {{2, 70, 10}}},
                                      {"Bb", "OH", {{1, 70, 10}}}};
    showTowns(f, towns);
    const std::string title = f.row(1);
    EXPECT_EQ(int(title.find_first_not_of(' ')) + 1, c.column) << title;
    std::string mode = c.modeTitle;
    while (mode.back() == ' ') mode.pop_back();
    EXPECT_EQ(title.substr(size_t(c.column - 1)), mode + " Route From " + c.startName + ", OH");
  }
}

TEST(RouteScreen, ExchangedTimeRouteEndsAtTheChosenEndingCity) {
  // The way back is slower, so the Time search keeps the exchanged orientation.
  std::vector<FixtureTown> towns = {{"Aa", "OH", {{2, 70, 60, 90}}},
                                    {"Bb", "IN", {{1, 70, 60, 30}}}};
  RouteFixture f;
  f.app.searchMode = SearchMode::Time;
  showTowns(f, towns);
  // Without an exchanged route the checks below would pass for the wrong reason, so this has to
  // hold first. The names then have to come out in the order the user chose, Aa to Bb, with the
  // single leg on row 6 and the destination on row 8.
  ASSERT_TRUE(f.app.route.routeSwapped);
  EXPECT_EQ(f.row(2), rowOf({{36, "To Bb, IN"}}));
  EXPECT_TRUE(startsWith(f.row(6), "    Aa, OH"));
  EXPECT_TRUE(startsWith(f.row(8), "    Bb, IN"));
}

// Twenty legs: offsets 0..8 can be shown.
TEST(RouteScreen, MouseOnTheScrollCellsWithTheClickDelay) {
  // A press on a scroll cell does not scroll at once: a line moves when the button is released
  // over the cell or when the click delay has passed, whichever comes first. Scroll Up covers
  // columns 26 to 38 and Scroll Down 40 to 52 of row 21; the divider at 39 belongs to neither.
  struct Case {
    const char* name;
    void (*script)(RouteFixture&);
    int offset;
  };
  const Case cases[] = {
      {"a click on Scroll Down", [](RouteFixture& f) { f.click(21, 40); }, 1},
      {"a click on the last column of Scroll Down", [](RouteFixture& f) { f.click(21, 52); }, 1},
      {"a click on Scroll Up",
       [](RouteFixture& f) {
         // Two lines down and one up leave offset 1, so the click on Scroll Up has room to act and
         // its effect can be told from no movement.
         f.key("Down");
         f.key("Down");
         f.pause(10ms);  // keys and mouse are queued apart; let the keys go first
         f.click(21, 38);
       },
       1},
      {"a click between the cells", [](RouteFixture& f) { f.click(21, 39); }, 0},
      {"a click on the row above", [](RouteFixture& f) { f.click(20, 45); }, 0},
      {"released before the delay: one line, at the release",
       [](RouteFixture& f) {
         f.mouse(21, 45, true);
         f.pause(200ms);
         f.mouse(21, 45, false);
       },
       1},
      {"pressed on Scroll Down, released elsewhere",
       [](RouteFixture& f) {
         // Released before the delay and away from the cell, the press is dropped.
         f.mouse(21, 45, true);
         f.pause(100ms);
         f.mouse(12, 45, false);
       },
       0},
      {"held: one line at 0.5 s, then one per repeat interval",
       [](RouteFixture& f) {
         f.mouse(21, 45, true);
         // One line at the delay and two repeats make 3. The extra half interval puts the release
         // well between two repeats, so the count does not hang on which comes first at the same
         // instant.
         f.pause(kClickDelay + 2 * kHeldRepeat + kHeldRepeat / 2);
         f.mouse(21, 45, false);
       },
       3},
      {"held long: stops at the end of the list",
       [](RouteFixture& f) {
         f.mouse(21, 45, true);
         // Long enough to run past the end of the list, so the result is set by the limit of 20 -
         // 12 = 8 and not by the time held.
         f.pause(5s);
         f.mouse(21, 45, false);
       },
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    c.script(f);
    ASSERT_FALSE(showChain(f, 20).has_value());
    EXPECT_EQ(f.app.routeScreen.scrollOffset, c.offset);
    EXPECT_EQ(f.row(6).substr(0, 13), "    Town" + std::to_string(c.offset + 1) + ", OH");
  }
}

TEST(RouteScreen, HoldingTheButtonWaitsInsteadOfSpinning) {
  // Five seconds held at the end of the list: the loop wakes once per repeat interval,
  // not once per poll.
  RouteFixture f;
  // Moves to offset 1, the end of a 13-leg list, so the held button has nothing left to scroll and
  // only the waiting is measured.
  f.key("Down");
  f.mouse(21, 45, true);
  f.pause(5s);
  f.mouse(21, 45, false);
  showChain(f, 13);
  // The release was reached and read; had the screen stopped earlier, the low count of presents
  // below would prove nothing.
  EXPECT_TRUE(f.console.script.empty());
  EXPECT_FALSE(f.app.tui.mouse.left);
  EXPECT_GE(f.console.clock.time_since_epoch(), 5s);
  // Presents stand for turns of the loop. The division gives the number of repeat intervals in
  // five seconds, and 20 more are allowed for the drawing and the other input.
  EXPECT_LE(f.console.presents, 5000ms / kHeldRepeat + 20);
  EXPECT_EQ(f.app.routeScreen.scrollOffset, 1);
}

TEST(RouteScreen, SpaceBarAndItsAreaStartANewRoute) {
  for (bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse);
    RouteFixture f;
    if (byMouse)
      f.click(23, 60);
    else
      f.key("Space");
    // The comparison fails as well if the screen was still waiting, since an empty optional does
    // not equal a value.
    EXPECT_EQ(showChain(f, 3), Next::NewRoute);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(f.row(r), "") << r;
    // The screen is cleared to the program's blue background, whereas quitting leaves it black.
    EXPECT_EQ(f.cell(1, 1).bg, 1);
  }
}

TEST(RouteScreen, QuitQuestionEndsOnYesAndReturnsOnEscape) {
  {
    RouteFixture f;
    f.key("q");
    // Esc answers the question and not the route screen, which is still waiting for keys
    // afterwards.
    f.key("Esc");
    ASSERT_FALSE(showChain(f, 3).has_value());
    EXPECT_EQ(f.row(6).substr(0, 13), "    Town1, OH");
    EXPECT_EQ(f.row(13), "");  // the alert box is gone
  }
  for (bool byMouse : {false, true}) {
    SCOPED_TRACE(byMouse);
    RouteFixture f;
    if (byMouse)
      f.click(23, 45);
    else
      f.key("Q");
    // Enter alone accepts the quit question, so Yes is the answer already selected.
    f.key("Enter");
    // The program ends by an exception, which passes through showRoute and runUntilIdle. The
    // screen has been cleared to black before it gets here.
    EXPECT_THROW(showChain(f, 3), ProgramEnd);
    EXPECT_EQ(f.row(6), "");
    EXPECT_EQ(f.cell(6, 5).bg, 0);
  }
}

// Row 25 each time the screen is shown, with the virtual time then.
struct Row25Console : testing::CountingConsole {
  std::vector<std::pair<Clock::time_point, std::string>> shown;
  void present(const Screen& s) override {
    shown.emplace_back(clock, rowTextTrimmed(s, 25));
    CountingConsole::present(s);
  }
  bool everShown(const std::string& row) const {
    for (const auto& [when, text] : shown)
      if (text == row) return true;
    return false;
  }
};

TEST(RouteScreen, PrintAndSaveSayWhereTheRouteWentOnRow25ForAWhile) {
  const std::string speeds = "    Interstates = 55 Mph and Non-Interstates = 45 Mph";
  struct Case {
    const char* name;
    std::vector<std::string> script;  // "=text" types text; "pause": a second passes
    int legs;
    std::string said;        // the feedback line, after the four blanks
    bool byTimeout;          // gone when its time is up, else at the next key
    std::string row25After;  // from column 1, trimmed
  };
  testing::ScratchDir dir;
  const std::string printFile = (dir.path / "out.prn").string();
  const std::string paged = speeds + std::string(8, ' ') + "legs 2-13 of 13";
  const Case cases[] = {
      {"print, then time passes", {"p"}, 3, "Printed to " + printFile, true, speeds},
      {"print, then a key that acts",
       {"p", "pause", "Down"},
       13,
       "Printed to " + printFile,
       false,
       paged},
      {"save", {"o", "=trip", "Enter"}, 3, "Saved as TRIP.TLV", true, speeds},
      {"save by the mouse, then a key",
       {"click:23,20", "=trip2", "Enter", "pause", "Up"},
       3,
       "Saved as TRIP2.TLV",
       false,
       speeds},
  };
  ::setenv("TALVORIN_PRINTER", ("file:" + printFile).c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    Row25Console watch;
    f.app.tui.console = &watch;
    f.app.dir = dir.path;
    for (const std::string& k : c.script) {
      if (k.starts_with("=")) {
        typeText(watch, k.substr(1));
      } else if (k.starts_with("click:")) {
        pauseFor(watch, 10ms);
        clickAt(watch, 23, 20);
      } else if (k == "pause") {
        pauseFor(watch, 1s);
      } else {
        pressKey(watch, k);
      }
    }
    const Clock::time_point start = watch.clock;
    showChain(f, c.legs);
    EXPECT_TRUE(watch.everShown("    " + c.said));
    EXPECT_EQ(f.row(25), c.row25After);
    if (c.byTimeout)
      EXPECT_GE(watch.clock - start, kFeedbackTime);
    else
      EXPECT_LT(watch.clock - start, kFeedbackTime);
    if (c.legs == 13) {
      EXPECT_EQ(f.app.routeScreen.scrollOffset, 1);  // the key acted
    }
  }
  ::unsetenv("TALVORIN_PRINTER");
}

TEST(RouteScreen, MissingRouteSaysSoAndOnlyLeaves) {
  std::vector<FixtureTown> towns = {{"Aa", "OH", {}}, {"Bb", "IN", {}}};
  RouteFixture f;
  // Scrolling, printing, saving and the mileage calculation have nothing to work on without a
  // route. The keys are read and ignored, as the blank rows and the cost of 0 below show.
  for (const char* k : {"Down", "p", "o", "m"}) f.key(k);
  ASSERT_FALSE(showTowns(f, towns).has_value());
  EXPECT_EQ(f.row(1), rowOf({{23, "Shortest Distance Route From Aa, OH"}}));
  EXPECT_EQ(f.row(2), rowOf({{36, "To Bb, IN"}}));
  EXPECT_EQ(f.row(4).substr(4, 4), "CITY");
  EXPECT_EQ(f.row(6), rowOf({{5, kNoRouteText}}));
  for (int r = 7; r <= 21; ++r) EXPECT_EQ(f.row(r), "") << r;
  EXPECT_EQ(f.app.legList.count, 0);
  EXPECT_EQ(f.app.routeCost, 0);

  // The script was used up above, so this key is the next one read, and routeKeys resumes on the
  // same screen. It shows that the ignored keys did not block the way out.
  f.key("Space");
  std::optional<Next> next;
  runUntilIdle([&] { next = routeKeys(f.app); });
  EXPECT_EQ(next, Next::NewRoute);
}

}  // namespace
}  // namespace tv
