// The pure conversions of the terminal end: code page 437 to Unicode and back, PC
// colours to curses colours, and curses keys and mouse reports to the system's codes.
// Kept apart from the curses session so that they can be tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textio/cp437.h"
#include "ui/screen.h"

namespace tv::term {

using tv::cp437ToUnicode;
using tv::unicodeToCp437;
// A plain ASCII stand-in for the byte, for terminals whose locale cannot show Unicode.
char asciiFallback(uint8_t b);

// PC colour 0..15 to the curses colour number (bits 0 and 2 swapped, bit 3 kept).
int cursesColor(int pc);

// How one cell's colours are drawn. fg and bg are curses colour numbers; pair 0 means
// the terminal's own colours (no colour support).
struct CellLook {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  bool hidden = false;  // foreground equals background: the character does not show
};
// colors is the terminal's COLORS (ignored when mono); mono draws without colour.
CellLook cellLook(int pcFg, int pcBg, int colors, bool mono);

// One curses input value (get_wch): functionKey is true for KEY_CODE_YES values.
// Returns the system's key code, or "" for a key the system has no code for.
std::string decodeKey(bool functionKey, uint32_t code);
// The Alt code for the character that followed ESC, or "" when it is not a letter.
std::string altKey(uint32_t code);

// Turns a curses mouse report (bstate, 0-based y and x) into mouse events, keeping the
// button state in left and right across calls. Positions are 1-based; a position off
// the 80x25 screen is reported as row 0, column 0. With a 40-column screen each text
// column c covers two terminal columns and both report 2c - 1, as the screens' hit
// areas on the 80-column scale expect.
std::vector<MouseEvent> decodeMouse(uint32_t bstate, int y, int x, bool& left, bool& right,
                                    int screenWidth = kCols);

// The notice shown while the terminal is smaller than the screen.
std::string tooSmallNotice(int lines, int cols);

}  // namespace tv::term
