#include "screens/title.h"

#include <gtest/gtest.h>

#include "app/configuration.h"
#include "screens/reports.h"

namespace tv {
namespace {

struct TitleFixture : ::testing::Test {
  HeadlessConsole console;
  App app;
  void SetUp() override { app.tui.console = &console; }

  void configure(int displayCode) {
    ConfigFile c;
    c.displayCode = displayCode;
    applyConfigFile(app.settings, c);
  }
  // The title screen as loadNetwork draws it for a network of n cities.
  void load(int n) {
    app.searchMode = SearchMode::Time;
    app.searchToggled = true;
    LoadObserver o = titleScreenObserver(app);
    o.onHeader(n, 4);
    for (int i = 1; i <= n; ++i) o.onCity(n, i);
  }
  std::string row(int r) { return rowTextTrimmed(app.tui.screen, r); }
  std::pair<int, int> colours(int r, int c) {
    const Cell& cell = cellAt(app.tui.screen, r, c);
    return {cell.fg, cell.bg};
  }
};

TEST_F(TitleFixture, ColourLayoutAt40Columns) {
  configure(0);
  load(3);
  const Screen& s = app.tui.screen;
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(searchModeTitle(app), "Shortest Distance");
  EXPECT_EQ(row(2), std::string(14, ' ') + "TALVORIN PC");
  EXPECT_EQ(row(4), std::string(14, ' ') + "RELEASE 3.1e");
  EXPECT_EQ(row(5), std::string(12, ' ') + "December 22, 1992");
  EXPECT_EQ(row(19), std::string(10, ' ') + "Reading in Distances");
  EXPECT_EQ(row(20), std::string(12, ' ') + "Counting to: 3");
  EXPECT_EQ(row(21), std::string(12, ' ') + "City Number: 3");
  for (int r : {1, 3, 6, 18, 22}) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(colours(2, 15), std::make_pair(12, 1));
  EXPECT_EQ(colours(4, 15), std::make_pair(15, 1));
  EXPECT_EQ(colours(19, 11), std::make_pair(15, 1));
  EXPECT_EQ(colours(1, 1), std::make_pair(15, 1));  // cleared in the normal colours
  // The counters end their lines: the next print starts on row 22.
  EXPECT_EQ(s.row, 22);
  EXPECT_EQ(s.col, 1);
}

TEST_F(TitleFixture, HerculesLayoutStaysAt80Columns20ColumnsRight) {
  configure(2);
  load(2);
  EXPECT_EQ(app.tui.screen.width, 80);
  EXPECT_EQ(row(2), std::string(34, ' ') + "TALVORIN PC");
  EXPECT_EQ(row(4), std::string(34, ' ') + "RELEASE 3.1e");
  EXPECT_EQ(row(5), std::string(32, ' ') + "December 22, 1992");
  EXPECT_EQ(row(19), std::string(30, ' ') + "Reading in Distances");
  EXPECT_EQ(row(20), std::string(32, ' ') + "Counting to: 2");
  EXPECT_EQ(row(21), std::string(32, ' ') + "City Number: 2");
  EXPECT_EQ(colours(2, 35), std::make_pair(12, 0));  // slot 1 is black
  EXPECT_EQ(colours(4, 35), std::make_pair(15, 0));
}

TEST_F(TitleFixture, MonochromeKeepsTheTitleColourOnTheReleaseLines) {
  configure(1);
  load(1);
  // Slot 12 is 15 and slot 1 is 0 under the Monochrome column; rows 4, 5 and 19 keep
  // that colour instead of taking slot 15 (colour 1).
  EXPECT_EQ(colours(2, 15), std::make_pair(15, 0));
  EXPECT_EQ(colours(4, 15), std::make_pair(15, 0));
  EXPECT_EQ(colours(19, 11), std::make_pair(15, 0));
}

TEST_F(TitleFixture, ConsoleWithout40ColumnsIsRefusedUnlessHercules) {
  console.can40 = false;
  configure(0);
  EXPECT_THROW(load(1), FortyColumnsRefused);
  EXPECT_EQ(app.tui.screen.width, 80);

  configure(2);  // the Hercules layout never asks for 40 columns
  load(1);
  EXPECT_EQ(row(2), std::string(34, ' ') + "TALVORIN PC");
  EXPECT_EQ(row(21), std::string(32, ' ') + "City Number: 1");
}

TEST_F(TitleFixture, CountersShowTheNumberFieldAndLargeCounts) {
  configure(0);
  LoadObserver o = titleScreenObserver(app);
  o.onHeader(32767, 9);
  o.onCity(32767, -4);  // the number field is shown as read
  EXPECT_EQ(row(20), std::string(12, ' ') + "Counting to: 32767");
  EXPECT_EQ(row(21), std::string(12, ' ') + "City Number:-4");
}

}  // namespace
}  // namespace tv
