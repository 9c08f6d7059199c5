#include "ui/screen.h"

#include <algorithm>

#include "textio/cp437.h"

namespace tv {

namespace {

void touch(Screen& s) {
  ++s.version;
}

void scrollUp(Screen& s) {
  // Rows 1 to 24 scroll; row 25 stays.
  for (int r = 0; r < kRows - 2; ++r) s.cells[r] = s.cells[r + 1];
  for (auto& c : s.cells[kRows - 2]) c = Cell{' ', uint8_t(s.fg), uint8_t(s.bg)};
  touch(s);
}

}  // namespace

void setColor(Screen& s, int fg, int bg) {
  s.fg = fg & 15;
  s.bg = bg & 15;
}

void setColor(Screen& s, int fg, int bg, int border) {
  setColor(s, fg, bg);
  if (s.border != (border & 15)) {
    s.border = border & 15;
    touch(s);
  }
}

void clearScreen(Screen& s) {
  for (auto& row : s.cells)
    for (auto& c : row) c = Cell{' ', uint8_t(s.fg), uint8_t(s.bg)};
  s.row = 1;
  s.col = 1;
  s.pendingWrap = false;
  s.lastRow = 0;
  s.spareRow = 0;
  touch(s);
}

void locate(Screen& s, int row, int col) {
  s.row = std::clamp(row, 1, kRows);
  s.col = std::clamp(col, 1, s.width);
  s.pendingWrap = false;
  touch(s);
}

void newLine(Screen& s) {
  s.pendingWrap = false;
  s.col = 1;
  // From row 25 the position moves up to row 24, so later text lands in the scrolling area.
  if (s.row >= kRows - 1) {
    scrollUp(s);
    s.row = kRows - 1;
  } else {
    ++s.row;
  }
  touch(s);
}

void printText(Screen& s, std::string_view bytes) {
  for (unsigned char ch : bytes) {
    if (s.pendingWrap) newLine(s);
    s.cells[s.row - 1][s.col - 1] = Cell{ch, uint8_t(s.fg), uint8_t(s.bg)};
    s.lastRow = s.row;
    if (s.col >= s.width)
      s.pendingWrap = true;
    else
      ++s.col;
  }
  touch(s);
}

void printLine(Screen& s, std::string_view bytes) {
  printText(s, bytes);
  newLine(s);
}

void setWidth(Screen& s, int columns) {
  s.width = columns == 40 ? 40 : 80;
  // The reset to 1,1 also keeps a column above 40 from lying outside a narrower screen.
  clearScreen(s);
}

void putCell(Screen& s, int row, int col, uint8_t ch) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  s.cells[row - 1][col - 1] = Cell{ch, uint8_t(s.fg), uint8_t(s.bg)};
  s.lastRow = row;
  touch(s);
}

void putBraille(Screen& s, int row, int col, uint8_t dots) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  // The code page's nearest is a middle dot.
  s.cells[row - 1][col - 1] =
      Cell{dots ? uint8_t(250) : uint8_t(' '), uint8_t(s.fg), uint8_t(s.bg), dots};
  touch(s);
}

std::string rowText(const Screen& s, int row) {
  std::string out;
  if (row < 1 || row > kRows) return out;
  for (int c = 0; c < s.width; ++c) out += char(s.cells[row - 1][c].ch);
  return out;
}

std::string rowTextTrimmed(const Screen& s, int row) {
  std::string out = rowText(s, row);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string rowUtf8(const Screen& s, int row) {
  std::string out;
  if (row < 1 || row > kRows) return out;
  for (int c = 0; c < s.width; ++c) {
    const Cell& cell = s.cells[row - 1][c];
    appendUtf8(out, cell.braille ? char32_t(0x2800 + cell.braille) : cp437ToUnicode(cell.ch));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

const Cell& cellAt(const Screen& s, int row, int col) {
  // Static, so the reference returned for a position off the screen stays valid after the call.
  static const Cell blank{};
  if (row < 1 || row > kRows || col < 1 || col > kCols) return blank;
  return s.cells[row - 1][col - 1];
}

void printAt(Screen& s, int row, int col, std::string_view text) {
  locate(s, row, col);
  printText(s, text);
}

void printClipped(Screen& s, int row, int col, std::string_view text) {
  if (col < 1) col = 1;
  // At width 80, column 78 leaves room for 3 bytes; column 81 leaves none, and the print position
  // stays put.
  const int room = s.width - col + 1;
  if (room <= 0) return;
  locate(s, row, col);
  printText(s, text.substr(0, size_t(room)));
}

}  // namespace tv
