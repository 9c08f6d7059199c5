// The pure conversions of the terminal end: code page 437 to Unicode and back, PC
// colours to curses colours, and curses keys and mouse reports to the system's codes.
// Kept apart from the curses session so that they can be tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
// colors is the terminal's COLORS (ignored when mono); mono draws without colour; greys
// shows the colours as a monochrome monitor would (monochromeColors).
CellLook cellLook(int pcFg, int pcBg, int colors, bool mono, bool greys = false);

// The grey a monochrome monitor shows for PC colour pc, by its brightness: 0 black,
// 8 dark grey, 7 light grey or 15 white.
int monochromeGrey(int pc);
// Both colours of a cell as greys. Different colours that come out as the same grey
// keep the text readable: it is light grey on the dark greys and black on the light
// ones (the normal text of the monochrome colour map, colour 1 on 0, is light grey on
// black, as on a monochrome adapter).
void monochromeColors(int& pcFg, int& pcBg);

// One curses input value (get_wch): functionKey is true for KEY_CODE_YES values.
// Returns the system's key code, or "" for a key the system has no code for.
std::string decodeKey(bool functionKey, uint32_t code);
// The Alt code for the character that followed ESC, or "" when it is not a letter.
std::string altKey(uint32_t code);

// Turns the terminal's input bytes into characters, one byte at a time. In a UTF-8
// locale a byte that does not begin or continue a well-formed UTF-8 sequence (a
// Latin-1 key, an 8-bit Alt key, a paste of other bytes) is its code page 437
// character; in any other locale every byte from 128 up is. A byte never ends the
// input and is never lost.
struct InputDecoder {
  bool utf8 = true;
  std::string pending;  // the start of a UTF-8 sequence, not yet complete
  // Appends the characters that byte b completes to out.
  void feed(uint8_t b, std::u32string& out);
  // No more bytes are coming now: an unfinished sequence counts byte by byte.
  void flush(std::u32string& out);
};
// All of bytes through one decoder, flushed at the end.
std::u32string decodeInputBytes(std::string_view bytes, bool utf8);

// Turns a curses mouse report (bstate, 0-based y and x) into mouse events, keeping the
// button state in left and right across calls. Positions are 1-based; a position off
// the 80x25 screen is reported as row 0, column 0. With a 40-column screen each text
// column c covers two terminal columns and both report 2c - 1, as the screens' hit
// areas on the 80-column scale expect.
std::vector<MouseEvent> decodeMouse(uint32_t bstate, int y, int x, bool& left, bool& right,
                                    int screenWidth = kCols);

// A mouse report that curses passed on as plain characters, because the terminfo entry
// names the other form: what follows ESC, "[<B;X;YM" or "[<B;X;Ym" (SGR 1006), or "[M"
// and three characters of 32 + B, X and Y (X10). X and Y count from 1.
struct MouseReport {
  int code = 0;
  int x = 0;
  int y = 0;
  bool sgr = false;
  bool release = false;  // SGR only; in X10 a release is button code 3
};
// The number of characters of text the report takes, 0 when text does not begin with
// one, -1 when it may be the start of one.
int parseMouseReport(std::u32string_view text, MouseReport& out);
// The events of a report, as decodeMouse gives them: presses and releases of the left
// and right buttons (an X10 release lets go of every button that is down), and the
// wheel. Motion and the middle button give none.
std::vector<MouseEvent> decodeMouseReport(const MouseReport& r, bool& left, bool& right,
                                          int screenWidth = kCols);

// The notice shown while the terminal is smaller than the least size (80x24), and how
// to go on.
std::string tooSmallNotice(int lines, int cols);
inline constexpr const char* kEnlargeNotice =
    "Enlarge the window to at least 80 columns and 24 rows, or press Q to quit.";
// The quit question as the notice asks it once start-up is over.
inline constexpr const char* kNoticeQuitQuestion =
    "Do you REALLY want to Quit Talvorin PC? Press Y for YES or N for NO.";
// The notice's lines, each broken to the terminal's width: what is wrong, then how to
// go on, or the quit question while it is asked.
std::vector<std::string> noticeLines(int lines, int cols, bool asking);
// What a key does on the notice. During start-up Q or Esc quits at once. After it Q asks
// the quit question and Esc does nothing; while it is asked Y or Enter quits and N or
// Esc goes back to the notice. Other keys do nothing.
enum class NoticeAction { Ignore, Quit, Ask, StopAsking };
NoticeAction noticeKey(std::string_view key, bool started, bool asking);
// text broken at blanks into lines of at most width characters (longer words are cut).
std::vector<std::string> wrapText(std::string_view text, int width);

// The xterm window operation that asks the terminal to resize itself to 25 rows of 80
// columns.
inline constexpr const char* kResizeRequest = "\x1b[8;25;80t";

}  // namespace tv::term
