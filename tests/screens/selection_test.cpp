// The city selection screen, driven headless: paging, the highlight, the key filter,
// mouse areas, home-city mode and the starting-city box.
#include "screens/selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "config/config.h"
#include "screens/city_app.h"
#include "support/scratch_dir.h"
#include "textio/textio.h"

using namespace std::chrono_literals;

namespace tv {
namespace {

using testing::CityApp;
using testing::FixtureCity;
using testing::numberedCities;
using testing::ScratchDir;

// The list column of a row (columns 1..21), trailing blanks removed.
std::string listRow(const Screen& s, int row) {
  std::string text = rowText(s, row).substr(0, 21);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The list row drawn in the highlight colours (1 on 15), or 0.
int highlightedRow(const Screen& s) {
  for (int row = 4; row <= 25; ++row)
    if (cellAt(s, row, 1).bg == 15 && cellAt(s, row, 1).fg == 1) return row;
  return 0;
}

// Runs one selection screen until it hands back a pick or the script runs out.
struct Outcome {
  std::optional<Pick> pick;
};

Outcome runScreen(CityApp& a, bool ending) {
  Outcome r;
  try {
    r.pick = ending ? endingCityScreen(a.app) : startingCityScreen(a.app);
  } catch (const ScriptExhausted&) {
  }
  return r;
}

// A script in the HeadlessConsole notation: key names of keyCode(), "click:R,C",
// "rclick:R,C", "wheel:up", "wheel:down", or "pause" (keys and clicks on either side of a pause are
// not queued together, which keeps their order).
void script(CityApp& a, const std::vector<std::string>& steps) {
  for (const std::string& st : steps) {
    if (st == "pause") {
      pauseFor(a.console, 10ms);
    } else if (st.rfind("click:", 0) == 0 || st.rfind("rclick:", 0) == 0) {
      const bool right = st[0] == 'r';
      const size_t colon = st.find(':'), comma = st.find(',');
      const int row = std::stoi(st.substr(colon + 1, comma - colon - 1));
      const int col = std::stoi(st.substr(comma + 1));
      pauseFor(a.console, 10ms);
      if (right)
        rightClickAt(a.console, row, col);
      else
        clickAt(a.console, row, col);
      pauseFor(a.console, 10ms);
    } else if (st == "wheel:up" || st == "wheel:down") {
      wheelAt(a.console, 10, 10, st == "wheel:up" ? -1 : 1);
    } else {
      pressKey(a.console, st);
    }
  }
}

// --- paging and the highlight -------------------------------------------------

struct PagingCase {
  const char* what;
  int cities;
  std::vector<std::string> keys;
  int page;
  std::string firstRow;  // list row 4
  std::string lastRow;   // list row 25
  int highlight;         // screen row of the highlight
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, KeysMoveThePagesAndTheHighlight) {
  const PagingCase& c = GetParam();
  CityApp a(numberedCities(c.cities));
  script(a, c.keys);
  Outcome r = runScreen(a, false);
  ASSERT_FALSE(r.pick) << "no key here picks a city";
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(a.app.selection.currentPage, c.page);
  EXPECT_EQ(listRow(s, 4), c.firstRow);
  EXPECT_EQ(listRow(s, 25), c.lastRow);
  EXPECT_EQ(highlightedRow(s), c.highlight);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionScreen, Paging,
    ::testing::Values(
        PagingCase{"first_page", 23, {}, 1, "City 01, ST", "City 22, ST", 4},
        // 23 cities: page 2 holds only position 23, and the highlight cannot leave it.
        PagingCase{"page2_of_23", 23, {"PgDn"}, 2, "City 23, ST", "", 4},
        PagingCase{"page2_of_23_Down", 23, {"PgDn", "Down"}, 2, "City 23, ST", "", 4},
        PagingCase{"page2_of_23_Up", 23, {"PgDn", "Up"}, 2, "City 23, ST", "", 4},
        PagingCase{"PgDn_on_last_page", 23, {"PgDn", "PgDn"}, 1, "City 01, ST", "City 22, ST", 4},
        PagingCase{"PgUp_on_first_page", 23, {"PgUp"}, 2, "City 23, ST", "", 4},
        PagingCase{"22_cities_PgDn", 22, {"Down", "PgDn"}, 1, "City 01, ST", "City 22, ST", 4},
        PagingCase{"22_cities_PgUp", 22, {"PgUp"}, 1, "City 01, ST", "City 22, ST", 4},
        PagingCase{"Up_wraps_to_bottom", 22, {"Up"}, 1, "City 01, ST", "City 22, ST", 25},
        PagingCase{"Down_wraps_to_top", 22, {"Up", "Down"}, 1, "City 01, ST", "City 22, ST", 4},
        PagingCase{"Down_twice", 22, {"Down", "Down"}, 1, "City 01, ST", "City 22, ST", 6},
        // The mouse wheel is Up and Down.
        PagingCase{"wheel_down_twice",
                   22,
                   {"wheel:down", "wheel:down"},
                   1,
                   "City 01, ST",
                   "City 22, ST",
                   6},
        PagingCase{"wheel_up_wraps", 22, {"wheel:up"}, 1, "City 01, ST", "City 22, ST", 25},
        PagingCase{"End", 70, {"End"}, 4, "City 67, ST", "", 4},
        PagingCase{"End_then_Home", 70, {"End", "Home"}, 1, "City 01, ST", "City 22, ST", 4},
        // Letters are upper-cased, keypad digits work as the extended keys.
        PagingCase{"n_N_3", 70, {"n", "N", "3"}, 4, "City 67, ST", "", 4},
        PagingCase{"p_9", 70, {"p", "9"}, 3, "City 45, ST", "City 66, ST", 4},
        PagingCase{"keypad_1_2_8", 70, {"1", "2", "2", "8"}, 4, "City 67, ST", "", 5},
        PagingCase{"7_is_not_Home", 70, {"PgDn", "7", "Esc"}, 2, "City 23, ST", "City 44, ST", 4},
        // Right of the entry text a click on rows 19..21 reaches the page buttons.
        PagingCase{"page_buttons",
                   70,
                   {"click:20,49", "click:21,60", "click:19,62"},
                   2,
                   "City 23, ST",
                   "City 44, ST",
                   4},
        PagingCase{"unknown_keys_keep_the_page",
                   70,
                   {"PgDn", "Down", "F1", "X", "Esc"},
                   2,
                   "City 23, ST",
                   "City 44, ST",
                   5}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST(SelectionScreen, EndingScreenKeepsThePageOfTheStartingCity) {
  CityApp a(numberedCities(70));
  script(a, {"PgDn", "PgDn", "Down", "Enter"});
  Outcome first = runScreen(a, false);
  ASSERT_TRUE(first.pick);
  EXPECT_EQ(first.pick->kind, Pick::City);
  EXPECT_EQ(first.pick->city, 46);
  EXPECT_EQ(a.app.selection.citiesChosen, 1);

  a.app.route.start = first.pick->city;
  script(a, {"Enter"});
  Outcome second = runScreen(a, true);
  ASSERT_TRUE(second.pick);
  EXPECT_EQ(second.pick->city, 45);  // page 3, top row highlighted
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(listRow(s, 4), "City 45, ST");
  EXPECT_NE(rowText(s, 6).find("Select Ending city"), std::string::npos);

  // A new starting-city screen starts from page 1 again.
  script(a, {"Enter"});
  Outcome third = runScreen(a, false);
  ASSERT_TRUE(third.pick);
  EXPECT_EQ(third.pick->city, 1);
}

TEST(SelectionScreen, FirstScreenOfTheRunMayBeTheEndingScreen) {
  CityApp a(numberedCities(30));
  a.app.settings.homeCity = 2;
  a.app.settings.homeCityInForce = true;
  a.app.route.start = 2;
  a.app.selection.citiesChosen = 1;
  setWidth(a.app.tui.screen, 40);
  script(a, {"PgDn"});
  runScreen(a, true);
  EXPECT_EQ(a.app.tui.screen.width, 80);
  EXPECT_EQ(a.app.selection.pageCount, 2);
  EXPECT_EQ(listRow(a.app.tui.screen, 4), "City 23, ST");
}

// --- the page layout -------------------------------------------------------------

TEST(SelectionScreen, DrawsFramesTitlesAndTheSearchModeTitle) {
  CityApp a(numberedCities(3));
  runScreen(a, false);
  const Screen& s = a.app.tui.screen;
  auto at = [&](int row, int col, int len) { return rowText(s, row).substr(col - 1, len); };
  EXPECT_EQ(at(1, 60, 17), "Shortest Distance");
  EXPECT_EQ(at(5, 43, 22), "\xC9" + std::string(20, '\xCD') + "\xBB");
  EXPECT_EQ(at(6, 43, 24),
            "\xBAS"
            "elect Starting city\xBA\xB2\xB2");
  EXPECT_EQ(at(8, 45, 22), std::string(22, '\xB2'));
  EXPECT_EQ(at(16, 58, 12), "\xBA Re-Run \xBA\xB2\xB2");
  EXPECT_EQ(at(18, 60, 10), std::string(10, '\xB2'));
  EXPECT_EQ(at(19, 49, 29),
            "\xC9" + std::string(11, '\xCD') + "\xCB" + std::string(15, '\xCD') + "\xBB");
  EXPECT_EQ(at(20, 49, 31), "\xBA NEXT PAGE \xBA PREVIOUS PAGE \xBA\xB2\xB2");
  EXPECT_EQ(at(21, 49, 29),
            "\xC8" + std::string(11, '\xCD') + "\xCA" + std::string(15, '\xCD') + "\xBC");
  EXPECT_EQ(at(22, 51, 29), std::string(29, '\xB2'));
  // Colours: the access letters in red on white, the shadow black on blue.
  EXPECT_EQ(cellAt(s, 16, 60).fg, 4);
  EXPECT_EQ(cellAt(s, 16, 61).fg, 0);
  EXPECT_EQ(cellAt(s, 20, 51).fg, 4);
  EXPECT_EQ(cellAt(s, 6, 51).fg, 0);  // "Starting"
  EXPECT_EQ(cellAt(s, 8, 45).bg, 1);
  EXPECT_EQ(listRow(s, 6), "City 03, ST");
  EXPECT_EQ(cellAt(s, 6, 1).fg, 15);
  EXPECT_EQ(cellAt(s, 6, 1).bg, 1);
}

TEST(SelectionScreen, MonochromeListColours) {
  CityApp a(numberedCities(3));
  a.app.settings.displayCode = 1;
  runScreen(a, false);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(cellAt(s, 4, 1).fg, 1);
  EXPECT_EQ(cellAt(s, 4, 1).bg, 7);
  EXPECT_EQ(cellAt(s, 5, 1).fg, 7);
  EXPECT_EQ(cellAt(s, 5, 1).bg, 1);
}

TEST(SelectionScreen, StateOrderAndLongEntriesCutAt21Columns) {
  CityApp a({{"Abcdefghijklmnopqrstuvwxyz", "NY"}, {"Short", "NY"}}, 'S');
  script(a, {"click:4,22", "click:5,9"});
  Outcome r = runScreen(a, false);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(rowText(s, 4).substr(0, 22), "NY, Abcdefghijklmnopq ");
  ASSERT_TRUE(r.pick);  // the click right of the cut text did not pick city 1
  EXPECT_EQ(r.pick->city, 2);
}

TEST(SelectionScreen, StartingCityBoxPutsTheHomeCityBack) {
  struct Case {
    const char* what;
    bool homeInForce;
    int start, end;
    std::string shown;
    int startAfter, endAfter;
    bool mono;
  };
  const Case cases[] = {
      {"no home city", false, 3, 5, "Starting City is City 03, ST", 3, 5, false},
      {"home city is start", true, 5, 7, "Starting City is City 05, ST", 5, 7, false},
      {"left exchanged by a search", true, 7, 5, "Starting City is City 05, ST", 5, 7, false},
      // The home city was set (or changed) after a Time search left start and end
      // exchanged: neither of them is the home city, which must still be the start.
      {"home city set after an exchanged search", true, 7, 3, "Starting City is City 05, ST", 5, 7,
       false},
      {"monochrome", false, 3, 5, "Starting City is City 03, ST", 3, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CityApp a(numberedCities(10));
    a.app.settings.homeCity = 5;
    a.app.settings.homeCityInForce = c.homeInForce;
    a.app.route.start = static_cast<int16_t>(c.start);
    a.app.route.end = static_cast<int16_t>(c.end);
    a.app.selection.citiesChosen = 1;
    a.app.settings.displayCode = c.mono ? 1 : 0;
    runScreen(a, true);
    const Screen& s = a.app.tui.screen;
    EXPECT_EQ(rowText(s, 9).substr(34, 43), "\xC9" + std::string(41, '\xCD') + "\xBB");
    EXPECT_EQ(rowText(s, 10).substr(35, c.shown.size()), c.shown);
    EXPECT_EQ(rowText(s, 14).substr(36, 43), std::string(43, '\xB2'));
    // Frame and name brown on grey, shadow black on blue; monochrome all red on white.
    EXPECT_EQ(cellAt(s, 10, 36).fg, c.mono ? 4 : 6);
    EXPECT_EQ(cellAt(s, 10, 36).bg, c.mono ? 15 : 8);
    EXPECT_EQ(cellAt(s, 9, 35).fg, c.mono ? 4 : 6);
    EXPECT_EQ(cellAt(s, 14, 40).fg, c.mono ? 4 : 0);
    EXPECT_EQ(cellAt(s, 14, 40).bg, c.mono ? 15 : 1);
    EXPECT_EQ(a.app.route.start, c.startAfter);
    EXPECT_EQ(a.app.route.end, c.endAfter);
  }
}

// --- picking, re-run and the empty list -----------------------------------------

struct PickCase {
  const char* what;
  int routeEnd;  // 0: no route yet
  std::vector<std::string> keys;
  std::optional<Pick::Kind> kind;
  int city;
};

class Picking : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picking, EnterClicksAndReRun) {
  const PickCase& c = GetParam();
  CityApp a(numberedCities(30));
  a.app.route.start = 1;
  a.app.route.end = static_cast<int16_t>(c.routeEnd);
  script(a, c.keys);
  Outcome r = runScreen(a, false);
  ASSERT_EQ(r.pick.has_value(), c.kind.has_value());
  if (!r.pick) return;
  EXPECT_EQ(r.pick->kind, *c.kind);
  if (*c.kind == Pick::City) {
    EXPECT_EQ(r.pick->city, c.city);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SelectionScreen, Picking,
    ::testing::Values(
        PickCase{"Enter", 0, {"Down", "Enter"}, Pick::City, 2},
        PickCase{"click_on_the_text", 0, {"click:6,1"}, Pick::City, 3},
        PickCase{"click_on_the_last_letter", 0, {"click:6,11"}, Pick::City, 3},
        PickCase{"click_right_of_the_text", 0, {"click:6,12", "pause", "Enter"}, Pick::City, 1},
        PickCase{"click_on_the_second_page", 0, {"PgDn", "pause", "click:5,3"}, Pick::City, 24},
        PickCase{"click_below_a_short_page",
                 0,
                 {"PgDn", "pause", "click:20,3", "pause", "Enter"},
                 Pick::City,
                 23},
        PickCase{"r_without_a_route", 0, {"r", "click:16,60", "pause", "Enter"}, Pick::City, 1},
        PickCase{"r_re_runs", 9, {"r"}, Pick::ReRun, 0},
        PickCase{"Re_Run_button", 9, {"click:15,58"}, Pick::ReRun, 0},
        PickCase{"Re_Run_button_edge", 9, {"click:17,67"}, Pick::ReRun, 0},
        PickCase{"beside_the_Re_Run_button", 9, {"click:16,68", "pause", "Enter"}, Pick::City, 1},
        PickCase{"zero_restarts_the_route", 0, {"0"}, Pick::NewRoute, 0},
        PickCase{"zero_for_none_area", 0, {"click:2,35"}, Pick::NewRoute, 0},
        PickCase{"right_button_opens_help_only",
                 0,
                 {"rclick:6,1", "pause", "Esc", "Enter"},
                 Pick::City,
                 1},
        PickCase{"nothing_picked", 0, {"Down", "click:3,5"}, std::nullopt, 0}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST(SelectionScreen, EmptyListShowsANoticeAndIgnoresPicks) {
  CityApp a({{"Gone", "ST", true}});
  script(a, {"Enter", "click:4,2", "PgDn", "End", "Up", "Down", "Home", "PgUp", "Enter"});
  Outcome r = runScreen(a, false);
  EXPECT_FALSE(r.pick);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(listRow(s, 4), "No cities to list");
  EXPECT_EQ(listRow(s, 5), "");
  EXPECT_EQ(highlightedRow(s), 0);
}

// --- home-city mode and the key filter (with the real menu bar) -------------------

struct MenuApp : CityApp {
  explicit MenuApp(int cities) : CityApp(numberedCities(cities)) { buildMenuBar(app, 0); }
};

TEST(HomeCityMode, PickedCityBecomesTheHomeCity) {
  MenuApp a(30);
  script(a, {"S"});  // the menu shortcut: Set Home (starting) City
  Outcome r = runScreen(a, false);
  ASSERT_FALSE(r.pick);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(rowTextTrimmed(s, 2), "Select the default starting city (0 for none)");
  EXPECT_NE(rowText(s, 6).find("Select Default city"), std::string::npos);
  EXPECT_TRUE(a.app.selection.homeCityMode);

  script(a, {"Down", "Enter", "n"});  // not kept for later runs
  r = runScreen(a, true);
  ASSERT_TRUE(r.pick);
  EXPECT_EQ(r.pick->kind, Pick::NewRoute);
  EXPECT_TRUE(a.app.settings.homeCityInForce);
  EXPECT_EQ(a.app.settings.homeCity, 2);
  EXPECT_FALSE(a.app.selection.homeCityMode);
  EXPECT_EQ(a.app.selection.citiesChosen, 0);

  // The route flow then asks only for the ending city.
  a.app.route.start = a.app.settings.homeCity;
  a.app.selection.citiesChosen = 1;
  runScreen(a, true);
  EXPECT_EQ(rowText(s, 10).substr(35, 28), "Starting City is City 02, ST");
}

TEST(HomeCityMode, ZeroLeavesWithoutAHomeCity) {
  for (const char* zero : {"0", "click:2,44"}) {
    SCOPED_TRACE(zero);
    MenuApp a(30);
    a.app.settings.homeCity = 4;
    a.app.settings.homeCityInForce = true;
    script(a, {"S", "pause", zero});
    Outcome r = runScreen(a, false);
    ASSERT_TRUE(r.pick);
    EXPECT_EQ(r.pick->kind, Pick::NewRoute);
    EXPECT_FALSE(a.app.settings.homeCityInForce);
    EXPECT_FALSE(a.app.selection.homeCityMode);
  }
}

// The home city file as parseHomeCity reads it back for the network TALVORIN.
HomeCity keptHomeCity(const ScratchDir& dir) {
  std::string bytes;
  if (!readFileBytes(dir.path / kHomeCityFile, bytes)) return HomeCity{-1, false};
  return parseHomeCity(bytes, "TALVORIN");
}

// Remembers row 2 each time the screen is shown (a question waiting for its answer).
struct Row2Console : HeadlessConsole {
  std::vector<std::string> shown;
  void present(const Screen& s) override {
    shown.push_back(rowTextTrimmed(s, 2));
    HeadlessConsole::present(s);
  }
  bool everShown(const std::string& row) const {
    return std::find(shown.begin(), shown.end(), row) != shown.end();
  }
};

TEST(HomeCityMode, ThePickedHomeCityIsKeptForLaterRunsOnlyAfterYes) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    bool kept;
    int beeps;
  };
  const Case cases[] = {
      {"y", {"y"}, true, 0},
      {"Y", {"Y"}, true, 0},
      {"n", {"n"}, false, 0},
      {"Esc", {"Esc"}, false, 0},
      {"other keys ring", {"x", "Enter", "Y"}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuApp a(30);
    ScratchDir dir;
    a.app.dir = dir.path;
    a.app.settings.dataFileName = "TALVORIN";
    std::vector<std::string> steps = {"S", "pause", "Down", "Enter", "pause"};
    steps.insert(steps.end(), c.answer.begin(), c.answer.end());
    script(a, steps);
    Row2Console watch;
    watch.script = std::move(a.console.script);
    a.app.tui.console = &watch;
    const Outcome r = runScreen(a, false);
    EXPECT_TRUE(watch.everShown("Keep City 02, ST as the home city for later runs (Y/N)?"));
    ASSERT_TRUE(r.pick);
    EXPECT_EQ(r.pick->kind, Pick::NewRoute);
    EXPECT_EQ(a.app.settings.homeCity, 2);  // in force for this run either way
    EXPECT_TRUE(a.app.settings.homeCityInForce);
    const HomeCity kept = keptHomeCity(dir);
    EXPECT_EQ(kept.inForce, c.kept);
    if (c.kept) {
      EXPECT_EQ(kept.city, 2);
      EXPECT_EQ(dir.read(kHomeCityFile), " 1 \r\nTALVORIN\r\n 2 \r\n");
    } else {
      EXPECT_EQ(kept.city, -1) << "no file written";
    }
    int beeps = 0;
    for (const std::string& e : watch.log) beeps += e == "beep";
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST(HomeCityMode, AHomeCityFileThatCannotBeWrittenIsSaidUntilAKey) {
  MenuApp a(30);
  ScratchDir dir;
  a.app.dir = dir.path / "gone";  // no such folder
  a.app.settings.dataFileName = "TALVORIN";
  script(a, {"S", "pause", "Enter", "y", "pause", "x"});
  Row2Console watch;
  watch.script = std::move(a.console.script);
  a.app.tui.console = &watch;
  const Outcome r = runScreen(a, false);
  ASSERT_TRUE(r.pick);
  EXPECT_EQ(r.pick->kind, Pick::NewRoute);
  EXPECT_TRUE(a.app.settings.homeCityInForce);  // still the home city of this run
  const auto said =
      std::find_if(watch.shown.begin(), watch.shown.end(), [](const std::string& row) {
        return row.starts_with("Not kept for later runs: ") && row.ends_with(" Press any key.");
      });
  EXPECT_NE(said, watch.shown.end());
  EXPECT_EQ(std::count(watch.log.begin(), watch.log.end(), "beep"), 1);
}

TEST(HomeCityMode, ZeroAsksToRemoveAKeptHomeCity) {
  struct Case {
    const char* name;
    const char* file;  // DEFCIT.DAT before, nullptr: none
    std::vector<std::string> keys;
    const char* question;  // row 2 while it waits; nullptr: no question
    bool removed;
  };
  const Case cases[] = {
      {"Y removes it",
       " 1 \r\nTALVORIN\r\n 4 \r\n",
       {"0", "Y"},
       "Remove City 04, ST as the home city for later runs (Y/N)?",
       true},
      {"N keeps it",
       " 1 \r\nTALVORIN\r\n 4 \r\n",
       {"0", "n"},
       "Remove City 04, ST as the home city for later runs (Y/N)?",
       false},
      {"by the mouse",
       " 1 \r\nTALVORIN\r\n 4 \r\n",
       {"S", "pause", "click:2,40", "pause", "y"},
       "Remove City 04, ST as the home city for later runs (Y/N)?",
       true},
      {"no file: no question", nullptr, {"0"}, nullptr, false},
      {"another network's: no question", " 1 \r\nOTHER\r\n 4 \r\n", {"0"}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuApp a(30);
    ScratchDir dir;
    a.app.dir = dir.path;
    a.app.settings.dataFileName = "TALVORIN";
    a.app.settings.homeCity = 4;
    a.app.settings.homeCityInForce = true;
    if (c.file) dir.write(kHomeCityFile, c.file);
    std::vector<std::string> keys = c.keys;
    if (c.question) keys.insert(keys.end() - 1, "pause");  // the question is shown first
    script(a, keys);
    Row2Console watch;
    watch.script = std::move(a.console.script);
    a.app.tui.console = &watch;
    const Outcome r = runScreen(a, false);
    if (c.question) {
      EXPECT_TRUE(watch.everShown(c.question));
    } else {
      for (const std::string& row : watch.shown)
        EXPECT_EQ(row.find("for later runs"), std::string::npos) << row;
    }
    ASSERT_TRUE(r.pick);
    EXPECT_EQ(r.pick->kind, Pick::NewRoute);
    EXPECT_FALSE(a.app.settings.homeCityInForce);
    if (c.removed) {
      EXPECT_FALSE(keptHomeCity(dir).inForce);
      EXPECT_EQ(dir.read(kHomeCityFile), " 0 \r\nTALVORIN\r\n 0 \r\n");
    } else if (c.file) {
      EXPECT_EQ(dir.read(kHomeCityFile), c.file);
    }
  }
}

TEST(HomeCityMode, EscLeavesWithTheHomeCityAsItWas) {
  for (bool inForce : {false, true}) {
    SCOPED_TRACE(inForce);
    MenuApp a(30);
    a.app.settings.homeCity = 4;
    a.app.settings.homeCityInForce = inForce;
    script(a, {"S", "pause", "Down", "Esc"});
    Outcome r = runScreen(a, false);
    ASSERT_TRUE(r.pick);
    EXPECT_EQ(r.pick->kind, Pick::NewRoute);
    EXPECT_EQ(a.app.settings.homeCityInForce, inForce);
    EXPECT_EQ(a.app.settings.homeCity, 4);
    EXPECT_FALSE(a.app.selection.homeCityMode);
  }
}

// --- the find line -------------------------------------------------------------------

// Abilene, then Town 02 .. Town 24, then four the find rules tell apart; page 2 starts
// at position 23.
std::vector<FixtureCity> findCities() {
  std::vector<FixtureCity> out = {{"Abilene", "TX"}};
  for (int i = 2; i <= 24; ++i)
    out.push_back({std::string("Town ") + (i < 10 ? "0" : "") + std::to_string(i), "OH"});
  for (const FixtureCity& c : std::vector<FixtureCity>{
           {"Eastwasher", "OR"}, {"San Diego", "CA"}, {"San Francisco", "CA"}, {"Seattle", "WA"}})
    out.push_back(c);
  return out;
}

struct FindCase {
  const char* what;
  char order;
  std::vector<std::string> keys;  // key names; "=text" types text, "#bytes" sends bytes
  int page;
  int highlight;      // screen row of the highlight
  std::string row24;  // trimmed screen rows 24 and 25 (the find line while it is open)
  std::string row25;
};

class FindLine : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLine, MovesTheHighlightAndThePage) {
  const FindCase& c = GetParam();
  CityApp a(findCities(), c.order);
  for (const std::string& k : c.keys) {
    if (k[0] == '=')
      typeText(a.console, k.substr(1));
    else if (k[0] == '#')
      sendBytes(a.console, k.substr(1));
    else
      pressKey(a.console, k);
  }
  Outcome r = runScreen(a, false);
  ASSERT_FALSE(r.pick);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(a.app.selection.currentPage, c.page);
  EXPECT_EQ(highlightedRow(s), c.highlight);
  EXPECT_EQ(rowTextTrimmed(s, 24), c.row24);
  EXPECT_EQ(rowTextTrimmed(s, 25), c.row25);
  EXPECT_TRUE(a.console.log.empty());  // no help window, no bell
}

INSTANTIATE_TEST_SUITE_P(
    SelectionScreen, FindLine,
    ::testing::Values(
        FindCase{"opens_over_the_last_row", 'C', {"/"}, 1, 4, "Town 21, OH", "Find:"},
        FindCase{"prefix_pages_down", 'C', {"/", "=s"}, 2, 7, "", "Find: s"},
        FindCase{"each_character_moves_on", 'C', {"/", "=Se"}, 2, 9, "", "Find: Se"},
        FindCase{"contains_when_no_prefix", 'C', {"/", "=wash"}, 2, 6, "", "Find: wash"},
        FindCase{"not_found_keeps_the_highlight",
                 'C',
                 {"/", "=sa", "=x"},
                 2,
                 7,
                 "",
                 "Find: sax  not found"},
        FindCase{"backspace_edits",
                 'C',
                 {"/", "=san f", "Backspace", "Backspace"},
                 2,
                 7,
                 "",
                 "Find: san"},
        FindCase{"backspace_to_nothing_goes_back",
                 'C',
                 {"Down", "/", "=s", "Backspace"},
                 1,
                 5,
                 "Town 21, OH",
                 "Find:"},
        // On the last row the line moves up one, so that the highlight shows.
        FindCase{"line_moves_off_the_highlight",
                 'C',
                 {"/", "=town 22"},
                 1,
                 25,
                 "Find: town 22",
                 "Town 22, OH"},
        FindCase{"enter_keeps_the_highlight", 'C', {"/", "=sea", "Enter"}, 2, 9, "", ""},
        // A byte that is not UTF-8 is one character of the text, as é is.
        FindCase{"bytes_not_utf8_are_characters",
                 'C',
                 {"/", "#\xe9\xc3\xa9", "Backspace", "Backspace", "=sea"},
                 2,
                 9,
                 "",
                 "Find: sea"},
        FindCase{"esc_puts_it_back",
                 'C',
                 {"Down", "/", "=sea", "Esc"},
                 1,
                 5,
                 "Town 21, OH",
                 "Town 22, OH"},
        FindCase{"esc_after_the_line_moved",
                 'C',
                 {"/", "=town 22", "Esc"},
                 1,
                 4,
                 "Town 21, OH",
                 "Town 22, OH"},
        // State order: the entries read "ST, Name".
        FindCase{"state_order_contains", 'S', {"/", "=seattle"}, 2, 9, "", "Find: seattle"},
        FindCase{"state_order_prefix", 'S', {"/", "=wa, s"}, 2, 9, "", "Find: wa, s"},
        FindCase{"state_order_state_first", 'S', {"/", "=ca"}, 2, 7, "", "Find: ca"}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST(FindLineTest, EnterThenEnterPicksTheFoundCity) {
  CityApp a(findCities());
  for (const char* k : {"/", "s", "e", "Enter", "Enter"}) pressKey(a.console, k);
  Outcome r = runScreen(a, false);
  ASSERT_TRUE(r.pick);
  EXPECT_EQ(r.pick->kind, Pick::City);
  EXPECT_EQ(r.pick->city, 28);
}

TEST(KeyFilter, MenuShortcutsMatchCapitalsOnly) {
  // Lower-case s is not the Set Home shortcut: it is a key the screen does not know,
  // which opens the help window (closed again with Esc) and leaves the page as it was.
  MenuApp small(30);
  script(small, {"Down", "s", "Esc"});
  runScreen(small, false);
  EXPECT_FALSE(small.app.selection.homeCityMode);
  EXPECT_EQ(rowTextTrimmed(small.app.tui.screen, 2), "");
  EXPECT_EQ(highlightedRow(small.app.tui.screen), 5);

  MenuApp capital(30);
  script(capital, {"Down", "S"});
  runScreen(capital, false);
  EXPECT_TRUE(capital.app.selection.homeCityMode);
  EXPECT_EQ(highlightedRow(capital.app.tui.screen), 4);  // the page was redrawn
}

TEST(KeyFilter, CapitalRIsReRunLastRoute) {
  MenuApp before(30);
  script(before, {"R", "Enter"});
  Outcome r = runScreen(before, false);
  ASSERT_TRUE(r.pick);
  EXPECT_EQ(r.pick->kind, Pick::City);  // no route yet: R did nothing

  MenuApp after(30);
  after.app.route.start = 1;
  after.app.route.end = 9;
  script(after, {"R"});
  r = runScreen(after, false);
  ASSERT_TRUE(r.pick);
  EXPECT_EQ(r.pick->kind, Pick::ReRun);
}

}  // namespace
}  // namespace tv
