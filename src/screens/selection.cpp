#include "screens/selection.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/commands.h"
#include "screens/help.h"
#include "screens/mileage.h"
#include "screens/quit_question.h"
#include "screens/viewer.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/tui.h"

namespace tv {

namespace {

constexpr int kListWidth = 21;
constexpr int kPageRows = 22;
constexpr int kFirstListRow = 4;
constexpr char kNoCities[] = "No cities to list";

bool mono(const App& app) {
  return app.settings.displayCode == 1;
}

void normalColors(App& app) {
  setScreenColors(app, 15, 1);
}

void listColors(App& app) {
  setScreenColors(app, mono(app) ? 7 : 15, 1);
}

// The entry text of display position p, cut to the list width.
std::string entryText(const App& app, int p) {
  const DisplayList& d = app.displayList;
  if (p < 1 || p > d.displayCount || p >= static_cast<int>(d.displayName.size())) return {};
  std::string text = d.displayOrder == 'S' ? d.displayState[p] + ", " + d.displayName[p]
                                           : d.displayName[p] + ", " + d.displayState[p];
  if (text.size() > kListWidth) text.resize(kListWidth);
  return text;
}

std::string cityLabel(const App& app, int city) {
  const RoadNetwork& net = app.network;
  if (city < 1 || city > net.n || city >= static_cast<int>(net.name.size()) ||
      city >= static_cast<int>(net.state.size()))
    return {};
  return net.name[city] + ", " + net.state[city];
}

void printAt(Screen& s, int row, int col, std::string_view text) {
  locate(s, row, col);
  printText(s, text);
}

std::string repeat(unsigned char ch, int n) {
  return std::string(std::max(n, 0), char(ch));
}

void setUpPaging(App& app) {
  SelectionState& sel = app.selection;
  sel.pageCount = (app.displayList.displayCount + 21) / kPageRows;
  sel.currentPage = 1;
  setWidth(app.tui.screen, 80);
  normalColors(app);
  clearScreen(app.tui.screen);
  sel.pageSetUp = true;
}

void computePage(App& app) {
  SelectionState& sel = app.selection;
  const int count = app.displayList.displayCount;
  if (sel.currentPage < 1 || sel.currentPage > std::max(sel.pageCount, 1)) sel.currentPage = 1;
  sel.firstOnPage = kPageRows * sel.currentPage - 21;
  sel.lastOffset = sel.firstOnPage > count - 21 ? count - sel.firstOnPage : 21;
  if (count <= 0) sel.lastOffset = -1;  // nothing to list
}

bool listEmpty(const App& app) {
  return app.selection.lastOffset < 0;
}

void drawRowPlain(App& app, int offset) {
  if (listEmpty(app)) return;
  std::string text = entryText(app, app.selection.firstOnPage + offset);
  listColors(app);
  printAt(app.tui.screen, offset + kFirstListRow, 1,
          text + std::string(kListWidth - text.size(), ' '));
}

void highlightRow(App& app) {
  Tui& t = app.tui;
  SelectionState& sel = app.selection;
  if (!listEmpty(app)) {
    setScreenColors(app, 1, mono(app) ? 7 : 15);
    printAt(t.screen, sel.cursorRow + kFirstListRow, 1,
            entryText(app, sel.firstOnPage + sel.cursorRow));
  }
  listColors(app);
  menuShow(t);
  mouseShow(t);
  locate(t.screen, 1, 60);
  printLine(t.screen, app.searchModeTitle);
}

void drawFrames(App& app) {
  Screen& s = app.tui.screen;
  auto shadow = [&](int row, int col, int n) {
    setScreenColors(app, 0, 1);
    printAt(s, row, col, repeat(178, n));
  };
  // Title box.
  setScreenColors(app, 4, 15);
  printAt(s, 5, 43, "\xC9" + repeat(205, 20) + "\xBB");
  printAt(s, 6, 43, "\xBA" + repeat(' ', 20) + "\xBA");
  shadow(6, 65, 2);
  setScreenColors(app, 4, 15);
  printAt(s, 7, 43, "\xC8" + repeat(205, 20) + "\xBC");
  shadow(7, 65, 2);
  shadow(8, 45, 22);

  // Re-Run button.
  setScreenColors(app, 0, 15);
  printAt(s, 15, 58, "\xC9" + repeat(205, 8) + "\xBB");
  printAt(s, 16, 58, "\xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "R");
  setScreenColors(app, 0, 15);
  printText(s, "e-Run \xBA");
  shadow(16, 68, 2);
  setScreenColors(app, 0, 15);
  printAt(s, 17, 58, "\xC8" + repeat(205, 8) + "\xBC");
  shadow(17, 68, 2);
  shadow(18, 60, 10);

  // Page buttons.
  setScreenColors(app, 0, 15);
  printAt(s, 19, 49, "\xC9" + repeat(205, 11) + "\xCB" + repeat(205, 15) + "\xBB");
  printAt(s, 20, 49, "\xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "N");
  setScreenColors(app, 0, 15);
  printText(s, "EXT PAGE \xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "P");
  setScreenColors(app, 0, 15);
  printText(s, "REVIOUS PAGE \xBA");
  shadow(20, 78, 2);
  setScreenColors(app, 0, 15);
  printAt(s, 21, 49, "\xC8" + repeat(205, 11) + "\xCA" + repeat(205, 15) + "\xBC");
  shadow(21, 78, 2);
  shadow(22, 51, 29);
  normalColors(app);
}

void drawTitle(App& app, const char* word, const char* ending) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 4, 15);
  printAt(s, 6, 44, "Select ");
  setScreenColors(app, 0, 15);
  printText(s, word);
  setScreenColors(app, 4, 15);
  printText(s, ending);
  normalColors(app);
}

void drawStartingCityBox(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  mouseHide(t);
  const bool m = mono(app);
  auto frame = [&] {
    if (m)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, 6, 8);
  };
  auto shade = [&] {
    if (m)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, 0, 1);
  };
  frame();
  printAt(s, 9, 35, "\xC9" + repeat(205, 41) + "\xBB");
  for (int row = 10; row <= 12; ++row) {
    frame();
    printAt(s, row, 35, "\xBA" + repeat(' ', 41) + "\xBA");
    shade();
    printText(s, repeat(178, 2));
  }
  frame();
  printAt(s, 13, 35, "\xC8" + repeat(205, 41) + "\xBC");
  shade();
  printText(s, repeat(178, 2));
  printAt(s, 14, 37, repeat(178, 43));
  normalColors(app);

  // A Time search may have left start and end exchanged; put the home city back first.
  // When the home city was set or changed after that search, neither of the two is the
  // home city, and the exchange alone would start the route from a city not asked for.
  RouteState& route = app.route;
  const Settings& set = app.settings;
  if (set.homeCityInForce && route.start != set.homeCity) {
    std::swap(route.start, route.end);
    if (route.start != set.homeCity) route.start = set.homeCity;
  }
  frame();
  locate(s, 10, 36);
  printLine(s, "Starting City is " + cityLabel(app, route.start));
  normalColors(app);
  mouseShow(t);
}

bool isOneOf(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

enum class Filter { Go, Help, NewRoute };

// The keys the screen handles itself; anything else opens the help window.
Filter keyFilter(App& app, const std::string& key) {
  Tui& t = app.tui;
  if (key.size() == 1) {
    const char c = key[0];
    if (c == 'D') {
      routeViewer(app);
      normalColors(app);
      mouseHide(t);
      drawCityPage(app);
      return Filter::Go;
    }
    if (c == 'M') {
      mouseHide(t);
      normalColors(app);
      mileageCalculations(app);
      mouseHide(t);
      normalColors(app);
      drawCityPage(app);
      return Filter::Go;
    }
    if (c == '0') return Filter::NewRoute;
    if (isOneOf(c, "RQ82391NP\r\x01")) return Filter::Go;
    return Filter::Help;
  }
  if (key.size() == 2 && key[0] == '\0' && isOneOf(key[1], "QIPHGO")) return Filter::Go;
  return Filter::Help;
}

void showHelp(App& app, const std::string& key) {
  mouseShow(app.tui);
  selectionHelp(app, key);
  windowClose(app.tui, 0);
  normalColors(app);
}

void leaveHomeCity(App& app) {
  app.selection.homeCityMode = false;
  app.settings.homeCityInForce = false;
}

// Enter, or a click on a list row: the city under the cursor.
Pick pickCity(App& app) {
  SelectionState& sel = app.selection;
  const size_t p = static_cast<size_t>(sel.firstOnPage + sel.cursorRow);
  const auto& numbers = app.displayList.cityNumber;
  const int16_t city = p < numbers.size() ? numbers[p] : 0;
  if (sel.homeCityMode) {
    app.settings.homeCity = city;
    sel.homeCityMode = false;
    app.settings.homeCityInForce = true;
    normalColors(app);
    sel.citiesChosen = 0;
    clearScreen(app.tui.screen);
    return Pick{Pick::NewRoute, 0};
  }
  ++sel.citiesChosen;
  return Pick{Pick::City, city};
}

void nextPage(App& app) {
  SelectionState& sel = app.selection;
  if (++sel.currentPage > sel.pageCount) sel.currentPage = 1;
  drawCityPage(app);
}

void previousPage(App& app) {
  SelectionState& sel = app.selection;
  if (--sel.currentPage < 1) sel.currentPage = std::max(sel.pageCount, 1);
  drawCityPage(app);
}

// A left click, acted on at release. Returns true with pick set when the screen is left.
bool mouseSelection(App& app, Pick& pick) {
  Tui& t = app.tui;
  SelectionState& sel = app.selection;
  MouseState m = waitRelease(t);
  const int r = m.row, c = m.col;
  if (r == 2 && c >= 35 && c <= 44) {
    mouseHide(t);
    leaveHomeCity(app);
    pick = Pick{Pick::NewRoute, 0};
    return true;
  }
  if (r > 3 && r - kFirstListRow <= sel.lastOffset) {
    const int offset = r - kFirstListRow;
    const int length = static_cast<int>(entryText(app, sel.firstOnPage + offset).size());
    if (c <= length) {
      sel.cursorRow = offset;
      pick = pickCity(app);
      return true;
    }
  }
  if (r >= 15 && r <= 17 && c >= 58 && c <= 67 && app.route.end != 0) {
    pick = Pick{Pick::ReRun, 0};
    return true;
  }
  if (r >= 19 && r <= 21 && c >= 49 && c <= 60) nextPage(app);
  if (r >= 19 && r <= 21 && c >= 62 && c <= 77) previousPage(app);
  return false;
}

Pick selectionLoop(App& app) {
  Tui& t = app.tui;
  SelectionState& sel = app.selection;
  std::string lastKey;
  for (;;) {
    std::string key = menuPollKey(t);
    if (key == "menu") {
      const int menu = menuChoice(t, 0);
      const int item = menuChoice(t, 1);
      switch (runMenuCommand(app, menu, item, lastKey)) {
        case CommandResult::Continue:
          break;
        case CommandResult::Redraw:
          drawCityPage(app);
          break;
        case CommandResult::ReRun:
          return Pick{Pick::ReRun, 0};
        case CommandResult::NewRoute:
          return Pick{Pick::NewRoute, 0};
      }
      key.clear();
    } else if (!key.empty()) {
      lastKey = key;
    }
    normalColors(app);

    // The mouse is looked at only in passes that read no key, so that neither a key nor
    // a click queued behind it is dropped.
    if (key.empty()) {
      MouseState m = mousePoll(t);
      mouseShow(t);
      if (m.left) {
        if (menuTakePress(t, m)) continue;
        Pick pick;
        if (mouseSelection(app, pick)) return pick;
        continue;
      }
      if (m.right) {
        mouseHide(t);
        showHelp(app, lastKey);
        waitRelease(t, MouseButton::Right);  // one press opens the help once
        continue;
      }
      waitInput(t, WaitFor::KeysAndMouse);
      continue;
    }

    if (key.size() == 1)
      key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    windowClose(t, 0);
    switch (keyFilter(app, key)) {
      case Filter::Go:
        break;
      case Filter::Help:
        showHelp(app, key);
        continue;
      case Filter::NewRoute:
        leaveHomeCity(app);
        return Pick{Pick::NewRoute, 0};
    }
    normalColors(app);

    if (key == "R") {
      if (app.route.end != 0) return Pick{Pick::ReRun, 0};
      continue;
    }
    if (key == "\r") {
      if (listEmpty(app)) continue;
      return pickCity(app);
    }

    drawRowPlain(app, sel.cursorRow);
    if (key == "Q") {
      quitQuestion(app);
      highlightRow(app);
    } else if (key == "3" || key == "N" || key == keys::PgDn) {
      nextPage(app);
    } else if (key == "9" || key == "P" || key == keys::PgUp) {
      previousPage(app);
    } else if (key == "2" || key == keys::Down) {
      if (++sel.cursorRow > sel.lastOffset) sel.cursorRow = 0;
      highlightRow(app);
    } else if (key == "8" || key == keys::Up) {
      if (--sel.cursorRow < 0) sel.cursorRow = std::max(sel.lastOffset, 0);
      highlightRow(app);
    } else if (key == keys::Home) {
      sel.currentPage = 1;
      drawCityPage(app);
    } else if (key == "1" || key == keys::End) {
      sel.currentPage = std::max(sel.pageCount, 1);
      drawCityPage(app);
    } else {
      highlightRow(app);
    }
  }
}

}  // namespace

void drawCityPage(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  SelectionState& sel = app.selection;
  clearScreen(s);
  menuOn(t);
  normalColors(app);
  drawFrames(app);

  if (sel.homeCityMode) {
    normalColors(app);
    printAt(s, 2, 1, "Select the default starting city (0 for none)");
    drawTitle(app, "Default", " city");
  } else if (sel.citiesChosen == 0) {
    drawTitle(app, "Starting", " city");
  } else {
    drawTitle(app, "Ending", " city  ");
    drawStartingCityBox(app);
  }

  sel.cursorRow = 0;
  computePage(app);
  if (listEmpty(app)) {
    listColors(app);
    printAt(s, kFirstListRow, 1, kNoCities);
  }
  for (int o = 0; o <= sel.lastOffset; ++o) drawRowPlain(app, o);
  highlightRow(app);
}

Pick startingCityScreen(App& app) {
  setUpPaging(app);
  return endingCityScreen(app);
}

Pick endingCityScreen(App& app) {
  if (!app.selection.pageSetUp) setUpPaging(app);
  drawCityPage(app);
  return selectionLoop(app);
}

void enterHomeCityMode(App& app) {
  normalColors(app);
  mouseHide(app.tui);
  app.selection.homeCityMode = true;
  drawCityPage(app);
}

}  // namespace tv
