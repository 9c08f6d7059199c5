// The seam between the screen model and its two ends: the ncurses terminal and the
// headless end the tests script. This is the only class hierarchy in the program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/screen.h"
#include "ui/viewport.h"

namespace tv {

struct Console {
  virtual ~Console() = default;
  // Shows what changed in the model since the last call; cheap when nothing did.
  virtual void present(const Screen& s) = 0;
  // Moves decoded input into the queues. With timeout zero it never blocks; with a
  // timeout it waits until at least one event arrives or the time passes; nullopt waits
  // without limit. A resize is handled inside (redraw or the too-small notice).
  virtual void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) = 0;
  virtual void beep() = 0;
  // False on a console that cannot show 40 columns.
  virtual bool supports40Columns() const = 0;
  // The clock screens use for their timed waits (the headless end keeps a virtual one).
  virtual Clock::time_point now() const = 0;
  // Gives the real terminal back before another program runs in place of this one, or
  // before the program ends. Safe to call more than once.
  virtual void shutdown() = 0;
  // True when the end can show the Unicode braille patterns of Cell::braille.
  virtual bool showsBraille() const { return false; }
  // Shows every colour as one of four greys by its brightness, as a monochrome monitor
  // would (the display type Monochrome); the screen model keeps its colours.
  virtual void showInGreys(bool on) { (void)on; }
  // Start-up is over: from now on Q on the terminal's "too small" notice asks the quit
  // question instead of ending the program, and Esc there does nothing.
  virtual void startupOver() {}
};

// Thrown by the terminal end while the terminal is too small for the screen, by Q or
// Esc during start-up and by a yes to the notice's quit question after it: the program
// ends (status 0) with the terminal given back.
struct TerminalQuit {};

// The terminal end (terminal.cpp). Throws std::runtime_error when no terminal is usable.
std::unique_ptr<Console> makeTerminalConsole();

// The headless end (headless.cpp): a script of keys, mouse events and pauses in,
// the model read back by the tests.
struct ScriptStep {
  enum Kind { Key, Mouse, Pause } kind = Key;
  std::string key;   // Key
  MouseEvent mouse;  // Mouse
  // Mouse: row and col are the terminal's cell (from 1), mapped to the screen's cell by
  // the layout of the last present, as the terminal end maps a report.
  bool onTerminal = false;
  Clock::duration pause{};  // Pause: virtual time that passes before the next step
};

// Thrown by the headless end when a screen waits for input the script no longer has.
struct ScriptExhausted {};

struct HeadlessConsole : Console {
  std::deque<ScriptStep> script;
  // The terminal it stands for: 80x25 unless a test sets another size. Each present lays
  // the screen out on it (view) and, on another size, keeps the screen shown.
  int lines = kRows, cols = kCols;
  Viewport view;
  Screen shown;
  std::vector<std::string> log;  // "beep" and similar device effects, in order
  bool can40 = true;
  Clock::time_point clock{};  // virtual time
  int presents = 0;
  int idlePolls = 0;  // non-blocking polls in a row that found nothing

  void present(const Screen& s) override;
  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override;
  void beep() override;
  bool supports40Columns() const override { return can40; }
  Clock::time_point now() const override { return clock; }
  void shutdown() override {}
  bool greys = false;
  void showInGreys(bool on) override { greys = on; }
  bool braille = true;
  bool showsBraille() const override { return braille; }
};

// Script helpers for tests: keys("abc") types three keys; extended keys use the
// names in keyCode(): "Up", "Down", "PgUp", "PgDn", "Home", "End", "F1".."F10", "Enter",
// "Esc", "Tab", "Space", "Alt-F" and so on.
std::string keyCode(std::string_view name);
void typeText(HeadlessConsole& c, std::string_view text);
// Keys as the terminal end makes them from the bytes a UTF-8 terminal sends: "\xc3\xa9"
// is é, a byte that is not UTF-8 its code page 437 character.
void sendBytes(HeadlessConsole& c, std::string_view bytes);
void pressKey(HeadlessConsole& c, std::string_view name);
// A left click: press then release at row, col (80-column scale).
void clickAt(HeadlessConsole& c, int row, int col);
void rightClickAt(HeadlessConsole& c, int row, int col);
// A left click on the terminal's cell row, col (from 1), wherever the screen sits.
void clickOnTerminal(HeadlessConsole& c, int row, int col);
// What terminal row (from 1) shows after the last present: the screen's cells where it
// sits (doubled in 40 columns), blanks around it; trailing blanks removed.
std::string terminalRowText(const HeadlessConsole& c, int row);

// A turn of the mouse wheel at row, col: -1 up, +1 down.
void wheelAt(HeadlessConsole& c, int row, int col, int turn);
void pauseFor(HeadlessConsole& c, Clock::duration d);

}  // namespace tv
