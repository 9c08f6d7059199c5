// Framed pop-up windows with push buttons and the dialog loop. Each window keeps the
// cells it covers so that closing it, in any order, puts back exactly what was there.
#include <algorithm>
#include <string>

#include "ui/keys.h"
#include "ui/toolkit_draw.h"
#include "ui/tui.h"

namespace tv {

namespace {

// Handles run from 1 to 10. Zero stays free because currentWindow returns it for "no window" and
// windowClose takes it as "close them all".
constexpr int kMaxHandle = 10;

// A spec's four coordinates name the interior, edges included; the frame lies one cell outside
// them.
tk::Rect interiorOf(const WindowSpec& w) {
  return tk::Rect{w.top, w.left, w.bottom, w.right};
}
tk::Rect frameOf(const WindowSpec& w) {
  return tk::Rect{w.top - 1, w.left - 1, w.bottom + 1, w.right + 1};
}
// The region saved before drawing and put back on removal. It has to take in the shadow as well as
// the frame, or closing a window would leave its shadow on the screen.
tk::Rect coveredBy(const WindowSpec& w) {
  return tk::withShadow(frameOf(w));
}
// Three cells on the top frame edge, starting at the interior's first column. They must match the
// places where drawChrome puts the bracketed mark, or clicks would miss it.
tk::Rect closeBoxOf(const WindowSpec& w) {
  return tk::Rect{w.top - 1, w.left, w.top - 1, w.left + 2};
}
int interiorWidth(const WindowSpec& w) {
  return w.right - w.left + 1;
}

// The result is a position in the stack, bottom first, and goes stale as soon as a window is
// removed or brought to the front.
int indexOf(const Tui& t, int handle) {
  for (size_t i = 0; i < t.windows.size(); ++i)
    if (t.windows[i].layout.handle == handle) return int(i);
  return -1;
}

// The last element is the front window. The pointer leads into the vector, so it must not be used
// after a push or an erase.
Window* current(Tui& t) {
  return t.windows.empty() ? nullptr : &t.windows.back();
}

// Where a push button lies on the screen. Buttons sit at interior coordinates; the
// row just below the interior (the bottom edge of the frame) may hold them too.
tk::Rect buttonRect(const Window& w, const Button& b) {
  // The four extra cells are the brackets and blanks around the caption: "YES" takes 7. Rows and
  // columns count from 1, hence the -1 below.
  const int width = int(b.caption.size()) + 4;
  const int row = w.layout.top + b.row - 1;
  const int left = w.layout.left + b.col - 1;
  return tk::Rect{row, left, row, left + width - 1};
}

// Tests just where the button starts. One that starts inside but runs past the right edge still
// counts as visible, so the click tests also compare the column with the interior's right edge.
bool buttonVisible(const Window& w, const Button& b) {
  const tk::Rect r = buttonRect(w, b);
  return r.top >= w.layout.top && r.top <= w.layout.bottom + 1 && r.left >= w.layout.left &&
         r.left <= w.layout.right;
}

void drawButton(Screen& s, const Window& w, const Button& b, bool focused) {
  if (!buttonVisible(w, b)) return;
  const tk::Rect r = buttonRect(w, b);
  // The focused button is shown in reverse video, which reads in every colour pair.
  const int fg = focused ? w.layout.textBg : w.layout.textFg;
  const int bg = focused ? w.layout.textFg : w.layout.textBg;
  const std::string face = "[ " + b.caption + " ]";
  tk::putText(s, r.top, r.left, face, fg, bg, w.layout.right);
}

// Redraws the whole set, so the button that lost the focus drops its reverse video in the same
// pass.
void drawButtons(Tui& t, const Window& w) {
  for (size_t i = 0; i < w.buttons.size(); ++i)
    drawButton(t.screen, w, w.buttons[i], int(i) == w.focus);
}

void drawChrome(Screen& s, const WindowSpec& w) {
  const tk::Rect frame = frameOf(w);
  tk::drawFrame(s, frame, w.border, w.frameFg, w.frameBg);
  int titleRoom = interiorWidth(w);
  int titleLeft = w.left;
  if (w.closable) {
    tk::put(s, frame.top, w.left, '[', w.frameFg, w.frameBg);
    tk::put(s, frame.top, w.left + 1, tk::kCloseMark, w.highlight, w.frameBg);
    tk::put(s, frame.top, w.left + 2, ']', w.frameFg, w.frameBg);
    titleRoom -= 4;  // the close box and a blank after it
    titleLeft += 4;
  }
  // The room must be positive before the cast to size_t; a negative value would turn into a huge
  // length and the title would not be cut.
  if (!w.title.empty() && titleRoom > 0) {
    const std::string title = w.title.substr(0, size_t(titleRoom));
    int col = w.left + (interiorWidth(w) - int(title.size())) / 2;
    // Keeps a centred title clear of the close box. With interior columns 10 to 29 and a
    // 14-character title, centring gives column 13, which is raised to 14.
    col = std::max(col, titleLeft);
    tk::putText(s, frame.top, col, title, w.frameFg, w.frameBg, w.right);
  }
}

// Draws a whole window: shadow, frame, blank interior.
void drawWindow(Screen& s, const WindowSpec& w) {
  // Overwrites cells of the shadow and the frame, so callers run saveUnder first.
  tk::drawShadow(s, frameOf(w));
  tk::fill(s, interiorOf(w), ' ', w.textFg, w.textBg);
  drawChrome(s, w);
}

// Must run before any part of the window is drawn. The restore works out its rectangle from the
// layout again, so the layout may not change while the window is open.
void saveUnder(const Screen& s, Window& w) {
  const tk::Rect r = coveredBy(w.layout);
  w.saveTop = r.top;
  w.saveLeft = r.left;
  w.saved = tk::grab(s, r);
}

// Puts back the right picture only when no other window lies on top; removeAt therefore lifts the
// higher ones first.
void restoreUnder(Screen& s, const Window& w) {
  const tk::Rect r = coveredBy(w.layout);
  tk::paste(s, r, w.saved);
}

void saveState(const Screen& s, Window& w) {
  w.savedRow = s.row;
  w.savedCol = s.col;
  w.savedFg = s.fg;
  w.savedBg = s.bg;
}

// A pending wrap belongs to the cell the cursor stands on, so it is dropped when the cursor really
// moves and kept when it is already in place.
void restoreState(Screen& s, const Window& w) {
  if (s.row != w.savedRow || s.col != w.savedCol) s.pendingWrap = false;
  s.row = w.savedRow;
  s.col = w.savedCol;
  s.fg = w.savedFg;
  s.bg = w.savedBg;
}

// Takes window idx out of the stack. Windows above it are lifted off and put back, each
// over what is under it now, so every cell ends as if idx had never been there. The
// removed window's frame and interior are returned.
tk::CellBlock removeAt(Tui& t, int idx) {
  Screen& s = t.screen;
  const int n = int(t.windows.size());
  std::vector<tk::CellBlock> above(static_cast<size_t>(n));
  // Goes from the top down, taking each picture before uncovering what lies below. With A, B, C
  // open and A to go, C is lifted, then B, then A is removed and B and C are laid back in that
  // order.
  for (int j = n - 1; j > idx; --j) {
    // Only the frame and interior are kept. The shadow is drawn anew later, because the cells it
    // falls on may have changed.
    above[size_t(j)] = tk::grab(s, frameOf(t.windows[size_t(j)].layout));
    restoreUnder(s, t.windows[size_t(j)]);
  }
  tk::CellBlock image = tk::grab(s, frameOf(t.windows[size_t(idx)].layout));
  restoreUnder(s, t.windows[size_t(idx)]);
  // Closing the front window brings back the cursor and colours from before it opened. Removing a
  // lower one leaves the live cursor and colours alone.
  if (idx == n - 1) {
    restoreState(s, t.windows[size_t(idx)]);
  } else {
    // The window above now sits on what idx sat on, so it takes over idx's saved state.
    const Window& gone = t.windows[size_t(idx)];
    Window& next = t.windows[size_t(idx) + 1];
    next.savedRow = gone.savedRow;
    next.savedCol = gone.savedCol;
    next.savedFg = gone.savedFg;
    next.savedBg = gone.savedBg;
  }
  // The references taken above end here, so the saved state has to be handed over before the
  // erase.
  t.windows.erase(t.windows.begin() + idx);
  for (int j = idx; j < n - 1; ++j) {
    Window& w = t.windows[size_t(j)];
    // What was saved earlier may still show the removed window, so the background is captured
    // afresh before the shadow and picture go back. The picture index is one higher because the
    // erase moved the windows down.
    saveUnder(s, w);
    tk::drawShadow(s, frameOf(w.layout));
    tk::paste(s, frameOf(w.layout), above[size_t(j) + 1]);
  }
  return image;
}

}  // namespace

// Forgets the open windows without repainting what they covered.
void windowInit(Tui& t) {
  t.windows.clear();
  t.dialog = DialogState{};
}

bool windowOpen(Tui& t, const WindowSpec& layout) {
  // These limits leave room for the frame on the screen and keep row 1 free: the smallest top is
  // 3, which puts the frame on row 2.
  if (layout.left <= 1 || layout.top <= 2 || layout.right >= kCols || layout.bottom >= kRows)
    return false;
  if (layout.left > layout.right || layout.top > layout.bottom) return false;
  // A handle names one open window at most, so a second open with the same number is refused.
  // Nothing has been drawn or saved at this point.
  if (layout.handle < 1 || layout.handle > kMaxHandle || indexOf(t, layout.handle) >= 0)
    return false;
  Window w;
  w.layout = layout;
  w.fg = layout.textFg;
  w.bg = layout.textBg;
  saveUnder(t.screen, w);
  saveState(t.screen, w);
  drawWindow(t.screen, layout);
  t.windows.push_back(std::move(w));
  return true;
}

// Affects later windowPrint calls only; buttons keep the layout's text colours. The mask holds
// values to 0..15, so 17 becomes 1.
void windowTextColor(Tui& t, int fg, int bg) {
  if (Window* w = current(t)) {
    w->fg = fg & 15;
    w->bg = bg & 15;
  }
}

void windowPrint(Tui& t, PrintMode mode, std::string_view text) {
  Window* w = current(t);
  if (!w) return;
  const WindowSpec& sp = w->layout;
  const size_t width = size_t(interiorWidth(sp));
  std::vector<std::string_view> lines;
  if (mode == PrintMode::Wrap || mode == PrintMode::WordWrap) {
    size_t pos = 0;
    // The body runs at least once, so empty text still gives one empty line and uses up a row.
    do {
      std::string_view rest = text.substr(pos);
      if (rest.size() <= width) {
        lines.push_back(rest);
        break;
      }
      size_t cut = width;
      if (mode == PrintMode::WordWrap) {
        // Break at the last blank that keeps the line within the width.
        const size_t blank = rest.substr(0, width + 1).find_last_of(' ');
        // The search covers one cell more than the width, so a blank right after a full line
        // counts: at width 5, "hello world" breaks into "hello" and "world". A blank at position 0
        // is passed over, as it would give an empty line; a word longer than the width is split.
        if (blank != std::string_view::npos && blank > 0) cut = blank;
      }
      lines.push_back(rest.substr(0, cut));
      pos += cut;
      if (mode == PrintMode::WordWrap)
        while (pos < text.size() && text[pos] == ' ') ++pos;
    } while (pos < text.size());
  } else {
    lines.push_back(text.substr(0, std::min(text.size(), width)));
  }
  for (std::string_view line : lines) {
    const int row = sp.top + w->printRow - 1;
    // Counts rows that no longer fit too, so once the window is full, later prints are dropped as
    // well; nothing scrolls.
    ++w->printRow;
    if (row > sp.bottom) continue;
    int col = sp.left;
    if (mode == PrintMode::Centre) col += (int(width) - int(line.size())) / 2;
    tk::putText(t.screen, row, col, line, w->fg, w->bg, sp.right);
  }
}

// The row counts from 1 inside the window. The line runs through both side edges of the frame and
// does not move the print position.
void windowLine(Tui& t, int row) {
  Window* w = current(t);
  if (!w || row < 1 || row > w->layout.bottom - w->layout.top + 1) return;
  const WindowSpec& sp = w->layout;
  const tk::Border& b = tk::borderFor(sp.border);
  const int r = sp.top + row - 1;
  tk::put(t.screen, r, sp.left - 1, b.joinL, sp.frameFg, sp.frameBg);
  for (int c = sp.left; c <= sp.right; ++c) tk::put(t.screen, r, c, 196, sp.frameFg, sp.frameBg);
  tk::put(t.screen, r, sp.right + 1, b.joinR, sp.frameFg, sp.frameBg);
}

void buttonOpen(Tui& t, int handle, int state, std::string caption, int row, int col, int row2,
                int col2, int kind) {
  Window* w = current(t);
  if (!w || kind != 1) return;
  // Far-off positions are pulled in so that the screen arithmetic cannot overflow; such
  // a button is simply not drawn.
  auto near = [](int v) { return std::clamp(v, -kCols, 2 * kCols); };
  Button b{handle, state, std::move(caption), near(row), near(col), row2, col2, kind};
  // A handle already in use is replaced in its old place, which keeps the Tab order and the focus
  // index valid.
  auto same = std::find_if(w->buttons.begin(), w->buttons.end(),
                           [&](const Button& x) { return x.handle == handle; });
  if (same != w->buttons.end())
    *same = std::move(b);
  else
    w->buttons.push_back(std::move(b));
  drawButtons(t, *w);
}

namespace {

// A key in windowRun; true when it ends the run.
bool dialogKey(Tui& t, Window* w, const std::string& k) {
  DialogState& d = t.dialog;
  if (tk::isEnter(k) || k == " ") {
    d.event = tk::isEnter(k) ? DialogEvent::Enter : DialogEvent::Space;
    // Reports the focused button's handle, or 0 when the window has no buttons.
    d.button = w && !w->buttons.empty() ? w->buttons[size_t(w->focus)].handle : 0;
    return true;
  }
  if (tk::isEsc(k)) {
    d.event = DialogEvent::Escape;
    return true;
  }
  if ((tk::isTab(k) || tk::isShiftTab(k)) && w && w->buttons.size() > 1) {
    const int n = int(w->buttons.size());
    // Going back adds n - 1 so that the remainder never sees a negative number: with three
    // buttons, Shift+Tab from 0 gives (0 + 2) % 3 = 2.
    w->focus = (w->focus + (tk::isTab(k) ? 1 : n - 1)) % n;
    drawButtons(t, *w);
  }
  return false;
}

// A release of the left button in windowRun; true when it ends the run.
bool dialogRelease(Tui& t, Window* w, int row, int col) {
  DialogState& d = t.dialog;
  if (w) {
    for (const Button& b : w->buttons) {
      if (buttonVisible(*w, b) && buttonRect(*w, b).contains(row, col) && col <= w->layout.right) {
        d.event = DialogEvent::ButtonClicked;
        d.button = b.handle;
        return true;
      }
    }
    if (w->layout.closable && closeBoxOf(w->layout).contains(row, col)) {
      d.event = DialogEvent::CloseBox;
      return true;
    }
    // A click on the window's own frame or blank interior is swallowed here, so it cannot reach a
    // window lying underneath.
    if (frameOf(w->layout).contains(row, col)) return false;
  }
  // Searches from the front to the back, so where windows overlap the upper one gets the click.
  for (size_t i = t.windows.size(); i-- > 0;) {
    if (&t.windows[i] != w && frameOf(t.windows[i].layout).contains(row, col)) {
      d.event = DialogEvent::OtherWindow;
      d.window = t.windows[i].layout.handle;
      return true;
    }
  }
  return false;
}

}  // namespace

void windowRun(Tui& t, int startButton, int /*startField*/) {
  t.dialog = DialogState{};
  Window* w = current(t);
  if (w && !w->buttons.empty()) {
    // The focus starts on the requested button, else on the first whose state is 2, else on the
    // first of all. The outcome is left in t.dialog, which is cleared beforehand.
    auto it = std::find_if(w->buttons.begin(), w->buttons.end(),
                           [&](const Button& b) { return b.handle == startButton; });
    if (it == w->buttons.end())
      it = std::find_if(w->buttons.begin(), w->buttons.end(),
                        [](const Button& b) { return b.state == 2; });
    w->focus = it == w->buttons.end() ? 0 : int(it - w->buttons.begin());
    drawButtons(t, *w);
  }
  EventWait ew;
  ew.keysFirst = true;
  ew.changes = true;
  for (;;) {
    const InputEvent e = waitEvent(t, ew);
    if (e.kind == EventKind::Key && dialogKey(t, w, e.key)) return;
    if (e.kind == EventKind::Release && dialogRelease(t, w, e.row, e.col)) return;
  }
}

void windowSetCurrent(Tui& t, int handle) {
  const int idx = indexOf(t, handle);
  if (idx < 0 || idx == int(t.windows.size()) - 1) return;
  // The window comes to the front: lifted out of the stack and laid on top again.
  Window w = t.windows[size_t(idx)];
  // The copy above is needed because removal erases the original. The background is then saved
  // again, since it now includes windows that used to lie on top.
  const tk::CellBlock image = removeAt(t, idx);
  saveUnder(t.screen, w);
  saveState(t.screen, w);
  tk::drawShadow(t.screen, frameOf(w.layout));
  tk::paste(t.screen, frameOf(w.layout), image);
  t.windows.push_back(std::move(w));
}

int currentWindow(const Tui& t) {
  return t.windows.empty() ? 0 : t.windows.back().layout.handle;
}

void windowClose(Tui& t, int handle) {
  if (handle == 0) {
    while (!t.windows.empty()) removeAt(t, int(t.windows.size()) - 1);
    return;
  }
  if (const int idx = indexOf(t, handle); idx >= 0) removeAt(t, idx);
}

namespace {

// Buttons share the last interior row of the alert box, spread evenly. Returns the
// caption number (1..3) of each button, in order.
std::vector<int> placeAlertButtons(Window& box, const std::string_view (&captions)[3]) {
  // Empty captions get no button but keep their number: with "YES", "" and "NO" the result is 1
  // and 3.
  std::vector<int> number;
  int total = 0;
  for (int i = 0; i < 3; ++i) {
    if (captions[i].empty()) continue;
    number.push_back(i + 1);
    total += int(captions[i].size()) + 4;
  }
  const WindowSpec& sp = box.layout;
  const int height = sp.bottom - sp.top + 1;
  // For "YES" and "NO" in an interior 40 wide, the buttons take 7 + 6 = 13, the gap is 27 / 3 = 9,
  // and they start at columns 10 and 26.
  const int gap = std::max(1, (interiorWidth(sp) - total) / (int(number.size()) + 1));
  int col = 1 + gap;
  for (int n : number) {
    const std::string_view cap = captions[n - 1];
    box.buttons.push_back(Button{n, 1, std::string(cap), height, col, 1, 0, 1});
    col += int(cap.size()) + 4 + gap;
  }
  return number;
}

// The lines (joined by "|") on the rows above the buttons.
void printAlertText(Screen& s, const WindowSpec& sp, PrintMode textMode, std::string_view lines,
                    int textRows) {
  const int width = interiorWidth(sp);
  int row = sp.top;
  for (size_t pos = 0; row < sp.top + textRows;) {
    const size_t bar = lines.find('|', pos);
    const std::string_view line =
        lines.substr(pos, bar == std::string_view::npos ? lines.npos : bar - pos);
    // Cut to the width first, so the centring offset cannot turn negative. Two bars in a row leave
    // a blank row.
    const std::string_view shown = line.substr(0, std::min(line.size(), size_t(width)));
    const int at =
        textMode == PrintMode::Centre ? sp.left + (width - int(shown.size())) / 2 : sp.left;
    tk::putText(s, row++, at, shown, sp.textFg, sp.textBg, sp.right);
    if (bar == std::string_view::npos) break;
    pos = bar + 1;
  }
}

// The alert box's keys and clicks until a button is chosen.
int runAlert(Tui& t, Window& box, const std::vector<int>& number,
             const std::string_view (&captions)[3], std::string_view letters) {
  EventWait w;
  w.keysFirst = true;
  w.changes = true;
  for (;;) {
    const InputEvent e = waitEvent(t, w);
    if (e.kind == EventKind::Release) {
      for (const Button& b : box.buttons)
        if (buttonVisible(box, b) && buttonRect(box, b).contains(e.row, e.col) &&
            e.col <= box.layout.right)
          return b.handle;
    }
    if (e.kind != EventKind::Key) continue;
    const std::string& k = e.key;
    const int sc = tk::scanCode(k);
    if (tk::isEnter(k) || k == " ") return number.empty() ? 0 : number[size_t(box.focus)];
    if (k.size() == 1 && !letters.empty()) {
      const char up = keys::upperKey(k)[0];
      for (int n : number)
        if (size_t(n) <= letters.size() && letters[size_t(n - 1)] == up) return n;
    }
    if (tk::isEsc(k)) {
      for (int n : number)
        if (captions[n - 1] == "CANCEL") return n;
      return 0;
    }
    if (!number.empty() &&
        (tk::isTab(k) || tk::isShiftTab(k) || sc == tk::kScanLeft || sc == tk::kScanRight)) {
      const int n = int(number.size());
      const bool back = tk::isShiftTab(k) || sc == tk::kScanLeft;
      box.focus = (box.focus + (back ? n - 1 : 1)) % n;
      drawButtons(t, box);
    }
  }
}

}  // namespace

int alertBox(Tui& t, PrintMode textMode, std::string_view lines, int top, int left, int bottom,
             int right, std::string_view c1, std::string_view c2, std::string_view c3) {
  return alertBoxWithLetters(t, textMode, lines, top, left, bottom, right, c1, c2, c3, "");
}

int alertBoxWithLetters(Tui& t, PrintMode textMode, std::string_view lines, int top, int left,
                        int bottom, int right, std::string_view c1, std::string_view c2,
                        std::string_view c3, std::string_view letters) {
  Screen& s = t.screen;
  Window box;
  WindowSpec& sp = box.layout;
  sp.top = std::clamp(top, 1, kRows);
  sp.left = std::clamp(left, 1, kCols);
  sp.bottom = std::clamp(bottom, sp.top, kRows);
  sp.right = std::clamp(right, sp.left, kCols);
  sp.textFg = 0;
  sp.textBg = 7;
  sp.frameFg = 0;
  sp.frameBg = 7;
  sp.highlight = 15;
  sp.closable = false;
  sp.border = 2;
  box.fg = sp.textFg;
  box.bg = sp.textBg;
  saveUnder(s, box);
  saveState(s, box);
  drawWindow(s, sp);

  const std::string_view captions[3] = {c1, c2, c3};
  const std::vector<int> number = placeAlertButtons(box, captions);
  const int height = sp.bottom - sp.top + 1;
  printAlertText(s, sp, textMode, lines, number.empty() ? height : height - 1);
  box.focus = 0;
  drawButtons(t, box);
  const int result = runAlert(t, box, number, captions, letters);
  restoreUnder(s, box);
  restoreState(s, box);
  return result;
}

}  // namespace tv
