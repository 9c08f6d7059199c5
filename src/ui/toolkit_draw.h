// Drawing and input helpers shared by the menu bar, the windows and the alert box.
// Everything here writes cells directly, so the screen's print position and colours
// are never disturbed by the toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keys.h"
#include "ui/tui.h"

namespace tv::tk {

// An inclusive rectangle of screen rows and columns.
struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// Code page 437 frame pieces.
struct Border {
  uint8_t tl, tr, bl, br, h, v, joinL, joinR;
};
const Border& borderFor(int border);  // 1 single, anything else double

constexpr uint8_t kCloseMark = 254;  // the square inside the close box

// Writes one cell when it lies on the screen; cells off the screen are skipped.
void put(Screen& s, int row, int col, uint8_t ch, int fg, int bg);
// Writes text from col, stopping after lastCol.
void putText(Screen& s, int row, int col, std::string_view text, int fg, int bg, int lastCol);
void fill(Screen& s, Rect r, uint8_t ch, int fg, int bg);
// A frame on the edge of r.
void drawFrame(Screen& s, Rect r, int border, int fg, int bg);
// Darkens the two columns right of r and the row below it, keeping their characters.
void drawShadow(Screen& s, Rect r);
// r together with its shadow, clipped to the screen.
Rect withShadow(Rect r);

using CellBlock = std::vector<std::vector<Cell>>;
CellBlock grab(const Screen& s, Rect r);  // r must lie on the screen
void paste(Screen& s, Rect r, const CellBlock& cells);

// --- keys --------------------------------------------------------------------

bool isEnter(std::string_view k);
bool isEsc(std::string_view k);
bool isTab(std::string_view k);
bool isShiftTab(std::string_view k);
using keys::altLetter;
using keys::kScanDown;
using keys::kScanEnd;
using keys::kScanF10;
using keys::kScanHome;
using keys::kScanLeft;
using keys::kScanRight;
using keys::kScanUp;
using keys::scanCode;

// --- mouse -------------------------------------------------------------------

// One mouse change taken from the queue: a left press, a left release, or neither.
struct MouseChange {
  bool press = false;
  bool release = false;
  int row = 0, col = 0;
};
// Takes the next queued mouse event, if any. Returns false when none was waiting.
bool takeMouse(Tui& t, MouseChange& out);

// Fetches console input into the queues when both are empty, without waiting.
void pumpInput(Tui& t);

}  // namespace tv::tk
