// Where the screen sits on terminals of other sizes: centred on larger ones, one row
// left out on 24 rows, and terminal cells mapped back to screen cells.
#include "ui/viewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// A screen with a mark on every row except those listed.
Screen markedExcept(const std::vector<int>& blankRows) {
  Screen s;
  clearScreen(s);
  for (int r = 1; r <= kRows; ++r) {
    bool blank = false;
    for (int b : blankRows) blank |= b == r;
    if (!blank) putCell(s, r, 40, 'x');
  }
  s.lastRow = 0;
  return s;
}

TEST(Viewport, LayoutBySizeAndScreen) {
  struct Case {
    const char* name;
    Screen screen;
    int lines, cols;
    Viewport want;
  };
  Screen cursorOn25 = markedExcept({});
  locate(cursorOn25, 25, 10);
  cursorOn25.cursorVisible = true;
  Screen cursorOn10 = cursorOn25;
  locate(cursorOn10, 10, 1);
  Screen cursorOnTheBlankRow = markedExcept({3});
  locate(cursorOnTheBlankRow, 3, 1);
  cursorOnTheBlankRow.cursorVisible = true;
  Screen last25 = markedExcept({});
  last25.lastRow = 25;
  Screen twoColours = markedExcept({3, 7});
  setColor(twoColours, 7, 1);
  putCell(twoColours, 3, 80, ' ');  // row 3 is blank but not of one colour
  Screen spare = markedExcept({});
  spare.spareRow = 3;
  Screen spareKept = spare;
  locate(spareKept, 3, 1);
  spareKept.cursorVisible = true;
  Screen spareAndBlank = markedExcept({12});
  spareAndBlank.spareRow = 3;
  Screen braille = markedExcept({3, 9});
  putBraille(braille, 3, 5, 0x41);
  const Case cases[] = {
      {"80x25", markedExcept({3}), 25, 80, {25, 80, true, 0, 0, 0}},
      {"120x40 centred", markedExcept({3}), 40, 120, {40, 120, true, 7, 20, 0}},
      {"81x26 rounds down", markedExcept({}), 26, 81, {26, 81, true, 0, 0, 0}},
      {"80x23 too small", markedExcept({3}), 23, 80, {23, 80, false, 0, 0, 0}},
      {"79x25 too small", markedExcept({3}), 25, 79, {25, 79, false, 0, 0, 0}},
      {"80x24 leaves out the topmost blank row",
       markedExcept({3, 11}),
       24,
       80,
       {24, 80, true, 0, 0, 3}},
      {"100x24 centred too", markedExcept({11}), 24, 100, {24, 100, true, 0, 10, 11}},
      {"no blank row: 1 to 24", markedExcept({}), 24, 80, {24, 80, true, 0, 0, 0}},
      {"the cursor on 25: 2 to 25", cursorOn25, 24, 80, {24, 80, true, -1, 0, 0}},
      {"the cursor above: 1 to 24", cursorOn10, 24, 80, {24, 80, true, 0, 0, 0}},
      {"the cursor's blank row stays", cursorOnTheBlankRow, 24, 80, {24, 80, true, 0, 0, 0}},
      {"the row written last on 25", last25, 24, 80, {24, 80, true, -1, 0, 0}},
      {"two colours are not blank", twoColours, 24, 80, {24, 80, true, 0, 0, 7}},
      {"no blank row: the spare row", spare, 24, 80, {24, 80, true, 0, 0, 3}},
      {"not when it is the row to keep", spareKept, 24, 80, {24, 80, true, 0, 0, 0}},
      {"a blank row before the spare one", spareAndBlank, 24, 80, {24, 80, true, 0, 0, 12}},
      {"braille dots are not blank", braille, 24, 80, {24, 80, true, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Viewport v = layoutViewport(c.screen, c.lines, c.cols);
    EXPECT_EQ(v.fits, c.want.fits);
    if (!v.fits) continue;
    EXPECT_EQ(v.top, c.want.top);
    EXPECT_EQ(v.left, c.want.left);
    EXPECT_EQ(v.skipped, c.want.skipped);
  }
}

TEST(Viewport, RowsAndCellsMapBothWays) {
  struct Case {
    const char* name;
    Viewport v;
    std::vector<std::pair<int, int>> rows;  // screen row, terminal row (-1: not shown)
  };
  const Case cases[] = {
      {"80x25", {25, 80, true, 0, 0, 0}, {{1, 0}, {25, 24}}},
      {"centred", {40, 120, true, 7, 20, 0}, {{1, 7}, {25, 31}}},
      {"row 3 left out", {24, 80, true, 0, 0, 3}, {{1, 0}, {2, 1}, {3, -1}, {4, 2}, {25, 23}}},
      {"rows 2 to 25", {24, 80, true, -1, 0, 0}, {{1, -1}, {2, 0}, {25, 23}}},
      {"rows 1 to 24", {24, 80, true, 0, 0, 0}, {{1, 0}, {24, 23}, {25, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [row, y] : c.rows) {
      EXPECT_EQ(terminalRowOf(c.v, row), y) << row;
      if (y >= 0) {
        EXPECT_EQ(screenRowAt(c.v, y), row) << y;
      }
    }
  }
  const Viewport centred{40, 120, true, 7, 20, 0};
  struct Cell {
    int y, x;
    bool on;
    int row, col;  // from 0
  };
  const Cell cells[] = {
      {7, 20, true, 0, 0},  {31, 99, true, 24, 79}, {6, 20, false, 0, 0},
      {7, 19, false, 0, 0}, {7, 100, false, 0, 0},  {32, 50, false, 0, 0},
  };
  for (const Cell& c : cells) {
    int y = c.y, x = c.x;
    EXPECT_EQ(toScreenCell(centred, y, x), c.on) << c.y << "," << c.x;
    if (c.on) {
      EXPECT_EQ(y, c.row);
      EXPECT_EQ(x, c.col);
    }
  }
  int y = 2, x = 5;
  ASSERT_TRUE(toScreenCell(Viewport{24, 80, true, 0, 0, 3}, y, x));
  EXPECT_EQ(y, 3);  // terminal row 2 shows screen row 4
}

}  // namespace
}  // namespace tv
