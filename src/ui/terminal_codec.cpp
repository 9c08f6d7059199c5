// The pure conversions of the terminal end. Only the key and button constants come
// from curses; nothing here touches the terminal.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include "ui/terminal_codec.h"

#include <curses.h>

#include "ui/keys.h"

namespace tv {

namespace term {

namespace {

// PC colours in order of lightness, darkest first, for drawing without colour.
constexpr int kLightness[16] = {0, 1, 4, 6, 2, 3, 5, 8, 7, 9, 12, 14, 10, 11, 13, 15};

std::string ext(int scan) {
  return keys::extended(scan);
}

}  // namespace

char asciiFallback(uint8_t b) {
  if (b >= 32 && b < 127) return char(b);
  const char32_t u = cp437ToUnicode(b);
  if (u == 0x2500) return '-';
  if (u == 0x2550) return '=';
  if (u == 0x2502 || u == 0x2551) return '|';
  if (u >= 0x2500 && u < 0x2580) return '+';
  if (u >= 0x2580 && u < 0x25A1) return '#';
  if (u == 0x20 || u == 0xA0) return ' ';
  return '?';
}

int cursesColor(int pc) {
  pc &= 15;
  return (pc & 10) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

CellLook cellLook(int pcFg, int pcBg, int colors, bool mono) {
  pcFg &= 15;
  pcBg &= 15;
  CellLook look;
  if (mono) {
    look.reverse = kLightness[pcBg] > kLightness[pcFg];
    look.bold = !look.reverse && pcFg >= 8;
    look.hidden = pcFg == pcBg;
    return look;
  }
  look.fg = cursesColor(pcFg);
  look.bg = cursesColor(pcBg);
  if (colors < 16) {
    look.bold = pcFg >= 8;
    look.fg &= 7;
    look.bg &= 7;
  }
  return look;
}

std::string decodeKey(bool functionKey, uint32_t code) {
  if (functionKey) {
    if (code >= uint32_t(KEY_F(1)) && code <= uint32_t(KEY_F(10)))
      return ext(keys::kScanF1 + int(code - KEY_F(1)));
    if (code == uint32_t(KEY_F(11))) return ext(keys::kScanF11);
    if (code == uint32_t(KEY_F(12))) return ext(keys::kScanF12);
    // Shifted F1..F10 arrive as F13..F22.
    if (code >= uint32_t(KEY_F(13)) && code <= uint32_t(KEY_F(22)))
      return ext(84 + code - KEY_F(13));
    switch (code) {
      case KEY_UP:
        return ext(keys::kScanUp);
      case KEY_DOWN:
        return ext(keys::kScanDown);
      case KEY_LEFT:
        return ext(keys::kScanLeft);
      case KEY_RIGHT:
        return ext(keys::kScanRight);
      case KEY_HOME:
      case KEY_A1:
        return ext(keys::kScanHome);
      case KEY_END:
      case KEY_C1:
        return ext(keys::kScanEnd);
      case KEY_PPAGE:
      case KEY_A3:
        return ext(keys::kScanPgUp);
      case KEY_NPAGE:
      case KEY_C3:
        return ext(keys::kScanPgDn);
      case KEY_IC:
        return ext(keys::kScanIns);
      case KEY_DC:
        return ext(keys::kScanDel);
      case KEY_BTAB:
        return ext(keys::kScanShiftTab);
      case KEY_ENTER:
        return "\r";
      case KEY_BACKSPACE:
        return "\b";
      default:
        return "";
    }
  }
  if (code == '\r' || code == '\n') return "\r";
  if (code == 127 || code == 8) return "\b";
  if (code == 0) return "";  // would read as the start of an extended key
  if (code < 128) return std::string(1, char(code));
  const int b = unicodeToCp437(char32_t(code));
  if (b >= 128) return std::string(1, char(b));
  return "";
}

std::string altKey(uint32_t code) {
  if (code >= 128) return "";
  return keys::altKey(char(code));
}

std::vector<MouseEvent> decodeMouse(uint32_t bstate, int y, int x, bool& left, bool& right,
                                    int screenWidth) {
  const bool on = y >= 0 && y < kRows && x >= 0 && x < kCols;
  const int row = on ? y + 1 : 0;
  const int col = !on ? 0 : screenWidth == 40 ? x / 2 * 2 + 1 : x + 1;
  std::vector<MouseEvent> out;
  auto emit = [&] { out.push_back(MouseEvent{row, col, left, right}); };
  auto button = [&](bool& down, uint32_t pressed, uint32_t released, uint32_t clicked) {
    if (bstate & pressed) {
      down = true;
      emit();
    }
    if (bstate & released) {
      down = false;
      emit();
    }
    if (bstate & clicked) {  // a press and release reported as one
      down = true;
      emit();
      down = false;
      emit();
    }
  };
  button(left, BUTTON1_PRESSED, BUTTON1_RELEASED,
         BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED);
  button(right, BUTTON3_PRESSED, BUTTON3_RELEASED,
         BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED);
  return out;
}

std::string tooSmallNotice(int lines, int cols) {
  return "Talvorin needs an 80x25 terminal; this one is " + std::to_string(cols) + "x" +
         std::to_string(lines) + ".";
}

}  // namespace term

}  // namespace tv
