// Where the 80x25 screen model sits on a terminal of another size: centred on a larger
// one, with one row left out on a terminal of 24 rows, and how terminal cells map back
// to screen cells for the mouse. Both console ends lay the screen out with it.
#pragma once

#include "ui/screen.h"

namespace tv {

// The least terminal the screen can be used on.
inline constexpr int kLeastRows = kRows - 1;
inline constexpr int kLeastCols = kCols;

struct Viewport {
  int lines = kRows, cols = kCols;  // the terminal's size
  bool fits = true;                 // false below 80x24: only the notice shows
  int top = 0;      // terminal row (from 0) of screen row 1; -1 shows rows 2 to 25 on 24 rows
  int left = 0;     // terminal column (from 0) of screen column 1
  int skipped = 0;  // the screen row left out on 24 rows (then top is 0), 0 for none
  bool operator==(const Viewport&) const = default;
};

// On 25 rows or more the whole screen, centred. On 24 rows a row that is blank from
// edge to edge (one colour, no character) is left out, the topmost such row that is not
// the row to keep in sight; with no such row the screen's spare row, if it has one, and
// else rows 1 to 24 show, or rows 2 to 25 when the row to keep (the cursor's when it
// shows, else the row written last) is row 25.
Viewport layoutViewport(const Screen& s, int lines, int cols);
// The terminal row (from 0) that shows screen row (from 1), or -1 when it is not shown.
int terminalRowOf(const Viewport& v, int row);
// The screen row (from 1) a terminal row (from 0) shows, or 0 for none.
int screenRowAt(const Viewport& v, int terminalRow);
// A terminal cell (from 0) as the cell of the 80-column screen it shows (from 0), for
// the mouse: false when it is outside the screen (the border around it).
bool toScreenCell(const Viewport& v, int& y, int& x);

}  // namespace tv
