// The terminal end's conversions: code page 437 glyphs, colours, key and mouse decoding.
#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ui/terminal_codec.h"
#include "ui/tui.h"

namespace tv::term {
namespace {

// Builds the two-byte form of an extended key, a zero byte and then the scan code. The count
// constructor is needed because a plain "\0" literal would convert to an empty string and lose the
// zero.
std::string ext(int scan) {
  return std::string(1, '\0') + char(scan);
}

// Bytes 0 and 32 both show as a space, while the other control codes tested have glyphs of their
// own, such as 3 for the heart.
TEST(Cp437Test, GlyphSpotChecks) {
  struct Case {
    int byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},        {1, U'\u263A'},   {3, U'\u2665'},   {16, U'\u25BA'},  {24, U'\u2191'},
      {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
      {128, U'\u00C7'}, {130, U'\u00E9'}, {158, U'\u20A7'}, {176, U'\u2591'}, {178, U'\u2593'},
      {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {196, U'\u2500'},
      {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'}, {219, U'\u2588'},
      {224, U'\u03B1'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {248, U'\u00B0'}, {254, U'\u25A0'},
      {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(uint8_t(c.byte)), c.glyph) << c.byte;
}

TEST(Cp437Test, EveryGlyphMapsBackToItsByte) {
  for (int b = 1; b < 256; ++b) {
    // Bytes 0 and 32 share the space glyph, so a space can't map back to both. They are left out
    // of the round trip; every other byte needs a glyph that no other byte uses.
    if (b == 32) continue;
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(b))), b) << b;
  }
  // A character with no place in the code page gives -1, which can't be confused with a byte from
  // 0 to 255.
  EXPECT_EQ(unicodeToCp437(U'\u4E2D'), -1);
}

TEST(Cp437Test, AsciiFallbackKeepsFramesRecognisable) {
  EXPECT_EQ(asciiFallback('A'), 'A');
  EXPECT_EQ(asciiFallback(205), '=');
  EXPECT_EQ(asciiFallback(196), '-');
  EXPECT_EQ(asciiFallback(186), '|');
  EXPECT_EQ(asciiFallback(201), '+');
  EXPECT_EQ(asciiFallback(178), '#');
  EXPECT_EQ(asciiFallback(130), '?');
}

// PC colours hold blue in bit 0 and red in bit 2, and curses has them the other way round. Green
// and the brightness bit stay put: 12 is 1100 in binary and becomes 1001, which is 9.
TEST(ColourTest, PcColoursSwapBlueAndRed) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(cursesColor(pc), expected[pc]) << pc;
}

// With 8 colours the brightness of 14 can't be part of the number: its low part 6 maps to 3, and
// bold carries the rest. With 256 colours 14 maps straight to 11, so bold must stay off or the
// brightness would be applied twice.
TEST(ColourTest, EightColourTerminalsShowBrightForegroundsBold) {
  CellLook l = cellLook(14, 1, 8, false);  // yellow on blue
  EXPECT_EQ(l.fg, 3);
  EXPECT_EQ(l.bg, 4);
  EXPECT_TRUE(l.bold);
  l = cellLook(14, 9, 256, false);
  EXPECT_EQ(l.fg, 11);
  EXPECT_EQ(l.bg, 12);
  EXPECT_FALSE(l.bold);
}

// What counts is how the two colours compare, not the background alone: black on green (0 on 2) is
// reversed, but white on blue (15 on 1) is not. Equal colours can't be shown by reversing, so the
// cell is marked hidden.
TEST(ColourTest, WithoutColourLightBackgroundsAreReversed) {
  struct Case {
    int fg, bg;
    bool reverse;
  };
  const Case cases[] = {
      {15, 1, false}, {14, 1, false}, {0, 2, true}, {0, 7, true}, {1, 15, true}, {7, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cellLook(c.fg, c.bg, 0, true).reverse, c.reverse) << c.fg << " on " << c.bg;
  EXPECT_TRUE(cellLook(3, 3, 0, true).hidden);
}

TEST(KeyDecodeTest, CursesKeysBecomeTheSystemsCodes) {
  struct Case {
    // Tells a curses KEY_ code from a typed character. The flag is needed because the two number
    // ranges overlap: KEY_UP is also a valid Unicode code point.
    bool function;
    uint32_t code;
    std::string key;
  };
  const Case cases[] = {
      {true, KEY_UP, ext(72)},
      {true, KEY_DOWN, ext(80)},
      {true, KEY_LEFT, ext(75)},
      {true, KEY_RIGHT, ext(77)},
      {true, KEY_HOME, ext(71)},
      {true, KEY_END, ext(79)},
      {true, KEY_PPAGE, ext(73)},
      {true, KEY_NPAGE, ext(81)},
      {true, KEY_A1, ext(71)},
      {true, KEY_C3, ext(81)},
      {true, uint32_t(KEY_F(1)), ext(59)},
      {true, uint32_t(KEY_F(10)), ext(68)},
      {true, KEY_ENTER, "\r"},
      {true, KEY_BACKSPACE, "\b"},
      {true, KEY_BTAB, ext(15)},
      {true, KEY_B2, ""},
      {false, '\r', "\r"},
      {false, '\n', "\r"},
      {false, 127, "\b"},
      {false, 8, "\b"},
      {false, '\t', "\t"},
      {false, 27, "\x1b"},
      {false, 'y', "y"},
      {false, 0, ""},
      {false, 0x00E9, "\x82"},  // typed é is the code page 437 byte
      {false, 0x4E2D, ""},
  };
  // An input with no counterpart gives an empty string, which the probe loop below takes as no
  // key. Character 0 does so too, since a lone zero byte would look like the start of an extended
  // key.
  for (const auto& c : cases)
    EXPECT_EQ(decodeKey(c.function, c.code), c.key) << c.function << " " << c.code;
}

// Every byte a terminal may send becomes a key or nothing, and the bytes after it are
// still read: the keys of the whole input, as the terminal end makes them.
TEST(KeyDecodeTest, BytesThatAreNotUtf8AreTheirCodePage437Characters) {
  struct Case {
    const char* bytes;
    bool utf8;
    std::string keys;
  };
  const Case cases[] = {
      {"a\xc3\xa9"
       "b",
       true,
       "a\x82"
       "b"},                                    // é in UTF-8
      {"\xe9x", true, "\xe9x"},                 // Latin-1 é: code page 437 byte E9
      {"\xff\xfe\x80", true, "\xff\xfe\x80"},   // never a UTF-8 byte, or a stray one
      {"\xc3", true, "\xc3"},                   // a lead byte and nothing after it
      {"\xc3y", true, "\xc3y"},                 // a lead byte and a plain one
      {"\xc0\xaf", true, "\xc0\xaf"},           // the overlong form of '/'
      {"\xed\xa0\x80", true, "\xed\xa0\x80"},   // a surrogate
      {"\xe1", true, "\xe1"},                   // what an 8-bit Alt+a sends
      {"\xe4\xb8\xad!", true, "!"},             // a character code page 437 lacks
      {"\xc3\xa9\xe9", false, "\xc3\xa9\xe9"},  // no UTF-8 locale: byte by byte
  };
  for (const auto& c : cases) {
    std::string keys;
    for (char32_t ch : decodeInputBytes(c.bytes, c.utf8)) keys += decodeKey(false, uint32_t(ch));
    EXPECT_EQ(keys, c.keys) << c.bytes;
  }
}

// The scan code belongs to the physical key, so "f" and "F" both give 33. Digits and "[" give
// nothing; "[" also opens terminal escape sequences, so it must not be taken for an Alt key.
TEST(KeyDecodeTest, EscThenALetterIsAltLetter) {
  EXPECT_EQ(altKey('f'), ext(33));
  EXPECT_EQ(altKey('F'), ext(33));
  EXPECT_EQ(altKey('q'), ext(16));
  EXPECT_EQ(altKey('m'), ext(50));
  EXPECT_EQ(altKey('1'), "");
  EXPECT_EQ(altKey('['), "");
}

TEST(MouseDecodeTest, PressAndReleaseKeepTheButtonState) {
  // decodeMouse takes these by reference and updates them, so they carry the held buttons from one
  // call to the next. Curses positions count from 0 and events from 1: row 4, column 9 becomes 5,
  // 10.
  bool left = false, right = false;
  auto ev = decodeMouse(BUTTON1_PRESSED, 4, 9, left, right);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_EQ(ev[0].col, 10);
  EXPECT_TRUE(ev[0].left);
  EXPECT_TRUE(left);
  ev = decodeMouse(BUTTON3_PRESSED, 4, 9, left, right);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_TRUE(ev[0].left);  // the left button is still down
  EXPECT_TRUE(ev[0].right);
  // Two releases in one report give two events. Only the last one is checked for both buttons
  // being up, as the first may still show one held.
  ev = decodeMouse(BUTTON1_RELEASED | BUTTON3_RELEASED, 0, 0, left, right);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_FALSE(ev[1].left);
  EXPECT_FALSE(ev[1].right);
}

// Curses can merge a quick press and release into one report. It is split again, in that order, so
// that code waiting for a press and then a release sees both.
TEST(MouseDecodeTest, AClickIsAPressThenARelease) {
  bool left = false, right = false;
  auto ev = decodeMouse(BUTTON1_CLICKED, 0, 79, left, right);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_TRUE(ev[0].left);
  EXPECT_FALSE(ev[1].left);
  EXPECT_EQ(ev[1].col, 80);
}

TEST(MouseDecodeTest, FortyColumnScreenReportsEachTextColumnAs2cMinus1) {
  // Both terminal columns of a doubled cell are the same text column: the hit areas of
  // the 40-column screens (City at text columns 20-23 is 38-45) must cover whole cells.
  struct Case {
    int x, width, col;
  } cases[] = {
      {0, 40, 1},   {1, 40, 1},   {38, 40, 39}, {39, 40, 39}, {44, 40, 45},
      {45, 40, 45}, {79, 40, 79}, {19, 80, 20}, {79, 80, 80},
  };
  // At width 40 the column is x rounded down to an even number, plus 1: x 44 and 45 both give 45,
  // which is 2 * 23 - 1 for text column 23. At width 80 it is just x + 1.
  for (const Case& c : cases) {
    // Both start as up, yet the release still gives one event, so each case can read its position
    // from a single report.
    bool left = false, right = false;
    auto ev = decodeMouse(BUTTON1_RELEASED, 21, c.x, left, right, c.width);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].col, c.col) << "x " << c.x << " width " << c.width;
    EXPECT_EQ(ev[0].row, 22);
  }
}

// A press outside the 25 by 80 area is still reported, with row and column 0, so the button state
// stays in step. The middle button isn't tracked and gives no event at all.
TEST(MouseDecodeTest, PositionsOffTheScreenReportNoCell) {
  bool left = false, right = false;
  auto ev = decodeMouse(BUTTON1_PRESSED, 30, 100, left, right);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].row, 0);
  EXPECT_EQ(ev[0].col, 0);
  EXPECT_TRUE(decodeMouse(BUTTON2_PRESSED, 1, 1, left, right).empty());
}

// Up is -1 and down is 1. A wheel turn passes the held buttons through unchanged, so a left button
// held while scrolling isn't taken as released.
TEST(MouseDecodeTest, TheWheelTurnsUpAndDownKeepingTheButtons) {
  bool left = true, right = false;
  auto ev = decodeMouse(BUTTON4_PRESSED, 4, 9, left, right);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].wheel, -1);
  EXPECT_TRUE(ev[0].left);
  ev = decodeMouse(BUTTON5_PRESSED, 4, 9, left, right);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].wheel, 1);
  EXPECT_TRUE(left);
}

// Reports in the form curses was not told of: SGR 1006 under a terminfo entry that names
// X10 (tmux), X10 under one that names SGR (xterm).
TEST(MouseReportTest, BothFormsParse) {
  // The text starts at "[", without the ESC before it. "used" is the number of characters the
  // report takes up, -1 while it may still be growing and 0 when it can't be a mouse report. In
  // the third case 9 are used and "xyz" is left over. The older form adds 32 to each value, so
  // 0x2a, or 42, is column 10. In the SGR form a final "M" is a press and "m" a release.
  struct Case {
    std::u32string text;
    int used;
    MouseReport report;
  } cases[] = {
      {U"[<0;10;5M", 9, {0, 10, 5, true, false}},
      {U"[<2;80;25m", 10, {2, 80, 25, true, true}},
      {U"[<65;3;4Mxyz", 9, {65, 3, 4, true, false}},
      {U"[M\x20\x2a\x25", 5, {0, 10, 5, false, false}},
      {U"[M\x23\x2a\x25", 5, {3, 10, 5, false, false}},
      // Not yet whole: more may come.
      {U"[", -1, {}},
      {U"[<", -1, {}},
      {U"[<0;10", -1, {}},
      {U"[M\x20", -1, {}},
      // Not mouse reports: the keys they are stay keys.
      {U"[A", 0, {}},
      {U"[<0;;5M", 0, {}},
      {U"[<0;1;2;3M", 0, {}},
      {U"[<a", 0, {}},
      {U"O", 0, {}},
  };
  for (const Case& c : cases) {
    MouseReport r;
    const int used = parseMouseReport(c.text, r);
    EXPECT_EQ(used, c.used) << c.text.size();
    // Without a whole report there are no fields worth comparing.
    if (used <= 0) continue;
    EXPECT_EQ(r.code, c.report.code);
    EXPECT_EQ(r.x, c.report.x);
    EXPECT_EQ(r.y, c.report.y);
    EXPECT_EQ(r.sgr, c.report.sgr);
    EXPECT_EQ(r.release, c.report.release);
  }
}

TEST(MouseReportTest, DecodesLikeTheCursesReports) {
  bool left = false, right = false;
  // Captures the two button flags by reference, so the calls below form one sequence: each result
  // depends on the reports before it, and reordering them changes what is expected.
  auto one = [&](MouseReport r) {
    auto ev = decodeMouseReport(r, left, right);
    return ev;
  };
  auto ev = one({0, 10, 5, true, false});  // SGR left press
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_EQ(ev[0].col, 10);
  EXPECT_TRUE(ev[0].left);
  ev = one({2, 10, 5, true, false});  // right press, left still down
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_TRUE(ev[0].left && ev[0].right);
  ev = one({0, 11, 5, true, true});  // SGR left release
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_FALSE(ev[0].left);
  EXPECT_TRUE(ev[0].right);
  // Code 3 doesn't say which button was let go, so each held one is released. Here only the right
  // button is still down, which gives one event; the same report again gives none.
  ev = one({3, 12, 6, false, false});  // X10 release: every button that is down
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_FALSE(ev[0].right);
  EXPECT_EQ(ev[0].col, 12);
  EXPECT_TRUE(one({3, 12, 6, false, false}).empty());  // nothing down
  ev = one({64, 1, 1, true, false});
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].wheel, -1);
  EXPECT_EQ(one({65, 1, 1, false, false}).at(0).wheel, 1);
  // Code 32 marks movement, which gives no event even though its low bits are those of a left
  // press.
  EXPECT_TRUE(one({32, 4, 4, true, false}).empty());  // motion
  EXPECT_TRUE(one({1, 4, 4, true, false}).empty());   // middle button
  ev = one({0, 90, 30, true, false});                 // off the screen
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].row, 0);
  EXPECT_EQ(ev[0].col, 0);
  // Ends the left press made off the screen just above. Column 20 counts from 1, so x is 19; at
  // width 40 that rounds down to 18, plus 1 is 19.
  ev = decodeMouseReport({0, 20, 3, true, true}, left, right, 40);
  EXPECT_EQ(ev.at(0).col, 19);
}

// Display type Monochrome on a colour terminal: four greys by brightness, and text that
// would vanish into its background stays readable.
TEST(MonochromeTest, ColoursShowAsGreys) {
  // Indexed by PC colour; the values are PC colours too: 0 black, 8 dark grey, 7 light grey and 15
  // white. Blue (1) goes to black like 0, which is why blue on black needs the extra handling
  // tested below.
  const int expected[16] = {0, 0, 8, 8, 8, 8, 8, 7, 8, 8, 7, 7, 7, 7, 15, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(monochromeGrey(pc), expected[pc]) << pc;
  // Two different colours can fall on the same grey, and then only the text moves. Blue on black
  // would be 0 on 0, so the text becomes 7; 7 on 10 would be 7 on 7, so it becomes 0. Colours that
  // were equal from the start stay equal, since that text is meant to be hidden.
  struct Case {
    int fg, bg, wantFg, wantBg;
  } cases[] = {
      {1, 0, 7, 0},    // normal text of the monochrome colour map: light grey on black
      {15, 0, 15, 0},  // its highlights
      {0, 2, 0, 8},    // the menu bar's black on green
      {14, 1, 15, 0},  // a window's yellow on blue
      {7, 10, 0, 7},   // same grey, light: black text
      {3, 3, 8, 8},    // the same colour stays hidden
  };
  for (const Case& c : cases) {
    // Copies, because monochromeColors changes its arguments in place and the messages below need
    // the original pair.
    int fg = c.fg, bg = c.bg;
    monochromeColors(fg, bg);
    EXPECT_EQ(fg, c.wantFg) << c.fg << " on " << c.bg;
    EXPECT_EQ(bg, c.wantBg) << c.fg << " on " << c.bg;
  }
  // The greys are worked out as PC colours first and mapped to curses numbers after that: 14 on 1
  // becomes 15 on 0, then cursesColor is applied to each.
  const CellLook look = cellLook(14, 1, 256, false, true);
  EXPECT_EQ(look.fg, cursesColor(15));
  EXPECT_EQ(look.bg, cursesColor(0));
}

TEST(TerminalTest, NoticesBreakToTheTerminalsWidth) {
  EXPECT_EQ(wrapText(kEnlargeNotice, 80), std::vector<std::string>{kEnlargeNotice});
  EXPECT_EQ(wrapText(kEnlargeNotice, 40),
            (std::vector<std::string>{"Enlarge the window to at least 80",
                                      "columns and 24 rows, or press Q to quit."}));
  EXPECT_EQ(wrapText("abcdef", 4), (std::vector<std::string>{"abcd", "ef"}));
  EXPECT_TRUE(wrapText("abc", 0).empty());
}

TEST(TerminalTest, TooSmallNoticeNamesBothSizes) {
  EXPECT_EQ(tooSmallNotice(23, 80), "Talvorin needs a terminal of at least 80x24; it is 80x23.");
  EXPECT_EQ(noticeLines(23, 80, false),
            (std::vector<std::string>{tooSmallNotice(23, 80), kEnlargeNotice}));
  EXPECT_EQ(noticeLines(23, 80, true),
            (std::vector<std::string>{tooSmallNotice(23, 80), kNoticeQuitQuestion}));
}

TEST(TerminalTest, KeysOnTheNoticeQuitOnlyDuringStartUpOrAfterTheQuestion) {
  using A = NoticeAction;
  struct Case {
    const char* key;
    A duringStartUp, afterStartUp, whileAsked;
  };
  const Case cases[] = {
      {"q", A::Quit, A::Ask, A::Ignore},           {"Q", A::Quit, A::Ask, A::Ignore},
      {"\x1b", A::Quit, A::Ignore, A::StopAsking}, {"y", A::Ignore, A::Ignore, A::Quit},
      {"Y", A::Ignore, A::Ignore, A::Quit},        {"\r", A::Ignore, A::Ignore, A::Quit},
      {"n", A::Ignore, A::Ignore, A::StopAsking},  {"N", A::Ignore, A::Ignore, A::StopAsking},
      {"x", A::Ignore, A::Ignore, A::Ignore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(noticeKey(c.key, false, false), c.duringStartUp);
    EXPECT_EQ(noticeKey(c.key, true, false), c.afterStartUp);
    EXPECT_EQ(noticeKey(c.key, true, true), c.whileAsked);
  }
}

// --- the real terminal end ---------------------------------------------------
// tests/e2e/probe_terminal.sh runs this test inside tmux (TALVORIN_TERMINAL_PROBE set to
// 80 or 40, the screen width) and checks what it draws and echoes.
}  // namespace
}  // namespace tv::term

namespace tv {
namespace {

TEST(TerminalProbe, EchoesDecodedInput) {
  const char* mode = std::getenv("TALVORIN_TERMINAL_PROBE");
  if (mode == nullptr) GTEST_SKIP() << "runs only inside the end-to-end terminal test";
  Tui t;
  // The unique_ptr owns the console and t only borrows it. The wheel guard is declared last, so it
  // is destroyed first, while both still exist.
  std::unique_ptr<Console> console = makeTerminalConsole();
  t.console = console.get();
  const WheelAsKeys wheel(t);
  Screen& s = t.screen;
  if (std::string(mode) == "40") setWidth(s, 40);
  setColor(s, 15, 1);
  clearScreen(s);
  printLine(s, "\xC9\xCD\xBB\xB2\x82\x01");
  setColor(s, 0, 7);
  printLine(s, "ready");
  setColor(s, 15, 1);
  // Row 25 doesn't scroll with line ends, so this text stays in place while the echoes above it
  // move.
  locate(s, 25, 1);
  printText(s, "bottom");
  locate(s, 4, 1);
  for (;;) {
    // Keys are taken before mouse events, and the loop waits only once both are used up. Waiting
    // earlier could leave input that has already arrived unanswered.
    std::string k = readKey(t);
    if (k == "q") break;
    if (k == "c") {  // clears the echoes, so that later ones do not scroll the screen
      for (int row = 4; row <= 24; ++row) {
        locate(s, row, 1);
        printText(s, std::string(80, ' '));
      }
      locate(s, 4, 1);
      continue;
    }
    if (k == "p") {
      // The brackets make an empty reply and any blanks at its ends visible.
      printLine(s, "reply [" + promptLine(t, "Name", true) + "]");
      continue;
    }
    if (!k.empty()) {
      std::string line = "key";
      // Reads bytes as unsigned, so those above 127 print as positive numbers: é is 130. An arrow
      // up prints as "key 0 72".
      for (unsigned char c : k) line += " " + std::to_string(c);
      printLine(s, line);
      continue;
    }
    if (!t.input.mouse.empty()) {
      const MouseState m = mousePoll(t);
      printLine(s, "mouse " + std::to_string(m.row) + " " + std::to_string(m.col) +
                       (m.left ? " L" : " -") + (m.right ? " R" : " -"));
      continue;
    }
    waitInput(t, WaitFor::KeysAndMouse);
  }
  // Reached only through "q", the one way out of the loop.
  console->shutdown();
}

}  // namespace
}  // namespace tv
