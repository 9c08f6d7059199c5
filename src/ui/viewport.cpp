#include "ui/viewport.h"

namespace tv {
namespace {

bool blankCell(const Cell& c) {
  return (c.ch == ' ' || c.ch == 0 || c.ch == 255) && c.braille == 0;
}

// Every cell of the row blank and of one background colour.
bool blankRow(const Screen& s, int row) {
  const auto& cells = s.cells[size_t(row - 1)];
  for (const Cell& c : cells)
    if (!blankCell(c) || c.bg != cells[0].bg) return false;
  return true;
}

int rowToKeep(const Screen& s) {
  return s.cursorVisible ? s.row : s.lastRow;
}

}  // namespace

Viewport layoutViewport(const Screen& s, int lines, int cols) {
  Viewport v;
  v.lines = lines;
  v.cols = cols;
  v.fits = lines >= kLeastRows && cols >= kLeastCols;
  if (!v.fits) return v;
  v.left = (cols - kCols) / 2;
  if (lines >= kRows) {
    v.top = (lines - kRows) / 2;
    return v;
  }
  const int keep = rowToKeep(s);
  for (int r = 1; r <= kRows; ++r) {
    if (r != keep && blankRow(s, r)) {
      v.skipped = r;
      return v;
    }
  }
  if (s.spareRow >= 1 && s.spareRow <= kRows && s.spareRow != keep) {
    v.skipped = s.spareRow;
    return v;
  }
  v.top = keep == kRows ? -1 : 0;
  return v;
}

int terminalRowOf(const Viewport& v, int row) {
  if (!v.fits || row < 1 || row > kRows || row == v.skipped) return -1;
  const int y = v.top + row - 1 - (v.skipped != 0 && row > v.skipped ? 1 : 0);
  return y >= 0 && y < v.lines ? y : -1;
}

int screenRowAt(const Viewport& v, int terminalRow) {
  if (!v.fits) return 0;
  int row = terminalRow - v.top + 1;
  if (v.skipped != 0 && row >= v.skipped) ++row;
  return row >= 1 && row <= kRows && terminalRowOf(v, row) == terminalRow ? row : 0;
}

bool toScreenCell(const Viewport& v, int& y, int& x) {
  const int row = screenRowAt(v, y);
  const int col = x - v.left;
  if (row == 0 || col < 0 || col >= kCols) return false;
  y = row - 1;
  x = col;
  return true;
}

}  // namespace tv
