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

// Runs the open pull-down starting with menu m. Returns true when an item was chosen
// (the selection is then pending).
bool runPullDown(Tui& t, int m) {
  Screen& s = t.screen;
  const tk::CellBlock under = tk::grab(s, tk::Rect{1, 1, kRows, kCols});
  const tk::Rect whole{1, 1, kRows, kCols};
  int item = firstEnabled(t, m);
  PullDown p = layoutPullDown(t, m);

  auto redraw = [&] {
    tk::paste(s, whole, under);
    drawPullDown(t, m, p, item);
  };
  auto open = [&](int n) {
    m = n;
    item = firstEnabled(t, m);
    p = layoutPullDown(t, m);
    redraw();
  };
  auto choose = [&](int i) {
    t.menu.pending = true;
    t.menu.pendingMenu = m;
    t.menu.pendingItem = i;
  };

  redraw();
  bool chosen = false;
  for (bool done = false; !done;) {
    tk::pumpInput(t);
    if (!t.input.keys.empty()) {
      const std::string k = readKey(t);
      const int sc = tk::scanCode(k);
      if (tk::isEsc(k) || sc == tk::kScanF10) {
        done = true;
      } else if (tk::isEnter(k)) {
        if (item != 0 || p.items.empty()) {
          choose(item);
          chosen = done = true;
        }
      } else if (sc == tk::kScanLeft || sc == tk::kScanRight) {
        open(stepMenu(t, m, sc == tk::kScanLeft ? -1 : 1));
      } else if ((sc == tk::kScanUp || sc == tk::kScanDown) && item != 0) {
        item = stepItem(t, m, item, sc == tk::kScanUp ? -1 : 1);
        redraw();
      } else if ((sc == tk::kScanHome || sc == tk::kScanEnd) && item != 0) {
        item = stepItem(t, m, sc == tk::kScanHome ? kItems : 1, sc == tk::kScanHome ? 1 : -1);
        redraw();
      } else if (const char a = tk::altLetter(k); a != 0) {
        if (const int n = menuForLetter(t, a); n != 0 && n != m) open(n);
      } else if (k.size() == 1) {
        const char letter = upperCase(k[0]);
        for (int i : p.items) {
          if (itemEnabled(t, m, i) && accessLetter(entry(t, m, i)) == letter) {
            choose(i);
            chosen = done = true;
            break;
          }
        }
      }
      continue;
    }
    tk::MouseChange mc;
    if (tk::takeMouse(t, mc)) {
      if (mc.press) {
        // Pressing on an item highlights it; the choice is made on release.
        if (const int i = itemAt(p, mc.row, mc.col); itemEnabled(t, m, i) && i != item) {
          item = i;
          redraw();
        }
      } else if (mc.release) {
        const int i = itemAt(p, mc.row, mc.col);
        const int title = titleAt(t, mc.row, mc.col);
        if (itemEnabled(t, m, i)) {
          choose(i);
          chosen = done = true;
        } else if (title != 0) {
          if (title != m) open(title);
        } else if (!p.items.empty() && p.box.contains(mc.row, mc.col)) {
          // On the frame or a disabled item: stay open.
        } else {
          done = true;
        }
      }
      continue;
    }
    waitInput(t, WaitFor::KeysAndMouse);
  }
  tk::paste(s, whole, under);
  // Drawing the bar leaves its colours current, as menuShow does.
  setColor(s, t.menu.colors.text, t.menu.colors.background);
  return chosen;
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

std::string menuPollKey(Tui& t) {
  if (t.menu.pending) return "menu";
  if (t.menu.on) {
    tk::pumpInput(t);
    if (const int m = takeTitleClick(t); m != 0) return runPullDown(t, m) ? "menu" : "";
  }
  std::string key = readKey(t);
  if (!t.menu.on) return key;
  if (key.empty()) {
    if (const int m = takeTitleClick(t); m != 0) return runPullDown(t, m) ? "menu" : "";
    return key;
  }
  if (const Shortcut* sc = findShortcut(t, key)) {
    t.menu.pending = true;
    t.menu.pendingMenu = sc->menu;
    t.menu.pendingItem = sc->item;
    return "menu";
  }
  int open = 0;
  if (tk::scanCode(key) == tk::kScanF10)
    open = stepMenu(t, kMenus, 1);
  else if (const char a = tk::altLetter(key); a != 0)
    open = menuForLetter(t, a);
  if (open != 0 && titleEnabled(t, open) && entry(t, open, 0).column > 0)
    return runPullDown(t, open) ? "menu" : "";
  return key;
}

bool menuTakePress(Tui& t, const MouseState& m) {
  if (!t.menu.on || !m.left || m.row != kBarRow) return false;
  const int menu = titleAt(t, m.row, m.col);
  if (menu == 0) return false;
  runPullDown(t, menu);
  return true;
}

int menuChoice(Tui& t, int which) {
  if (which == 0) {
    t.menu.pending = false;
    return t.menu.pendingMenu;
  }
  if (which == 1) return t.menu.pendingItem;
  return 0;
}

}  // namespace tv
