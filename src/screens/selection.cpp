#include "screens/selection.h"

#include <algorithm>
#include <optional>
#include <string>

#include "cities/find.h"
#include "screens/city_page.h"
#include "screens/help.h"
#include "screens/keep_home_city.h"
#include "screens/mileage.h"
#include "screens/quit_question.h"
#include "screens/viewer.h"
#include "textio/textio.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/toolkit_draw.h"
#include "ui/tui.h"

namespace tv {

namespace {

using namespace page;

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

// The 0 key or "0 for none": no home city for this run, and later runs are asked about.
void leaveHomeCity(App& app) {
  app.selection.homeCityMode = false;
  app.settings.homeCityInForce = false;
  offerToForgetHomeCity(app);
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
    offerToKeepHomeCity(app);
    normalColors(app);
    sel.citiesChosen = 0;
    clearScreen(app.tui.screen);
    return Pick{Pick::NewRoute, 0};
  }
  if (sel.citiesChosen == 0) {
    sel.startPage = sel.currentPage;
    sel.startRow = sel.cursorRow;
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
  if (kNoHomeCity.contains(r, c)) {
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
  if (kEndTripHere.contains(r, c) && pickingStop(app) && !listEmpty(app)) {
    pick = pickCity(app);
    pick.kind = Pick::EndTrip;
    return true;
  }
  if (kReRunButton.contains(r, c) && app.route.end != 0) {
    pick = Pick{Pick::ReRun, 0};
    return true;
  }
  if (kNextPageButton.contains(r, c)) nextPage(app);
  if (kPreviousPageButton.contains(r, c)) previousPage(app);
  return false;
}

// The pending menu command; a Pick when it leaves the screen.
std::optional<Pick> menuCommand(App& app, const std::string& lastKey) {
  const MenuPick pick = takeMenuChoice(app.tui);
  if (!app.menuCommand) return std::nullopt;  // no menu bar, no commands
  switch (app.menuCommand(app, pick.menu, pick.item, lastKey)) {
    case CommandResult::Continue:
      break;
    case CommandResult::Redraw:
      drawCityPage(app);
      break;
    case CommandResult::ReRun:
      return Pick{Pick::ReRun, 0};
    case CommandResult::NewRoute:
      return Pick{Pick::NewRoute, 0};
    case CommandResult::NewTrip:
      return Pick{Pick::NewTrip, 0};
  }
  return std::nullopt;
}

// A pass that read no key waits for a button or a key; the key is left to the menu's key
// poll. A Pick when a click leaves the screen.
std::optional<Pick> mouseStep(App& app, const std::string& lastKey) {
  Tui& t = app.tui;
  mouseShow(t);
  EventWait w;
  w.keysFirst = true;
  w.keysStay = true;
  w.rightButton = true;
  const InputEvent e = waitEvent(t, w);
  if (e.kind != EventKind::Press) return std::nullopt;
  if (e.button == MouseButton::Left) {
    if (menuTakePress(t, t.mouse)) return std::nullopt;
    Pick pick;
    if (mouseSelection(app, pick)) return pick;
  } else {
    mouseHide(t);
    showHelp(app, lastKey);
    waitRelease(t, MouseButton::Right);  // one press opens the help once
  }
  return std::nullopt;
}

// The cursor and page keys; anything else only puts the highlight back.
void moveKey(App& app, const std::string& key) {
  SelectionState& sel = app.selection;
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

// One key (a letter upper-cased); a Pick when it leaves the screen.
// --- the find line --------------------------------------------------------------

constexpr int kFindWidth = 40;  // columns of the find line
constexpr char kFindLabel[] = "Find: ";
constexpr char kNotFound[] = "  not found";
constexpr size_t kFindLimit = kFindWidth - sizeof kFindLabel - sizeof kNotFound + 2;

// Puts the highlight, and the page, on display position p. True when the page was
// drawn anew.
bool showPosition(App& app, int p) {
  SelectionState& sel = app.selection;
  const int page = (p - 1) / kPageRows + 1;
  bool redrawn = false;
  if (page != sel.currentPage) {
    sel.currentPage = page;
    drawCityPage(app);
    redrawn = true;
  }
  drawRowPlain(app, sel.cursorRow);
  sel.cursorRow = std::clamp(p - sel.firstOnPage, 0, std::max(sel.lastOffset, 0));
  highlightRow(app);
  return redrawn;
}

// "/" on the selection screen: a line over a bottom row of the list (row 25, or 24 while
// the highlight is on 25) where typed text moves the highlight to the first entry that
// begins with it, else the first that contains it. Enter keeps the highlight there, Esc
// puts it back; the rows under the line are restored when it closes.
void findLine(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  SelectionState& sel = app.selection;
  if (listEmpty(app)) return;
  const int startPosition = sel.firstOnPage + sel.cursorRow;
  const tk::Rect under{kRows - 1, 1, kRows, kFindWidth};
  const tk::CellBlock saved = tk::grab(s, under);
  const bool cursorWas = s.cursorVisible;
  std::string text;
  bool notFound = false;
  int lineRow = 0;  // the row the line covers, 0 when it is not drawn

  // Right of the list the cells are as they were; the list part is drawn for the page
  // now shown, which may not be the one the line opened on.
  auto restoreRow = [&](int row) {
    const auto& cells = saved[size_t(row - under.top)];
    for (int c = kListWidth + 1; c <= kFindWidth; ++c)
      s.cells[size_t(row - 1)][size_t(c - 1)] = cells[size_t(c - 1)];
    normalColors(app);
    printAt(s, row, 1, std::string(kListWidth, ' '));
    const int offset = row - kFirstListRow;
    if (offset <= sel.lastOffset) {
      drawRowPlain(app, offset);
      if (offset == sel.cursorRow) highlightRow(app);
    }
  };
  auto draw = [&] {
    const int want = sel.cursorRow + kFirstListRow == kRows ? kRows - 1 : kRows;
    if (lineRow != 0 && lineRow != want) restoreRow(lineRow);
    lineRow = want;
    std::string line = kFindLabel + text + (notFound ? kNotFound : "");
    line.resize(size_t(kFindWidth), ' ');
    setScreenColors(app, 0, 7);
    printAt(s, lineRow, 1, line);
    normalColors(app);
    locate(s, lineRow, int(sizeof kFindLabel) + int(text.size()));
    s.cursorVisible = true;
  };
  auto close = [&] {
    restoreRow(lineRow);
    s.cursorVisible = cursorWas;
    normalColors(app);
  };

  draw();
  for (;;) {
    const std::string k = waitKey(t);
    if (k == keys::Esc) {
      close();
      showPosition(app, startPosition);
      return;
    }
    if (k == keys::Enter) {
      close();
      return;
    }
    if (k == keys::Backspace) {
      if (text.empty()) continue;
      text.pop_back();
    } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32) {
      if (text.size() >= kFindLimit) {
        beep(t);
        continue;
      }
      text += k;
    } else {
      continue;  // extended keys do not edit the line
    }
    const int found = text.empty() ? startPosition : findDisplayEntry(app.displayList, text);
    notFound = found == 0;
    if (found != 0 && showPosition(app, found)) lineRow = 0;  // the page was drawn anew
    draw();
  }
}

// Esc: one step back. The home-city list is left with the home city as it was; the
// ending-city list goes back to the starting city. Elsewhere Esc opens the help window.
std::optional<Pick> escapeStep(App& app) {
  SelectionState& sel = app.selection;
  if (sel.homeCityMode) {
    sel.homeCityMode = false;
    sel.citiesChosen = 0;
    normalColors(app);
    clearScreen(app.tui.screen);
    return Pick{Pick::NewRoute, 0};
  }
  if (sel.citiesChosen == 1 && sel.escBacksOut) {
    mouseHide(app.tui);
    return Pick{Pick::Back, 0};
  }
  showHelp(app, std::string(keys::Esc));
  return std::nullopt;
}

std::optional<Pick> keyStep(App& app, const std::string& key) {
  windowClose(app.tui, 0);
  if (key == "/") {
    findLine(app);
    return std::nullopt;
  }
  if (key == keys::Esc) return escapeStep(app);
  if (key == kEndTripKey && pickingStop(app)) {
    if (listEmpty(app)) return std::nullopt;
    Pick pick = pickCity(app);
    pick.kind = Pick::EndTrip;
    return pick;
  }
  switch (keyFilter(app, key)) {
    case Filter::Go:
      break;
    case Filter::Help:
      showHelp(app, key);
      return std::nullopt;
    case Filter::NewRoute:
      leaveHomeCity(app);
      return Pick{Pick::NewRoute, 0};
  }
  normalColors(app);
  if (key == "R") {
    if (app.route.end != 0) return Pick{Pick::ReRun, 0};
    return std::nullopt;
  }
  if (key == "\r") {
    if (listEmpty(app)) return std::nullopt;
    return pickCity(app);
  }
  moveKey(app, key);
  return std::nullopt;
}

Pick selectionLoop(App& app) {
  const WheelAsKeys wheel(app.tui);
  std::string lastKey;
  for (;;) {
    const MenuPoll poll = menuPollKey(app.tui);
    if (poll.kind == MenuPoll::Kind::Command) {
      if (const std::optional<Pick> pick = menuCommand(app, lastKey)) return *pick;
    } else if (poll.kind == MenuPoll::Kind::Key) {
      lastKey = poll.key;
    }
    std::string key = poll.key;
    normalColors(app);
    // The mouse is looked at only in passes that read no key, so that neither a key nor
    // a click queued behind it is dropped.
    key = keys::upperKey(key);
    const std::optional<Pick> pick = key.empty() ? mouseStep(app, lastKey) : keyStep(app, key);
    if (pick) return *pick;
  }
}

}  // namespace

Pick startingCityScreen(App& app) {
  setUpPaging(app);
  return endingCityScreen(app);
}

Pick startingCityScreenAgain(App& app) {
  SelectionState& sel = app.selection;
  if (!sel.pageSetUp) return startingCityScreen(app);
  sel.citiesChosen = 0;
  sel.currentPage = sel.startPage;
  drawCityPage(app);
  drawRowPlain(app, sel.cursorRow);
  sel.cursorRow = std::clamp(sel.startRow, 0, std::max(sel.lastOffset, 0));
  highlightRow(app);
  return selectionLoop(app);
}

Pick endingCityScreen(App& app) {
  if (!app.selection.pageSetUp) setUpPaging(app);
  drawCityPage(app);
  return selectionLoop(app);
}

}  // namespace tv
