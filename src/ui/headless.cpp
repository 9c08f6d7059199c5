// The headless console end: input comes from a script, time from a virtual clock.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "ui/console.h"
#include "ui/keys.h"
#include "ui/terminal_codec.h"

namespace tv {

namespace {

// A screen loop that polls without ever waiting would hang a test on an empty script;
// after this many fruitless non-blocking polls in a row the script counts as exhausted.
constexpr int kIdlePollLimit = 1'000'000;

// A mouse step on a terminal cell as the screen cell it shows (0, 0 outside it).
MouseEvent onScreen(const HeadlessConsole& c, MouseEvent e) {
  int y = e.row - 1, x = e.col - 1;
  if (!toScreenCell(c.view, y, x)) {
    e.row = e.col = 0;
    return e;
  }
  e.row = y + 1;
  e.col = c.shown.width == 40 ? x / 2 * 2 + 1 : x + 1;
  return e;
}

// Moves every Key and Mouse step up to the next Pause into the queues.
bool takeSteps(HeadlessConsole& c, InputQueues& q) {
  std::deque<ScriptStep>& script = c.script;
  bool took = false;
  while (!script.empty() && script.front().kind != ScriptStep::Pause) {
    ScriptStep& st = script.front();
    if (st.kind == ScriptStep::Key)
      q.keys.push_back(std::move(st.key));
    else
      q.mouse.push_back(st.onTerminal ? onScreen(c, st.mouse) : st.mouse);
    script.pop_front();
    took = true;
  }
  return took;
}

}  // namespace

void HeadlessConsole::present(const Screen& s) {
  ++presents;
  view = layoutViewport(s, lines, cols);
  if (lines != kRows || cols != kCols) shown = s;
}

void HeadlessConsole::beep() {
  log.push_back("beep");
}

void HeadlessConsole::pollInput(InputQueues& q, std::optional<Clock::duration> timeout) {
  const bool nonBlocking = timeout && *timeout <= Clock::duration::zero();
  if (!nonBlocking) idlePolls = 0;
  std::optional<Clock::duration> left = timeout;
  for (;;) {
    if (takeSteps(*this, q)) {
      idlePolls = 0;
      return;
    }
    if (nonBlocking) {
      if (++idlePolls > kIdlePollLimit) {
        idlePolls = 0;
        throw ScriptExhausted{};
      }
      return;
    }
    if (script.empty()) {
      if (!left) throw ScriptExhausted{};
      clock += *left;
      return;
    }
    // A pause: virtual time passes until the next step or the end of the wait.
    Clock::duration& pause = script.front().pause;
    if (left && *left < pause) {
      clock += *left;
      pause -= *left;
      return;
    }
    clock += pause;
    if (left) *left -= pause;
    script.pop_front();
  }
}

std::string keyCode(std::string_view name) {
  struct Named {
    std::string_view name;
    std::string code;
  };
  static const Named named[] = {
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Space", " "},
      {"Backspace", "\b"},
      {"Home", std::string(keys::Home)},
      {"Up", std::string(keys::Up)},
      {"PgUp", std::string(keys::PgUp)},
      {"Left", std::string(keys::Left)},
      {"Right", std::string(keys::Right)},
      {"End", std::string(keys::End)},
      {"Down", std::string(keys::Down)},
      {"PgDn", std::string(keys::PgDn)},
      {"Ins", std::string(keys::Ins)},
      {"Del", std::string(keys::Del)},
      {"ShiftTab", std::string(keys::ShiftTab)},
  };
  for (const auto& n : named)
    if (n.name == name) return n.code;
  // "F10" gives f = 10 and scan code 59 - 1 + 10 = 68. A lone "F" is too short for this branch and
  // ends up as the plain letter below.
  if (name.size() >= 2 && name[0] == 'F') {
    int f = 0;
    for (char ch : name.substr(1)) {
      if (ch < '0' || ch > '9') throw std::invalid_argument("unknown key name");
      f = f * 10 + (ch - '0');
    }
    if (f < 1 || f > 10) throw std::invalid_argument("unknown key name");
    return keys::extended(keys::kScanF1 - 1 + f);
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt-") {
    std::string code = keys::altKey(name[4]);
    if (code.empty()) throw std::invalid_argument("unknown key name");
    return code;
  }
  if (name.size() == 1) return std::string(name);
  throw std::invalid_argument("unknown key name");
}

void typeText(HeadlessConsole& c, std::string_view text) {
  // Each byte becomes a key of its own without a name lookup, so "Up" typed here is two letters.
  for (char ch : text) {
    ScriptStep st;
    st.kind = ScriptStep::Key;
    st.key = std::string(1, ch);
    c.script.push_back(std::move(st));
  }
}

void sendBytes(HeadlessConsole& c, std::string_view bytes) {
  for (char32_t ch : term::decodeInputBytes(bytes, true)) {
    ScriptStep st;
    st.kind = ScriptStep::Key;
    st.key = term::decodeKey(false, uint32_t(ch));
    if (!st.key.empty()) c.script.push_back(std::move(st));
  }
}

void pressKey(HeadlessConsole& c, std::string_view name) {
  ScriptStep st;
  st.kind = ScriptStep::Key;
  st.key = keyCode(name);
  c.script.push_back(std::move(st));
}

namespace {

void click(HeadlessConsole& c, int row, int col, bool right) {
  ScriptStep st;
  st.kind = ScriptStep::Mouse;
  st.mouse = MouseEvent{row, col, !right, right};
  c.script.push_back(st);
  // The release has both buttons up, which is what loops waiting for a button to be let go look
  // for.
  st.mouse = MouseEvent{row, col, false, false};
  c.script.push_back(st);
}

}  // namespace

void clickAt(HeadlessConsole& c, int row, int col) {
  click(c, row, col, false);
}
void rightClickAt(HeadlessConsole& c, int row, int col) {
  click(c, row, col, true);
}

void clickOnTerminal(HeadlessConsole& c, int row, int col) {
  ScriptStep st;
  st.kind = ScriptStep::Mouse;
  st.onTerminal = true;
  st.mouse = MouseEvent{row, col, true, false};
  c.script.push_back(st);
  st.mouse = MouseEvent{row, col, false, false};
  c.script.push_back(st);
}

std::string terminalRowText(const HeadlessConsole& c, int row) {
  std::string out(size_t(std::max(c.cols, 0)), ' ');
  const int screenRow = screenRowAt(c.view, row - 1);
  if (screenRow != 0) {
    const bool narrow = c.shown.width == 40;
    for (int x = 0; x < kCols; ++x) {
      const size_t at = size_t(c.view.left + x);
      if (at >= out.size() || (narrow && x % 2 == 1)) continue;
      out[at] = char(c.shown.cells[size_t(screenRow - 1)][size_t(narrow ? x / 2 : x)].ch);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void wheelAt(HeadlessConsole& c, int row, int col, int turn) {
  ScriptStep st;
  st.kind = ScriptStep::Mouse;
  st.mouse = MouseEvent{row, col, false, false, turn};
  c.script.push_back(st);
}

void pauseFor(HeadlessConsole& c, Clock::duration d) {
  ScriptStep st;
  st.kind = ScriptStep::Pause;
  st.pause = d;
  c.script.push_back(st);
}

}  // namespace tv
