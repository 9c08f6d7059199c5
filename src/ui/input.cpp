// Keyboard and mouse input over the console end, the waits that block instead of
// spinning, and prompted line input.
#include <charconv>
#include <string>

#include "ui/keys.h"
#include "ui/tui.h"

namespace tv {

namespace {

constexpr auto kPresentInterval = std::chrono::milliseconds(33);  // ~30 presents a second
constexpr size_t kMaxReply = 255;  // longest reply a prompted line accepts

// Turns of the wheel leave the mouse queue: as Up and Down keys where a screen asked for
// that, else dropped.
void takeWheel(Tui& t) {
  auto& q = t.input.mouse;
  for (auto it = q.begin(); it != q.end();) {
    if (it->wheel == 0) {
      ++it;
      continue;
    }
    if (t.wheelAsKeys) t.input.keys.emplace_back(it->wheel < 0 ? keys::Up : keys::Down);
    it = q.erase(it);
  }
}

void pollNow(Tui& t) {
  if (t.console) t.console->pollInput(t.input, Clock::duration::zero());
  takeWheel(t);
}

void applyMouse(Tui& t, const MouseEvent& e) {
  t.mouse.row = e.row;
  t.mouse.col = e.col;
  t.mouse.left = e.left;
  t.mouse.right = e.right;
}

// Mouse events nobody asked for are folded into the mouse state and dropped.
void dropMouse(Tui& t) {
  takeWheel(t);
  while (!t.input.mouse.empty()) {
    applyMouse(t, t.input.mouse.front());
    t.input.mouse.pop_front();
  }
}

bool wanted(const Tui& t, WaitFor what) {
  if (!t.input.keys.empty()) return true;
  return what == WaitFor::KeysAndMouse && !t.input.mouse.empty();
}

// Erases the character just before the print position, going back over a wrap.
void eraseBack(Screen& s) {
  if (s.pendingWrap) {
    s.pendingWrap = false;
  } else if (s.col > 1) {
    --s.col;
  } else if (s.row > 1) {
    --s.row;
    s.col = s.width;
  } else {
    return;
  }
  putCell(s, s.row, s.col, ' ');
}

// A number as the console's line input reads one: optional blanks, a sign, digits, an
// optional point and digits, optional blanks; an empty reply is 0.
bool parseNumber(std::string_view text, double& out) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  if (i == n) {
    out = 0;
    return true;
  }
  std::string clean;
  if (text[i] == '+')
    ++i;
  else if (text[i] == '-')
    clean += text[i++];
  bool digits = false;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    clean += text[i++];
    digits = true;
  }
  if (i < n && text[i] == '.') {
    clean += text[i++];
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      clean += text[i++];
      digits = true;
    }
  }
  if (i != n || !digits) return false;
  // from_chars reads the same form whatever the locale's decimal point is.
  std::from_chars(clean.data(), clean.data() + clean.size(), out);
  return true;
}

}  // namespace

std::string readKey(Tui& t) {
  takeWheel(t);
  if (t.input.keys.empty()) pollNow(t);
  if (t.input.keys.empty()) return "";
  std::string k = std::move(t.input.keys.front());
  t.input.keys.pop_front();
  return k;
}

MouseState mousePoll(Tui& t) {
  if (!t.mousePresent) {
    t.input.mouse.clear();
    return MouseState{};
  }
  takeWheel(t);
  if (t.input.mouse.empty()) pollNow(t);
  if (!t.input.mouse.empty()) {
    applyMouse(t, t.input.mouse.front());
    t.input.mouse.pop_front();
  }
  return t.mouse;
}

void waitInput(Tui& t, WaitFor what, std::optional<Clock::duration> timeout) {
  presentScreen(t, true);
  if (!t.console) return;
  if (what == WaitFor::KeysAndMouse && !t.mousePresent) what = WaitFor::Keys;
  const Clock::time_point start = t.console->now();
  for (;;) {
    if (what == WaitFor::Keys) dropMouse(t);
    if (wanted(t, what)) return;
    std::optional<Clock::duration> left;
    if (timeout) {
      auto spent = t.console->now() - start;
      if (spent >= *timeout) return;
      left = *timeout - spent;
    }
    t.console->pollInput(t.input, left);
    takeWheel(t);
    // A timed wait returns once its time is up even if only dropped input came.
    if (timeout && t.console->now() - start >= *timeout) {
      if (what == WaitFor::Keys) dropMouse(t);
      return;
    }
  }
}

std::string waitKey(Tui& t) {
  for (;;) {
    std::string k = readKey(t);
    if (!k.empty()) return k;
    waitInput(t, WaitFor::Keys);
  }
}

bool waitYesOrNo(Tui& t) {
  Screen& s = t.screen;
  const bool cursorWas = s.cursorVisible;
  s.cursorVisible = true;
  bool yes = false;
  for (;;) {
    const std::string k = keys::upperKey(waitKey(t));
    if (k == "Y" || k == "N" || k == keys::Esc) {
      yes = k == "Y";
      break;
    }
    beep(t);
  }
  s.cursorVisible = cursorWas;
  return yes;
}

void beep(Tui& t) {
  if (t.console) t.console->beep();
}

Clock::time_point now(const Tui& t) {
  return t.console ? t.console->now() : Clock::now();
}

bool presentDue(const Tui& t) {
  return t.console && (!t.lastPresent || t.console->now() - *t.lastPresent >= kPresentInterval);
}

void presentScreen(Tui& t, bool force) {
  if (!t.console) return;
  const Clock::time_point at = t.console->now();
  if (!force && t.lastPresent && at - *t.lastPresent < kPresentInterval) return;
  t.console->present(t.screen);
  t.lastPresent = at;
}

std::string promptLine(Tui& t, std::string_view prompt, bool question) {
  return *promptLineOrEsc(t, prompt, question, false);
}

std::optional<std::string> promptLineOrEsc(Tui& t, std::string_view prompt, bool question,
                                           bool escLeaves) {
  Screen& s = t.screen;
  printText(s, prompt);
  if (question) printText(s, "? ");
  const bool cursorWas = s.cursorVisible;
  s.cursorVisible = true;
  std::string reply;
  for (;;) {
    std::string k = waitKey(t);
    if (k.size() != 1) continue;  // extended keys do not edit the line
    const unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == 13) break;
    if (c == 8) {
      if (!reply.empty()) {
        reply.pop_back();
        eraseBack(s);
      }
    } else if (c == 27) {
      if (escLeaves && reply.empty()) {
        newLine(s);
        s.cursorVisible = cursorWas;
        return std::nullopt;
      }
      while (!reply.empty()) {
        reply.pop_back();
        eraseBack(s);
      }
    } else if (c >= 32 && c != 127) {
      if (reply.size() >= kMaxReply) {
        beep(t);
        continue;
      }
      reply += char(c);
      printText(s, k);
    }
  }
  newLine(s);
  s.cursorVisible = cursorWas;
  return reply;
}

double promptNumber(Tui& t, std::string_view prompt, bool question) {
  for (;;) {
    std::string reply = promptLine(t, prompt, question);
    double v = 0;
    if (parseNumber(reply, v)) return v;
    printLine(t.screen, "Redo from start");
  }
}

std::optional<double> promptNumberOrEsc(Tui& t, std::string_view prompt, bool question) {
  for (;;) {
    const std::optional<std::string> reply = promptLineOrEsc(t, prompt, question, true);
    if (!reply) return std::nullopt;
    double v = 0;
    if (parseNumber(*reply, v)) return v;
    printLine(t.screen, "Redo from start");
  }
}

void waitMouseEvent(Tui& t, std::optional<Clock::duration> timeout) {
  if (!t.input.mouse.empty() || t.console == nullptr) return;
  presentScreen(t);
  t.console->pollInput(t.input, timeout);
}

namespace {

// One step of waitEvent's mouse side; true with e set when it has an event.
bool mouseEvent(Tui& t, const EventWait& w, bool held, InputEvent& e) {
  const bool wasLeft = t.mouse.left;
  if (w.changes) {
    if (t.input.mouse.empty()) return false;
    const MouseState m = mousePoll(t);
    if (m.left == wasLeft) return false;  // the other button, or the same state again
    e = InputEvent{m.left ? EventKind::Press : EventKind::Release, "", MouseButton::Left, m.row,
                   m.col};
    return true;
  }
  const MouseState m = mousePoll(t);
  e.row = m.row;
  e.col = m.col;
  if (m.left) {
    e.kind = held && wasLeft ? EventKind::Held : EventKind::Press;
  } else if (w.rightButton && m.right) {
    e.kind = EventKind::Press;
    e.button = MouseButton::Right;
  } else if (w.releases && wasLeft) {
    e.kind = EventKind::Release;
  } else {
    return false;
  }
  return true;
}

}  // namespace

InputEvent waitEvent(Tui& t, const EventWait& w) {
  const Clock::time_point start = now(t);
  bool held = false;
  if (w.heldRepeat && t.mouse.left) {
    waitMouseEvent(t, *w.heldRepeat);
    held = true;
  }
  auto keyEvent = [&](InputEvent& e) {
    if (w.keysStay) {
      takeWheel(t);
      if (t.input.keys.empty()) return false;
      e.kind = EventKind::Key;
      return true;
    }
    e.key = readKey(t);
    if (e.key.empty()) return false;
    e.kind = EventKind::Key;
    return true;
  };
  for (;;) {
    InputEvent e;
    if (w.keysFirst && !w.mouseOnly && keyEvent(e)) return e;
    if (mouseEvent(t, w, held, e)) return e;
    // In the toolkit's way a mouse event that changed nothing is dropped and the queues
    // are looked at again before waiting.
    if (w.changes && !t.input.mouse.empty()) continue;
    if (!w.keysFirst && !w.mouseOnly && keyEvent(e)) return e;
    held = false;
    std::optional<Clock::duration> left;
    if (w.timeout) {
      const Clock::duration spent = now(t) - start;
      if (spent >= *w.timeout) return InputEvent{};
      left = *w.timeout - spent;
    }
    if (w.mouseOnly)
      waitMouseEvent(t, left);
    else
      waitInput(t, WaitFor::KeysAndMouse, left);
  }
}

MouseState waitRelease(Tui& t, MouseButton b) {
  for (;;) {
    const MouseState m = mousePoll(t);
    if (!(b == MouseButton::Left ? m.left : m.right)) return m;
    if (t.input.mouse.empty()) {
      if (!t.console) return m;
      presentScreen(t);
      t.console->pollInput(t.input, std::nullopt);
    }
  }
}

void waitKeyOrClick(Tui& t) {
  EventWait w;
  w.keysFirst = true;
  const InputEvent e = waitEvent(t, w);
  if (e.kind == EventKind::Press) waitRelease(t);
}

}  // namespace tv
