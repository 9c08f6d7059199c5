#include "ui/toolkit_draw.h"

#include <algorithm>

namespace tv::tk {

const Border& borderFor(int border) {
  static const Border single{218, 191, 192, 217, 196, 179, 195, 180};
  static const Border dbl{201, 187, 200, 188, 205, 186, 199, 182};
  return border == 1 ? single : dbl;
}

void put(Screen& s, int row, int col, uint8_t ch, int fg, int bg) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  s.cells[row - 1][col - 1] = Cell{ch, uint8_t(fg & 15), uint8_t(bg & 15)};
  s.lastRow = row;
  ++s.version;
}

void putText(Screen& s, int row, int col, std::string_view text, int fg, int bg, int lastCol) {
  for (unsigned char ch : text) {
    // The column advances even where put skips a cell, so text starting at column -1 shows from
    // its third character on.
    if (col > lastCol) break;
    put(s, row, col++, ch, fg, bg);
  }
}

void fill(Screen& s, Rect r, uint8_t ch, int fg, int bg) {
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) put(s, row, col, ch, fg, bg);
}

void drawFrame(Screen& s, Rect r, int border, int fg, int bg) {
  const Border& b = borderFor(border);
  for (int col = r.left + 1; col < r.right; ++col) {
    put(s, r.top, col, b.h, fg, bg);
    put(s, r.bottom, col, b.h, fg, bg);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(s, row, r.left, b.v, fg, bg);
    put(s, row, r.right, b.v, fg, bg);
  }
  put(s, r.top, r.left, b.tl, fg, bg);
  put(s, r.top, r.right, b.tr, fg, bg);
  put(s, r.bottom, r.left, b.bl, fg, bg);
  put(s, r.bottom, r.right, b.br, fg, bg);
}

void drawShadow(Screen& s, Rect r) {
  auto darken = [&](int row, int col) {
    // Tested here as well as in put, because the cell's character is read before put is called.
    if (row < 1 || row > kRows || col < 1 || col > kCols) return;
    put(s, row, col, s.cells[row - 1][col - 1].ch, 8, 0);
  };
  // For rows 5..10 and columns 10..20 this darkens columns 21 and 22 in rows 6..11; the loop after
  // it adds columns 12..20 of row 11.
  for (int row = r.top + 1; row <= r.bottom + 1; ++row) {
    darken(row, r.right + 1);
    darken(row, r.right + 2);
  }
  for (int col = r.left + 2; col <= r.right; ++col) darken(r.bottom + 1, col);
}

Rect withShadow(Rect r) {
  return Rect{std::max(1, r.top), std::max(1, r.left), std::min(kRows, r.bottom + 1),
              std::min(kCols, r.right + 2)};
}

CellBlock grab(const Screen& s, Rect r) {
  CellBlock out;
  for (int row = r.top; row <= r.bottom; ++row) {
    std::vector<Cell> line;
    for (int col = r.left; col <= r.right; ++col) line.push_back(s.cells[row - 1][col - 1]);
    out.push_back(std::move(line));
  }
  return out;
}

void paste(Screen& s, Rect r, const CellBlock& cells) {
  // The extent comes from the block; r gives only the top left corner.
  for (size_t i = 0; i < cells.size(); ++i) {
    const int row = r.top + int(i);
    if (row < 1 || row > kRows) continue;
    for (size_t j = 0; j < cells[i].size(); ++j) {
      const int col = r.left + int(j);
      if (col < 1 || col > kCols) continue;
      s.cells[row - 1][col - 1] = cells[i][j];
    }
  }
  // The cells were written without put, so the version is raised here, once for the whole block.
  ++s.version;
}

bool isEnter(std::string_view k) {
  return k == "\r" || k == "\n";
}
bool isEsc(std::string_view k) {
  return k == "\x1b";
}
bool isTab(std::string_view k) {
  return k == "\t";
}
bool isShiftTab(std::string_view k) {
  return scanCode(k) == 15;
}

bool takeMouse(Tui& t, MouseChange& out) {
  out = MouseChange{};
  if (t.input.mouse.empty()) return false;
  // Must be read before mousePoll, which applies the event to the mouse state. An event that
  // leaves the left button as it was still returns true, with neither press nor release set.
  const bool wasDown = t.mouse.left;
  const MouseState now = mousePoll(t);
  out.row = now.row;
  out.col = now.col;
  out.press = !wasDown && now.left;
  out.release = wasDown && !now.left;
  return true;
}

void pumpInput(Tui& t) {
  if (t.console && t.input.keys.empty() && t.input.mouse.empty())
    t.console->pollInput(t.input, Clock::duration::zero());
}

}  // namespace tv::tk
