// The row-1 menu bar: registration, layout, drawing, shortcut keys and the pull-down
// loop that runs while a menu is open.
#include <string>

#include "textio/textio.h"
#include "ui/toolkit_draw.h"
#include "ui/tui.h"

namespace tv {

namespace {

constexpr int kMenus = 10;
constexpr int kItems = 20;
constexpr int kBarRow = 1;
constexpr int kFirstColumn = 3;
constexpr int kTitleGap = 2;

bool validMenu(int m) {
  return m >= 1 && m <= kMenus;
}

const MenuEntry& entry(const Tui& t, int m, int i) {
  return t.menu.entries[m][i];
}

bool titlePresent(const Tui& t, int m) {
  return entry(t, m, 0).state != -1;
}
bool titleEnabled(const Tui& t, int m) {
  return entry(t, m, 0).state == 1;
}

// The access letter of an entry in upper case, or 0 when it has none.
char accessLetter(const MenuEntry& e) {
  if (e.access < 1 || e.access > int(e.text.size())) return 0;
  return upperCase(e.text[e.access - 1]);
}

// Draws text at col with its access letter in accessFg.
void drawLabel(Screen& s, int row, int col, const MenuEntry& e, int fg, int bg, int accessFg,
               bool markAccess, int lastCol) {
  for (size_t k = 0; k < e.text.size(); ++k) {
    const int c = col + int(k);
    if (c > lastCol) break;
    const bool isAccess = markAccess && int(k) + 1 == e.access;
    tk::put(s, row, c, static_cast<unsigned char>(e.text[k]), isAccess ? accessFg : fg, bg);
  }
}

// The bar columns a title occupies when highlighted: one blank each side.
tk::Rect titleArea(const Tui& t, int m) {
  const MenuEntry& e = entry(t, m, 0);
  return tk::Rect{kBarRow, e.column - 1, kBarRow, e.column + int(e.text.size())};
}

int titleAt(const Tui& t, int row, int col) {
  if (row != kBarRow) return 0;
  for (int m = 1; m <= kMenus; ++m)
    if (titleEnabled(t, m) && entry(t, m, 0).column > 0 && titleArea(t, m).contains(row, col))
      return m;
  return 0;
}

int menuForLetter(const Tui& t, char letter) {
  for (int m = 1; m <= kMenus; ++m)
    if (titleEnabled(t, m) && entry(t, m, 0).column > 0 && accessLetter(entry(t, m, 0)) == letter)
      return m;
  return 0;
}

// The next enabled, laid-out title after m in direction dir, wrapping; m when none.
int stepMenu(const Tui& t, int m, int dir) {
  for (int k = 1; k <= kMenus; ++k) {
    const int n = ((m - 1 + dir * k) % kMenus + kMenus) % kMenus + 1;
    if (titleEnabled(t, n) && entry(t, n, 0).column > 0) return n;
  }
  return m;
}

// Items of menu m that are shown, in order.
std::vector<int> shownItems(const Tui& t, int m) {
  std::vector<int> out;
  for (int i = 1; i <= kItems; ++i)
    if (entry(t, m, i).state != -1) out.push_back(i);
  return out;
}

bool itemEnabled(const Tui& t, int m, int i) {
  return i >= 1 && entry(t, m, i).state == 1;
}

int firstEnabled(const Tui& t, int m) {
  for (int i : shownItems(t, m))
    if (itemEnabled(t, m, i)) return i;
  return 0;
}

// The next enabled item after i in direction dir, wrapping; i when there is none.
int stepItem(const Tui& t, int m, int i, int dir) {
  for (int k = 1; k <= kItems; ++k) {
    const int n = ((i - 1 + dir * k) % kItems + kItems) % kItems + 1;
    if (itemEnabled(t, m, n)) return n;
  }
  return i;
}

// Where the pull-down of menu m sits: a box under its title, kept on the screen with
// room for its shadow.
struct PullDown {
  tk::Rect box;
  std::vector<int> items;  // item numbers, one per interior row
};

PullDown layoutPullDown(const Tui& t, int m) {
  PullDown p;
  p.items = shownItems(t, m);
  size_t widest = 0;
  for (int i : p.items) widest = std::max(widest, entry(t, m, i).text.size());
  const int width = std::min(int(widest) + 4, kCols - 2);  // frame + a blank each side
  int left = entry(t, m, 0).column - 1;
  if (left + width - 1 > kCols - 2) left = kCols - 2 - width + 1;
  if (left < 1) left = 1;
  p.box = tk::Rect{kBarRow + 1, left, kBarRow + 2 + int(p.items.size()), left + width - 1};
  return p;
}

int itemAt(const PullDown& p, int row, int col) {
  if (col <= p.box.left || col >= p.box.right) return 0;
  const int k = row - p.box.top - 1;
  if (k < 0 || k >= int(p.items.size())) return 0;
  return p.items[size_t(k)];
}

void drawTitle(Tui& t, int m, bool selected) {
  const MenuColors& mc = t.menu.colors;
  const MenuEntry& e = entry(t, m, 0);
  const int fg = selected ? mc.selText : (e.state == 1 ? mc.text : mc.disabled);
  const int bg = selected ? mc.selBackground : mc.background;
  const int acc = selected ? mc.selAccess : mc.access;
  if (selected) {
    const tk::Rect a = titleArea(t, m);
    tk::fill(t.screen, a, ' ', fg, bg);
  }
  drawLabel(t.screen, kBarRow, e.column, e, fg, bg, acc, e.state == 1, kCols);
}

void drawPullDown(Tui& t, int m, const PullDown& p, int current) {
  const MenuColors& mc = t.menu.colors;
  Screen& s = t.screen;
  drawTitle(t, m, true);
  if (p.items.empty()) return;
  tk::fill(s, p.box, ' ', mc.text, mc.background);
  tk::drawFrame(s, p.box, 1, mc.text, mc.background);
  for (size_t k = 0; k < p.items.size(); ++k) {
    const int i = p.items[k];
    const MenuEntry& e = entry(t, m, i);
    const int row = p.box.top + 1 + int(k);
    const bool sel = i == current;
    const bool enabled = e.state == 1;
    const int fg = sel ? mc.selText : (enabled ? mc.text : mc.disabled);
    const int bg = sel ? mc.selBackground : mc.background;
    tk::fill(s, tk::Rect{row, p.box.left + 1, row, p.box.right - 1}, ' ', fg, bg);
    drawLabel(s, row, p.box.left + 2, e, fg, bg, sel ? mc.selAccess : mc.access, enabled,
              p.box.right - 2);
  }
  tk::drawShadow(s, p.box);
}

// An open pull-down: the menu, its highlighted item and what it covers.
struct PullDownRun {
  Tui& t;
  int m;
  int item;
  PullDown p;
  tk::CellBlock under;  // the whole screen as it was before the pull-down opened
  bool chosen = false;
  bool done = false;
};

void redraw(PullDownRun& r) {
  tk::paste(r.t.screen, tk::Rect{1, 1, kRows, kCols}, r.under);
  drawPullDown(r.t, r.m, r.p, r.item);
}

void openMenu(PullDownRun& r, int n) {
  r.m = n;
  r.item = firstEnabled(r.t, r.m);
  r.p = layoutPullDown(r.t, r.m);
  redraw(r);
}

// The selection becomes pending and the pull-down closes.
void choose(PullDownRun& r, int i) {
  r.t.menu.pending = true;
  r.t.menu.pendingMenu = r.m;
  r.t.menu.pendingItem = i;
  r.chosen = r.done = true;
}

void pullDownKey(PullDownRun& r, const std::string& k) {
  Tui& t = r.t;
  const int sc = tk::scanCode(k);
  if (tk::isEsc(k) || sc == tk::kScanF10) {
    r.done = true;
  } else if (tk::isEnter(k)) {
    if (r.item != 0 || r.p.items.empty()) choose(r, r.item);
  } else if (sc == tk::kScanLeft || sc == tk::kScanRight) {
    openMenu(r, stepMenu(t, r.m, sc == tk::kScanLeft ? -1 : 1));
  } else if ((sc == tk::kScanUp || sc == tk::kScanDown) && r.item != 0) {
    r.item = stepItem(t, r.m, r.item, sc == tk::kScanUp ? -1 : 1);
    redraw(r);
  } else if ((sc == tk::kScanHome || sc == tk::kScanEnd) && r.item != 0) {
    r.item = stepItem(t, r.m, sc == tk::kScanHome ? kItems : 1, sc == tk::kScanHome ? 1 : -1);
    redraw(r);
  } else if (const char a = tk::altLetter(k); a != 0) {
    if (const int n = menuForLetter(t, a); n != 0 && n != r.m) openMenu(r, n);
  } else if (k.size() == 1) {
    const char letter = upperCase(k[0]);
    for (int i : r.p.items) {
      if (itemEnabled(t, r.m, i) && accessLetter(entry(t, r.m, i)) == letter) {
        choose(r, i);
        break;
      }
    }
  }
}

// Pressing on an item highlights it; the choice is made on release.
void pullDownPress(PullDownRun& r, int row, int col) {
  if (const int i = itemAt(r.p, row, col); itemEnabled(r.t, r.m, i) && i != r.item) {
    r.item = i;
    redraw(r);
  }
}

void pullDownRelease(PullDownRun& r, int row, int col) {
  const int i = itemAt(r.p, row, col);
  const int title = titleAt(r.t, row, col);
  if (itemEnabled(r.t, r.m, i)) {
    choose(r, i);
  } else if (title != 0) {
    if (title != r.m) openMenu(r, title);
  } else if (r.p.items.empty() || !r.p.box.contains(row, col)) {
    r.done = true;  // on the frame or a disabled item it stays open
  }
}

// Runs the open pull-down starting with menu m. Returns true when an item was chosen
// (the selection is then pending).
bool runPullDown(Tui& t, int m) {
  Screen& s = t.screen;
  PullDownRun r{t, m, firstEnabled(t, m), layoutPullDown(t, m),
                tk::grab(s, tk::Rect{1, 1, kRows, kCols})};
  redraw(r);
  EventWait w;
  w.keysFirst = true;
  w.changes = true;
  while (!r.done) {
    const InputEvent e = waitEvent(t, w);
    if (e.kind == EventKind::Key)
      pullDownKey(r, e.key);
    else if (e.kind == EventKind::Press)
      pullDownPress(r, e.row, e.col);
    else if (e.kind == EventKind::Release)
      pullDownRelease(r, e.row, e.col);
  }
  tk::paste(s, tk::Rect{1, 1, kRows, kCols}, r.under);
  // Drawing the bar leaves its colours current, as menuShow does.
  setColor(s, t.menu.colors.text, t.menu.colors.background);
  return r.chosen;
}

// The shortcut registered for key, newest first, whose item can be chosen.
const Shortcut* findShortcut(const Tui& t, const std::string& key) {
  const auto& list = t.menu.shortcuts;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->key != key || !validMenu(it->menu) || !titleEnabled(t, it->menu)) continue;
    if (it->item == 0 || itemEnabled(t, it->menu, it->item)) return &*it;
  }
  return nullptr;
}

// Takes a left press on a title of row 1 from the front of the mouse queue.
int takeTitleClick(Tui& t) {
  if (t.input.mouse.empty()) return 0;
  const MouseEvent& e = t.input.mouse.front();
  if (!e.left || t.mouse.left || e.row != kBarRow) return 0;
  const int m = titleAt(t, e.row, e.col);
  if (m == 0) return 0;
  mousePoll(t);
  return m;
}

}  // namespace

void menuInit(Tui& t) {
  for (auto& menu : t.menu.entries)
    for (auto& e : menu) e = MenuEntry{};
  t.menu.shortcuts.clear();
  t.menu.on = true;
  t.menu.pending = false;
  t.menu.pendingMenu = 0;
  t.menu.pendingItem = 0;
}

void menuColors(Tui& t, int text, int background, int access, int disabled, int selText,
                int selBackground, int selAccess) {
  t.menu.colors = MenuColors{text & 15,    background & 15,    access & 15,   disabled & 15,
                             selText & 15, selBackground & 15, selAccess & 15};
}

void menuSetItem(Tui& t, int menu, int item, int state, std::string text, int access) {
  if (!validMenu(menu) || item < 0 || item > kItems) return;
  MenuEntry& e = t.menu.entries[menu][item];
  e.state = state < 0 ? -1 : (state == 0 ? 0 : 1);
  e.text = std::move(text);
  e.access = access;
}

void menuSetShortcut(Tui& t, int menu, int item, std::string key) {
  if (!validMenu(menu) || item < 0 || item > kItems || key.empty()) return;
  t.menu.shortcuts.push_back(Shortcut{menu, item, std::move(key)});
}

void menuLayout(Tui& t) {
  int col = kFirstColumn;
  for (int m = 1; m <= kMenus; ++m) {
    MenuEntry& title = t.menu.entries[m][0];
    title.column = 0;
    if (title.state == -1) continue;
    const int last = col + int(title.text.size()) - 1;
    if (last > kCols) throw MenuTooWide{};
    title.column = col;
    col = last + 1 + kTitleGap;
  }
}

void menuShow(Tui& t) {
  const MenuColors& mc = t.menu.colors;
  tk::fill(t.screen, tk::Rect{kBarRow, 1, kBarRow, kCols}, ' ', mc.text, mc.background);
  for (int m = 1; m <= kMenus; ++m)
    if (titlePresent(t, m) && entry(t, m, 0).column > 0) drawTitle(t, m, false);
  // Text printed on the bar next (the search-mode title) takes the bar's colours.
  setColor(t.screen, mc.text, mc.background);
}

void menuOn(Tui& t) {
  t.menu.on = true;
}
void menuOff(Tui& t) {
  t.menu.on = false;
}

namespace {

MenuPoll pulledDown(Tui& t, int m) {
  return runPullDown(t, m) ? MenuPoll{MenuPoll::Kind::Command, ""} : MenuPoll{};
}

}  // namespace

MenuPoll menuPollKey(Tui& t) {
  if (t.menu.pending) return {MenuPoll::Kind::Command, ""};
  if (t.menu.on) {
    tk::pumpInput(t);
    if (const int m = takeTitleClick(t); m != 0) return pulledDown(t, m);
  }
  std::string key = readKey(t);
  if (key.empty()) {
    if (!t.menu.on) return {};
    if (const int m = takeTitleClick(t); m != 0) return pulledDown(t, m);
    return {};
  }
  if (!t.menu.on) return {MenuPoll::Kind::Key, key};
  if (const Shortcut* sc = findShortcut(t, key)) {
    t.menu.pending = true;
    t.menu.pendingMenu = sc->menu;
    t.menu.pendingItem = sc->item;
    return {MenuPoll::Kind::Command, ""};
  }
  int open = 0;
  if (tk::scanCode(key) == tk::kScanF10)
    open = stepMenu(t, kMenus, 1);
  else if (const char a = tk::altLetter(key); a != 0)
    open = menuForLetter(t, a);
  if (open != 0 && titleEnabled(t, open) && entry(t, open, 0).column > 0)
    return pulledDown(t, open);
  return {MenuPoll::Kind::Key, key};
}

bool menuTakePress(Tui& t, const MouseState& m) {
  if (!t.menu.on || !m.left || m.row != kBarRow) return false;
  const int menu = titleAt(t, m.row, m.col);
  if (menu == 0) return false;
  runPullDown(t, menu);
  return true;
}

MenuPick takeMenuChoice(Tui& t) {
  t.menu.pending = false;
  return {t.menu.pendingMenu, t.menu.pendingItem};
}

}  // namespace tv
