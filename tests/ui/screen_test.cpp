// The screen model: positioned printing, wrapping, scrolling, colours and the 40-column
// mode.
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// The pending wrap can't be read from row and col: they stay at 2 and 80 after "b", just as
// locate(s, 2, 80) would leave them. Only the next character, "c", makes the move to row 3.
TEST(ScreenTest, PrintAdvancesAndWrapsAtTheLastColumn) {
  Screen s;
  locate(s, 2, 79);
  printText(s, "ab");
  EXPECT_EQ(s.row, 2);  // the wrap waits for the next character
  EXPECT_EQ(s.col, 80);
  printText(s, "c");
  EXPECT_EQ(rowTextTrimmed(s, 2), std::string(78, ' ') + "ab");
  EXPECT_EQ(rowTextTrimmed(s, 3), "c");
  EXPECT_EQ(s.row, 3);
  EXPECT_EQ(s.col, 2);
}

// The 80 characters leave a wrap pending, and the line end uses it up. If both took effect, "next"
// would land on row 3.
TEST(ScreenTest, AFullRowFollowedByALineEndMovesDownOnce) {
  Screen s;
  printLine(s, std::string(80, 'x'));
  printLine(s, "next");
  EXPECT_EQ(rowTextTrimmed(s, 2), "next");
}

TEST(ScreenTest, LineEndOnRow24ScrollsRows1To24AndKeepsRow25) {
  Screen s;
  for (int r = 1; r <= 25; ++r) {
    locate(s, r, 1);
    printText(s, "row" + std::to_string(r));
  }
  // Set after the rows are printed, so the blank row that scrolls in can be told from the old
  // cells by its colours.
  setColor(s, 14, 1);
  locate(s, 24, 10);
  newLine(s);
  EXPECT_EQ(rowTextTrimmed(s, 1), "row2");
  EXPECT_EQ(rowTextTrimmed(s, 23), "row24");
  EXPECT_EQ(rowTextTrimmed(s, 24), "");
  EXPECT_EQ(rowTextTrimmed(s, 25), "row25");
  EXPECT_EQ(s.row, 24);
  EXPECT_EQ(s.col, 1);
  // The row that scrolls in is blank in the current colours.
  EXPECT_EQ(cellAt(s, 24, 1), (Cell{' ', 14, 1}));
}

// "a" fills the last cell without scrolling. "b" then scrolls rows 1 to 24 and starts row 24,
// while row 25 keeps the "a".
TEST(ScreenTest, WrapOffRow25ScrollsAndContinuesOnRow24) {
  Screen s;
  locate(s, 25, 80);
  printText(s, "ab");
  EXPECT_EQ(rowTextTrimmed(s, 23), "");
  EXPECT_EQ(rowTextTrimmed(s, 24), "b");
  EXPECT_EQ(cellAt(s, 25, 80).ch, 'a');
}

TEST(ScreenTest, CellsTakeTheCurrentColours) {
  Screen s;
  setColor(s, 15, 1, 0);
  printText(s, "A");
  setColor(s, 0, 7);
  printText(s, "B");
  EXPECT_EQ(cellAt(s, 1, 1), (Cell{'A', 15, 1}));
  EXPECT_EQ(cellAt(s, 1, 2), (Cell{'B', 0, 7}));
  setColor(s, 12, 4);
  clearScreen(s);
  EXPECT_EQ(cellAt(s, 25, 80), (Cell{' ', 12, 4}));
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.col, 1);
}

// 31 is 16 + 15 and keeps 15, 17 keeps 1, and 16 has no low bits, so it becomes 0.
TEST(ScreenTest, ColoursOutsideTheRangeKeepTheirLowFourBits) {
  Screen s;
  setColor(s, 31, 17, 16);
  EXPECT_EQ(s.fg, 15);
  EXPECT_EQ(s.bg, 1);
  EXPECT_EQ(s.border, 0);
}

TEST(ScreenTest, FortyColumnModeWrapsAtColumn40AndClears) {
  Screen s;
  printText(s, "old");
  setWidth(s, 40);
  EXPECT_EQ(rowTextTrimmed(s, 1), "");
  EXPECT_EQ(rowText(s, 1).size(), 40u);
  locate(s, 1, 39);
  printText(s, "xyz");
  EXPECT_EQ(rowTextTrimmed(s, 1), std::string(38, ' ') + "xy");
  EXPECT_EQ(rowTextTrimmed(s, 2), "z");
  locate(s, 5, 60);  // clamped to the last column of the mode
  EXPECT_EQ(s.col, 40);
  setWidth(s, 80);
  EXPECT_EQ(rowText(s, 1).size(), 80u);
}

TEST(ScreenTest, PositionsOutsideTheScreenAreSafe) {
  Screen s;
  locate(s, 0, 0);
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.col, 1);
  locate(s, 99, 99);
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.col, 80);
  // Writes off the screen are dropped, not clamped as locate does. The loop at the end would find
  // an "x" moved to a valid row.
  putCell(s, 0, 5, 'x');
  putCell(s, 26, 5, 'x');
  putCell(s, 5, 81, 'x');
  EXPECT_EQ(cellAt(s, 30, 1).ch, ' ');
  EXPECT_EQ(rowText(s, 0), "");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowTextTrimmed(s, r), "") << r;
}

TEST(ScreenTest, PutCellDoesNotMoveThePrintPosition) {
  Screen s;
  locate(s, 4, 4);
  setColor(s, 0, 7);
  putCell(s, 10, 20, 205);
  EXPECT_EQ(cellAt(s, 10, 20), (Cell{205, 0, 7}));
  EXPECT_EQ(s.row, 4);
  EXPECT_EQ(s.col, 4);
}

TEST(ScreenTest, EveryChangeBumpsTheVersion) {
  Screen s;
  uint64_t v = s.version;
  // Stores the new version on each call, so every check covers just the step before it.
  auto changed = [&] {
    bool c = s.version != v;
    v = s.version;
    return c;
  };
  printText(s, "a");
  EXPECT_TRUE(changed());
  putCell(s, 3, 3, 'b');
  EXPECT_TRUE(changed());
  // On row 1 this scrolls nothing, so moving the print position alone must count as a change.
  newLine(s);
  EXPECT_TRUE(changed());
  clearScreen(s);
  EXPECT_TRUE(changed());
  setColor(s, 1, 2, 3);  // a new border colour is visible
  EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace tv
