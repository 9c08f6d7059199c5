// The pure conversions of the terminal end. Only the key and button constants come
// from curses; nothing here touches the terminal.
#define NCURSES_NOMACROS
// Both macros must stand before curses.h, which tests them. The one above it keeps curses from
// defining macros named like ordinary functions, which would rewrite other code's names.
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

// Printable ASCII stands for itself; other bytes go through their Unicode character, so the choice
// is made on Unicode ranges. Byte 196 is U+2500 and gives '-', 218 is U+250C and gives '+', 254 is
// U+25A0 and gives '#'.
char asciiFallback(uint8_t b) {
  if (b >= 32 && b < 127) return char(b);
  const char32_t u = cp437ToUnicode(b);
  if (u == 0x2500) return '-';
  if (u == 0x2550) return '=';
  if (u == 0x2502 || u == 0x2551) return '|';
  // The straight lines lie inside this range too, so they have to be tested first; what is left
  // here is corners and joins.
  if (u >= 0x2500 && u < 0x2580) return '+';
  if (u >= 0x2580 && u < 0x25A1) return '#';
  if (u == 0x20 || u == 0xA0) return ' ';
  return '?';
}

int cursesColor(int pc) {
  pc &= 15;
  // The mask 10 keeps bits 1 and 3 in place while bits 0 and 2 trade places: 1 becomes 4, and 14
  // becomes 8 + 2 + 1 = 11.
  return (pc & 10) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

int monochromeGrey(int pc) {
  // The nearest of the four greys to the colour's brightness on a PC palette.
  static constexpr int kGrey[16] = {0, 0, 8, 8, 8, 8, 8, 7, 8, 8, 7, 7, 7, 7, 15, 15};
  return kGrey[pc & 15];
}

void monochromeColors(int& pcFg, int& pcBg) {
  // Must be taken before the colours are overwritten. Only colours that differed are pulled apart
  // again; equal ones stay equal, so hidden text stays hidden.
  const bool differ = (pcFg & 15) != (pcBg & 15);
  pcFg = monochromeGrey(pcFg);
  pcBg = monochromeGrey(pcBg);
  // Colours 2 on 3 both map to 8, so the text becomes 7; 10 on 7 both map to 7, so it becomes 0.
  if (differ && pcFg == pcBg) pcFg = (pcBg == 0 || pcBg == 8) ? 7 : 0;
}

CellLook cellLook(int pcFg, int pcBg, int colors, bool mono, bool greys) {
  pcFg &= 15;
  pcBg &= 15;
  // Runs ahead of the mono branch, so with both flags set the lightness test compares the greys.
  if (greys) monochromeColors(pcFg, pcBg);
  CellLook look;
  if (mono) {
    // Without colour only the order of lightness survives: 0 on 7 is drawn reversed, 15 on 1
    // normal and bold. Equal colours are never reversed, only hidden, and fg and bg keep their
    // defaults.
    look.reverse = kLightness[pcBg] > kLightness[pcFg];
    look.bold = !look.reverse && pcFg >= 8;
    look.hidden = pcFg == pcBg;
    return look;
  }
  look.fg = cursesColor(pcFg);
  look.bg = cursesColor(pcBg);
  // With fewer than 16 colours the bright bit of the text turns into bold: 12 maps to 9, then to 1
  // with bold. A bright background has no such substitute and takes its dark counterpart.
  if (colors < 16) {
    look.bold = pcFg >= 8;
    look.fg &= 7;
    look.bg &= 7;
  }
  return look;
}

// The flag is needed because curses key codes overlap ordinary characters: the same number can be
// a function key or a letter beyond ASCII.
std::string decodeKey(bool functionKey, uint32_t code) {
  if (functionKey) {
    if (code >= uint32_t(KEY_F(1)) && code <= uint32_t(KEY_F(10)))
      return ext(keys::kScanF1 + int(code - KEY_F(1)));
    if (code == uint32_t(KEY_F(11))) return ext(keys::kScanF11);
    if (code == uint32_t(KEY_F(12))) return ext(keys::kScanF12);
    // Shifted F1..F10 arrive as F13..F22.
    if (code >= uint32_t(KEY_F(13)) && code <= uint32_t(KEY_F(22)))
      return ext(84 + code - KEY_F(13));
    // The keypad corners share the codes of Home, End, PgUp and PgDn, so callers need not tell the
    // two apart.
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
  // Enter and Backspace are folded to the same strings as KEY_ENTER and KEY_BACKSPACE above. This
  // has to precede the ASCII case, which would pass 10 and 127 through unchanged.
  if (code == '\r' || code == '\n') return "\r";
  if (code == 127 || code == 8) return "\b";
  if (code == 0) return "";  // would read as the start of an extended key
  if (code < 128) return std::string(1, char(code));
  // Characters beyond ASCII become one code page 437 byte: U+00E9 gives 130. A result below 128 is
  // dropped, so it cannot pass for an ASCII key.
  const int b = unicodeToCp437(char32_t(code));
  if (b >= 128) return std::string(1, char(b));
  return "";
}

std::string altKey(uint32_t code) {
  // The cast below keeps only the low byte, so without this test U+0141 would act as Alt+A.
  if (code >= 128) return "";
  return keys::altKey(char(code));
}

namespace {

// The length of the UTF-8 sequence lead begins, 0 when it cannot begin one.
size_t utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether b may stand at place i (1-based after the lead) of the sequence that
// starts with lead: overlong forms, surrogates and code points past U+10FFFF are not
// well-formed.
bool continues(uint8_t lead, size_t i, uint8_t b) {
  if ((b & 0xC0) != 0x80) return false;
  if (i != 1) return true;
  if (lead == 0xE0) return b >= 0xA0;
  if (lead == 0xED) return b < 0xA0;
  if (lead == 0xF0) return b >= 0x90;
  if (lead == 0xF4) return b < 0x90;
  return true;
}

}  // namespace

void InputDecoder::feed(uint8_t b, std::u32string& out) {
  if (b < 0x80 && pending.empty()) {
    out += char32_t(b);
    return;
  }
  if (!utf8) {
    out += cp437ToUnicode(b);
    return;
  }
  if (!pending.empty()) {
    const uint8_t lead = uint8_t(pending[0]);
    if (continues(lead, pending.size(), b)) {
      pending += char(b);
      if (pending.size() < utf8Length(lead)) return;
      char32_t c = lead & (0x7F >> pending.size());
      for (size_t i = 1; i < pending.size(); ++i) c = (c << 6) | (uint8_t(pending[i]) & 0x3F);
      pending.clear();
      out += c;
      return;
    }
    flush(out);
  }
  if (b < 0x80) {
    out += char32_t(b);
  } else if (utf8Length(b) == 0) {
    out += cp437ToUnicode(b);
  } else {
    pending = std::string(1, char(b));
  }
}

void InputDecoder::flush(std::u32string& out) {
  for (char ch : pending) out += cp437ToUnicode(uint8_t(ch));
  pending.clear();
}

std::u32string decodeInputBytes(std::string_view bytes, bool utf8) {
  InputDecoder d;
  d.utf8 = utf8;
  std::u32string out;
  for (char ch : bytes) d.feed(uint8_t(ch), out);
  d.flush(out);
  return out;
}

std::vector<MouseEvent> decodeMouse(uint32_t bstate, int y, int x, bool& left, bool& right,
                                    int screenWidth) {
  const bool on = y >= 0 && y < kRows && x >= 0 && x < kCols;
  const int row = on ? y + 1 : 0;
  // On a 40-column screen x = 6 and x = 7 both give 7, which is text column 4.
  const int col = !on ? 0 : screenWidth == 40 ? x / 2 * 2 + 1 : x + 1;
  std::vector<MouseEvent> out;
  // Captures left and right by reference and copies their values at the call, so the state must
  // change before each emit.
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
  // Double and triple clicks share the click mask, so one report of them yields a single press and
  // release.
  button(left, BUTTON1_PRESSED, BUTTON1_RELEASED,
         BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED);
  button(right, BUTTON3_PRESSED, BUTTON3_RELEASED,
         BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED);
  // The wheel: buttons 4 (up) and 5 (down) pressed.
  if (bstate & BUTTON4_PRESSED) out.push_back(MouseEvent{row, col, left, right, -1});
  if (bstate & BUTTON5_PRESSED) out.push_back(MouseEvent{row, col, left, right, 1});
  return out;
}

int parseMouseReport(std::u32string_view text, MouseReport& out) {
  const std::u32string_view sgr = U"[<", x10 = U"[M";
  auto prefixOf = [&](std::u32string_view whole) {
    return text.size() < whole.size() && whole.substr(0, text.size()) == text;
  };
  // Text shorter than a prefix it matches, even empty text, asks for more input.
  if (prefixOf(sgr) || prefixOf(x10)) return -1;
  if (text.substr(0, 2) == x10) {
    if (text.size() < 5) return -1;
    for (size_t i = 2; i < 5; ++i)
      if (text[i] < 32 || text[i] > 32 + 255) return 0;
    // Each character carries its value plus 32: a space and two '!' mean code 0 at x 1, y 1.
    out = MouseReport{int(text[2]) - 32, int(text[3]) - 32, int(text[4]) - 32, false, false};
    return 5;
  }
  if (text.substr(0, 2) != sgr) return 0;
  // Three numbers apart by semicolons, then M (press) or m (release).
  int values[3] = {0, 0, 0};
  // Index of the number being read; digits tells whether it has a digit yet, so an empty number is
  // refused. "[<0;12;5M" gives 0, 12, 5 and returns 9.
  int which = 0;
  bool digits = false;
  for (size_t i = 2; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= '0' && c <= '9') {
      // Checked before multiplying, so a value never passes 1000009 and cannot overflow int.
      if (values[which] > 100000) return 0;
      values[which] = values[which] * 10 + int(c - '0');
      digits = true;
    } else if (c == ';' && digits && which < 2) {
      ++which;
      digits = false;
    } else if ((c == 'M' || c == 'm') && digits && which == 2) {
      out = MouseReport{values[0], values[1], values[2], true, c == 'm'};
      return int(i + 1);
    } else {
      return 0;
    }
  }
  // The text ran out before M or m. The length limit ends the wait even for endless leading zeros,
  // which the value check lets through.
  return text.size() < 24 ? -1 : 0;
}

std::vector<MouseEvent> decodeMouseReport(const MouseReport& r, bool& left, bool& right,
                                          int screenWidth) {
  // Brought to the 0-based form of decodeMouse, so the position rules below are the same.
  const int y = r.y - 1, x = r.x - 1;
  const bool on = y >= 0 && y < kRows && x >= 0 && x < kCols;
  const int row = on ? y + 1 : 0;
  const int col = !on ? 0 : screenWidth == 40 ? x / 2 * 2 + 1 : x + 1;
  std::vector<MouseEvent> out;
  // The low two bits name the button, or the direction on the wheel; the bits for 4, 8 and 16 are
  // ignored, so code 16 still means the left button.
  const int button = r.code & 3;
  if (r.code & 64) {  // the wheel: 64 up, 65 down (66 and 67 are sideways)
    if (button <= 1) out.push_back(MouseEvent{row, col, left, right, button == 0 ? -1 : 1});
    return out;
  }
  // Leaving before set keeps a drag from counting as another press.
  if (r.code & (32 | 128)) return out;  // motion, and buttons beyond the wheel
  auto set = [&](bool& down, bool to) {
    down = to;
    out.push_back(MouseEvent{row, col, left, right});
  };
  // An X10 release does not name its button. With both down this gives two events, the left going
  // up first.
  if (!r.sgr && button == 3) {
    if (left) set(left, false);
    if (right) set(right, false);
  } else if (button == 0) {
    set(left, !r.release);
  } else if (button == 2) {
    set(right, !r.release);
  }
  return out;
}

std::string tooSmallNotice(int lines, int cols) {
  return "Talvorin needs a terminal of at least 80x24; it is " + std::to_string(cols) + "x" +
         std::to_string(lines) + ".";
}

std::vector<std::string> noticeLines(int lines, int cols, bool asking) {
  std::vector<std::string> out = wrapText(tooSmallNotice(lines, cols), cols);
  for (const std::string& line : wrapText(asking ? kNoticeQuitQuestion : kEnlargeNotice, cols))
    out.push_back(line);
  return out;
}

NoticeAction noticeKey(std::string_view key, bool started, bool asking) {
  const bool q = key == "q" || key == "Q", esc = key == "\x1b";
  if (!started) return q || esc ? NoticeAction::Quit : NoticeAction::Ignore;
  if (!asking) return q ? NoticeAction::Ask : NoticeAction::Ignore;
  if (key == "y" || key == "Y" || key == "\r") return NoticeAction::Quit;
  if (key == "n" || key == "N" || esc) return NoticeAction::StopAsking;
  return NoticeAction::Ignore;
}

std::vector<std::string> wrapText(std::string_view text, int width) {
  std::vector<std::string> out;
  // A width of 0 would cut nothing off and loop forever.
  if (width < 1) return out;
  const size_t w = size_t(width);
  while (!text.empty()) {
    size_t cut = text.size();
    if (cut > w) {
      // The search starts at index w, not w - 1, because a blank just past a full line is a valid
      // break: "one two three" at width 7 gives "one two" and "three".
      cut = text.rfind(' ', w);
      // A blank at index 0 counts as none, since cutting there would add an empty line.
      if (cut == std::string_view::npos || cut == 0) cut = w;
    }
    out.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return out;
}

}  // namespace term

}  // namespace tv
