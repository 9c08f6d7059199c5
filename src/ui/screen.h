// The in-memory text screen every procedure draws on, and the input it reads.
// Nothing but the two console ends (terminal and headless) touches a real device.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

constexpr int kRows = 25;
constexpr int kCols = 80;

// One screen cell: a code page 437 byte and PC colours 0..15. A cell with braille dots
// shows the Unicode braille pattern U+2800 + braille instead (the map), on an end that
// can show it; ch then holds a stand-in of the code page.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  uint8_t braille = 0;  // dots 1..8 as bits 0..7
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, kCols>, kRows> cells{};  // cells[row - 1][col - 1]
  int row = 1;                                         // print position, counted from 1
  int col = 1;
  int fg = 7;
  int bg = 0;
  int border = 0;
  int width = 80;  // 80 or 40 (the start-up title screen)
  bool pendingWrap =
      false;  // the last print filled the last column; the wrap happens on the next character
  bool cursorVisible = false;  // the terminal shows its cursor at the print position
  uint64_t version = 0;        // bumped on every change so the ends redraw only when needed
  // The row written last: a terminal one row short keeps it in sight when it must cut
  // row 1 or row 25 (ui/viewport.h).
  int lastRow = 0;
  // A row the screen lets go first there when no row is blank (the route screen's row
  // 3, which holds only what the search left out); 0 for none. Cleared with the screen.
  int spareRow = 0;
};

// Mouse state as the program sees it. Columns are always on the 80-column scale:
// in 40-column mode text column c is reported as 2c - 1.
struct MouseState {
  int row = 0;
  int col = 0;
  bool left = false;
  bool right = false;
};

// A decoded mouse change: the button state after the change and where it happened.
struct MouseEvent {
  int row = 0;
  int col = 0;
  bool left = false;
  bool right = false;
  int wheel = 0;  // -1 a turn of the wheel up, +1 down; the buttons stay as they were
};

using Clock = std::chrono::steady_clock;

// Input decoded by a console end, consumed by the program in arrival order per kind.
// A key is one character, or character 0 followed by a scan code (Up is "\0H" = 0,72).
struct InputQueues {
  std::deque<std::string> keys;
  std::deque<MouseEvent> mouse;
};

// --- drawing (screen.cpp) -------------------------------------------------

void setColor(Screen& s, int fg, int bg);
void setColor(Screen& s, int fg, int bg, int border);
// Blanks every cell in the current colours and puts the print position at 1,1.
void clearScreen(Screen& s);
void locate(Screen& s, int row, int col);
// Prints bytes at the print position and advances it. Text that passes the last
// column wraps to the next row; a line end on row 24 or 25 scrolls rows 1 to 24.
void printText(Screen& s, std::string_view bytes);
// locate, then printText.
void printAt(Screen& s, int row, int col, std::string_view text);
// Prints text at row, col cut at the right edge, so that a long name never wraps over
// the rows below.
void printClipped(Screen& s, int row, int col, std::string_view text);
// printText followed by a line end.
void printLine(Screen& s, std::string_view bytes);
void newLine(Screen& s);
// Switches between 40 and 80 columns; the screen is cleared as a mode switch does.
void setWidth(Screen& s, int columns);
// Writes one cell in the current colours without moving the print position.
void putCell(Screen& s, int row, int col, uint8_t ch);
// Writes one cell of braille dots (bits 0..7 for dots 1..8) in the current colours.
void putBraille(Screen& s, int row, int col, uint8_t dots);
// The row's characters as bytes over the current width (for tests and the ends).
std::string rowText(const Screen& s, int row);
// Trailing blanks removed.
std::string rowTextTrimmed(const Screen& s, int row);
const Cell& cellAt(const Screen& s, int row, int col);
// The row as UTF-8 text, braille cells as their patterns, trailing blanks removed (the
// headless end's picture of a screen).
std::string rowUtf8(const Screen& s, int row);

}  // namespace tv
