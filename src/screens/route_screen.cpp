#include "screens/route_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "routing/listing.h"
#include "routing/trip.h"
#include "screens/help.h"
#include "screens/map_screen.h"
#include "screens/mileage.h"
#include "screens/print_route.h"
#include "screens/quit_question.h"
#include "screens/save_dialog.h"
#include "screens/scroll_box.h"
#include "textio/textio.h"
#include "ui/keys.h"
#include "ui/terminal_codec.h"

namespace tv {

namespace {

constexpr int kPageRows = 12;  // leg rows on a page

// Entries count from 1. A number outside the list yields a shared blank entry, so drawing past the
// end prints blanks and zeros and reads no memory outside the vector.
const LegEntry& entryAt(const LegList& list, int e) {
  static const LegEntry none{};
  if (e < 1 || e > list.count || e >= int(list.entries.size())) return none;
  return list.entries[size_t(e)];
}

// Keeps a padded mode title from leaving a gap before "Route From" in the heading.
std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string timeText(int hours, int minutes) {
  // Minutes below 10 take the picture with a fixed 0, so 2 hours 5 minutes reads 2:05 and not 2:
  // 5.
  return formatPicture(minutes >= 10 ? "###:##" : "###:0#", {double(hours), double(minutes)});
}

// A signed number whose last digit lands in lastCol, followed by its trailing blank.
void printNumberEndingAt(Screen& s, int row, int lastCol, int v) {
  // A text of 4 characters with lastCol 42 starts at column 39, ends at 42 and puts its blank in
  // 43.
  std::string text = numberString(static_cast<long long>(v));
  printClipped(s, row, lastCol + 1 - int(text.size()), text + " ");
}

void centred(Screen& s, int row, const std::string& text) {
  // A text of 20 characters starts at column 30 and ends at 49.
  printClipped(s, row, 40 - int(text.size()) / 2, text);
}

void drawHeading(App& app) {
  Screen& s = app.tui.screen;
  const RoadNetwork& net = app.network;
  if (tripShown(app)) {
    const std::vector<int16_t>& trip = app.trip.cities;
    centred(s, 1,
            trimRight(searchModeTitle(app)) + " Route From " + routeCityText(net, trip.front()));
    centred(s, 2, toLineText(net, trip.back(), int(trip.size()) - 2));
  } else {
    centred(s, 1,
            trimRight(searchModeTitle(app)) + " Route From " +
                routeCityText(net, app.route.headingStart));
    centred(s, 2, "To " + routeCityText(net, app.route.headingEnd));
  }
  // The empty row below the heading names the classes the search left out. A terminal
  // one row short leaves it out rather than the heading or the speeds.
  if (app.route.avoid != 0) centred(s, 3, avoidingText(app.route.avoid));
  s.spareRow = 3;
  printClipped(s, 4, 5, "CITY");
  printClipped(s, 4, 27, "ROUTE");
  printClipped(s, 4, 38, "DISTANCE");
  printClipped(s, 4, 50, "TOTAL");
  printClipped(s, 4, 61, "TIME");
  printClipped(s, 4, 72, "TOTAL");
  printClipped(s, 5, 5, std::string(72, char(205)));
}

// What a click on the output box does.
enum class Output { Print, Save, Mileage, Quit, NewRoute };

// The output box's mouse areas on row 23: drawn from this list (labels separated by
// ", ", the key letter at keyAt highlighted) and tested against it.
struct OutputArea {
  int left, right;  // columns on row 23
  Output action;
  const char* label;  // exactly right - left + 1 characters
  int keyAt;
  bool needsRoute;  // acts only when a route was found
};
// routeClick compares the mouse row with this, and drawOutputBox prints the labels on it.
constexpr int kOutputRow = 23;
constexpr OutputArea kOutputAreas[] = {
    {9, 13, Output::Print, "PRINT", 0, true},
    {16, 26, Output::Save, "DISK OUTPUT", 5, true},
    {29, 41, Output::Mileage, "MILEAGE CALC.", 0, true},
    {44, 47, Output::Quit, "QUIT", 0, false},
    {50, 70, Output::NewRoute, "SPACE BAR TO CONTINUE", 0, false},
};

void drawSpeedsLine(App& app) {
  locate(app.tui.screen, 25, 5);
  printText(app.tui.screen,
            "Interstates =" + numberImage(static_cast<long long>(app.settings.interstateMph)) +
                "Mph and Non-Interstates =" +
                numberImage(static_cast<long long>(app.settings.otherMph)) + "Mph");
}

void drawLegsInView(App& app);

void drawOutputBox(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  printClipped(s, 22, 5, char(201) + std::string(69, char(205)) + char(187));
  locate(s, kOutputRow, 5);
  printText(s, std::string(1, char(186)) + "   ");
  // Plain text in 15 on 1, the key letters in 10 on 1.
  for (const OutputArea& a : kOutputAreas) {
    const std::string label = a.label;
    if (&a != kOutputAreas) printText(s, ", ");
    printText(s, label.substr(0, size_t(a.keyAt)));
    setScreenColors(app, 10, 1);
    printText(s, label.substr(size_t(a.keyAt), 1));
    setScreenColors(app, 15, 1);
    printText(s, label.substr(size_t(a.keyAt) + 1));
  }
  printText(s, "    " + std::string(1, char(186)));
  printClipped(s, 24, 5, char(200) + std::string(69, char(205)) + char(188));
  drawSpeedsLine(app);
}

// Row 25 again after the feedback line: the speeds, and which legs are in view.
void restoreRow25(App& app) {
  setScreenColors(app, 15, 1);
  printClipped(app.tui.screen, 25, 1, std::string(80, ' '));
  drawSpeedsLine(app);
  if (app.routeScreen.multiPage) drawLegsInView(app);
}

// Where a printout or a save went, on row 25 in place of the speeds line for a few
// seconds or until the next key.
void showFeedback(App& app, const std::optional<std::string>& text) {
  if (!text) return;
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  printClipped(s, 25, 1, std::string(80, ' '));
  setScreenColors(app, 14, 1);
  printClipped(s, 25, 5, *text);
  setScreenColors(app, 15, 1);
  app.routeScreen.feedbackUntil = now(app.tui) + kFeedbackTime;
}

// The two cities the search found no route between: the route's, or those of the
// trip's first part without one.
std::pair<int, int> noRoutePair(const App& app) {
  if (tripShown(app) && app.trip.failedPart >= 0 &&
      app.trip.failedPart + 1 < int(app.trip.cities.size()))
    return {app.trip.cities[size_t(app.trip.failedPart)],
            app.trip.cities[size_t(app.trip.failedPart) + 1]};
  return {app.route.headingStart, app.route.headingEnd};
}

void drawNoRoute(App& app) {
  Screen& s = app.tui.screen;
  const RoadNetwork& net = app.network;
  const auto [from, to] = noRoutePair(app);
  setScreenColors(app, 14, 1);
  if (avoidanceBlocks(net, app.searchMode, from, to, app.route.avoid)) {
    // Many avoided classes and two long names run past the edge: broken at blanks,
    // within the rule above the legs.
    const std::string text =
        noRouteWithoutText(app.route.avoid, routeCityText(net, from), routeCityText(net, to));
    int row = 6;
    for (const std::string& line : term::wrapText(text, kCols - 8)) printClipped(s, row++, 5, line);
  } else {
    printClipped(s, 6, 5, kNoRouteText);
    if (tripShown(app))
      printClipped(s, 7, 5,
                   "Between " + routeCityText(net, from) + " and " + routeCityText(net, to));
  }
  setScreenColors(app, 15, 1);
}

int entryCount(const App& app) {
  return app.legList.count;
}

void scrollDown(App& app) {
  RouteScreenState& rs = app.routeScreen;
  if (!rs.multiPage) return;
  ++rs.scrollOffset;
  // Takes the step back once the last leg is on the page. With 20 entries the offset stops at 7:
  // the rows show entries 8 to 19, and entry 20 is the destination on the total row.
  if (13 + rs.scrollOffset > entryCount(app)) --rs.scrollOffset;
  drawRoutePage(app);
}

void scrollUp(App& app) {
  RouteScreenState& rs = app.routeScreen;
  if (!rs.multiPage) return;
  if (rs.scrollOffset > 0) --rs.scrollOffset;
  drawRoutePage(app);
}

// PgDn, PgUp, Home and End: a page of legs at a time, or the first or the last page.
enum class Page { Next, Previous, First, Last };

void pageTo(App& app, Page to) {
  RouteScreenState& rs = app.routeScreen;
  if (!rs.multiPage) return;
  const int last = std::max(entryCount(app) - 13, 0);
  switch (to) {
    case Page::Next:
      rs.scrollOffset = std::min(rs.scrollOffset + kPageRows, last);
      break;
    case Page::Previous:
      rs.scrollOffset = std::max(rs.scrollOffset - kPageRows, 0);
      break;
    case Page::First:
      rs.scrollOffset = 0;
      break;
    case Page::Last:
      rs.scrollOffset = last;
      break;
  }
  drawRoutePage(app);
}

// Which legs a paged list shows, right of the speeds line on row 25, ending below the
// output box's right edge.
void drawLegsInView(App& app) {
  const RouteScreenState& rs = app.routeScreen;
  const int legs = entryCount(app) - 1;
  const std::string text = "legs " + std::to_string(rs.scrollOffset + 1) + "-" +
                           std::to_string(std::min(rs.scrollOffset + kPageRows, legs)) + " of " +
                           std::to_string(legs);
  constexpr int kFirst = kLegsInViewColumn, kLast = 76;
  const int width = kLast - kFirst + 1;
  const std::string shown = text.size() < size_t(width)
                                ? std::string(size_t(width) - text.size(), ' ') + text
                                : text.substr(0, size_t(width));
  setScreenColors(app, 15, 1);
  printClipped(app.tui.screen, 25, kFirst, shown);
}

// A list with one entry has a destination but no leg, so it counts as no route.
bool routeFound(const App& app) {
  return app.route.found && app.legList.count > 1;
}

enum class Act { Stay, NewRoute };

// Hands back the result so that routeClick can return it directly; the space bar branch ignores
// it.
Act leaveForNewRoute(App& app) {
  mouseHide(app.tui);
  setScreenColors(app, 15, 1);
  clearScreen(app.tui.screen);
  return Act::NewRoute;
}

// Left button down: the click delay, then the mouse areas, tested while the button may
// still be down.
Act routeClick(App& app) {
  Tui& t = app.tui;
  RouteScreenState& rs = app.routeScreen;
  MouseState m = mousePoll(t);
  if (!m.left) {
    rs.clickHeld = false;
  } else if (!rs.clickHeld) {
    rs.clickHeld = true;
    const Clock::time_point deadline = now(t) + kClickDelay;
    EventWait w;
    w.changes = true;
    w.mouseOnly = true;
    while (m.left && now(t) < deadline) {
      w.timeout = deadline - now(t);
      waitEvent(t, w);
      m = t.mouse;
    }
    if (!m.left) rs.clickHeld = false;
  }
  const bool found = routeFound(app);
  const int r = m.row, c = m.col;
  for (const ScrollArea& a : kScrollAreas) {
    if (r != kScrollRow || c < a.left || c > a.right) continue;
    mouseHide(t);
    if (a.down)
      scrollDown(app);
    else
      scrollUp(app);
  }
  for (const OutputArea& a : kOutputAreas) {
    if (r != kOutputRow || c < a.left || c > a.right || (a.needsRoute && !found)) continue;
    switch (a.action) {
      case Output::Print:
        mouseHide(t);
        showFeedback(app, printRoute(app));
        break;
      case Output::Save:
        mouseHide(t);
        showFeedback(app, saveRoute(app));
        break;
      case Output::Mileage:
        mileageWindow(app);
        break;
      case Output::Quit:
        quitQuestion(app);
        break;
      case Output::NewRoute:
        return leaveForNewRoute(app);
    }
  }
  return Act::Stay;
}

}  // namespace

void drawRoutePage(App& app) {
  Screen& s = app.tui.screen;
  RouteScreenState& rs = app.routeScreen;
  const LegList& list = app.legList;
  const int entries = entryCount(app);
  setScreenColors(app, 15, 1);
  for (int i = 1; i <= rs.rowsShown; ++i) {
    const int e = rs.scrollOffset + i;
    const int row = i + 5;
    const LegEntry& leg = entryAt(list, e);
    // Blank the row first: a shorter name, number or designation must not leave
    // characters of the leg that was here before a scroll.
    printClipped(s, row, 1, std::string(80, ' '));
    if (e == 1 || leg.stop > 0) setScreenColors(app, 14, 1);  // the start and each stop
    printClipped(s, row, 5, leg.cityName + ", " + leg.stateCode + std::string(14, ' '));
    setScreenColors(app, 15, 1);
    if (leg.routeNumber == 0) {
      printClipped(s, row, 34 - int(leg.routePrefix.size()), leg.routePrefix);
    } else {
      printClipped(
          s, row, 29 - int(leg.routePrefix.size()),
          leg.routePrefix + formatPicture("###", {double(std::abs(leg.routeNumber))}) + "  ");
    }
    printNumberEndingAt(s, row, 42, leg.legMiles);
    setScreenColors(app, 14, 1);
    printNumberEndingAt(s, row, 54, leg.totalMiles);
    setScreenColors(app, 15, 1);
    printClipped(s, row, 59, timeText(leg.legHours, leg.legMinutes));
    setScreenColors(app, 14, 1);
    printClipped(s, row, 71, timeText(leg.totalHours, leg.totalMinutes));
    setScreenColors(app, 15, 1);
  }

  const int separatorRow = rs.multiPage ? 18 : entries + 5;
  printClipped(s, separatorRow, 5, std::string(72, char(196)));
  const int totalRow = separatorRow + 1;
  if (rs.multiPage && rs.scrollOffset + 13 < entries) {
    printClipped(s, totalRow, 1, std::string(79, ' '));
  } else {
    // The destination entry names the last city of the route as presented, which is
    // the chosen ending city also when a Time search left start and end exchanged.
    const LegEntry& dest = entryAt(list, entries);
    setScreenColors(app, 14, 1);
    printClipped(s, totalRow, 5, dest.cityName + ", " + dest.stateCode);
    printNumberEndingAt(s, totalRow, 54, dest.totalMiles);
    printClipped(s, totalRow, 71, timeText(dest.totalHours, dest.totalMinutes));
    setScreenColors(app, 15, 1);
  }
  if (rs.multiPage) {
    drawScrollBox(app);
    drawLegsInView(app);
  }
}

Next showRoute(App& app) {
  Tui& t = app.tui;
  RouteScreenState& rs = app.routeScreen;
  setScreenColors(app, 15, 1);
  menuOff(t);
  mouseHide(t);
  rs.scrollOffset = 0;
  rs.clickHeld = false;
  rs.feedbackUntil.reset();
  clearScreen(t.screen);
  drawHeading(app);
  const Settings& st = app.settings;
  if (tripShown(app) && app.trip.failedPart < 0) {
    app.routeCost = buildTripLegList(app.network, app.trip.parts, app.route.avoid, app.legCursor,
                                     app.legList, st.interstateMph, st.otherMph, st.mileageRate);
  } else if (app.route.found && !tripShown(app)) {
    app.routeCost = buildLegList(app.network, app.route, app.legCursor, app.legList,
                                 st.interstateMph, st.otherMph, st.mileageRate);
  } else {
    // No route: nothing may print, save or cost the list of an earlier route.
    app.legList = LegList{};
    app.routeCost = 0;
  }
  drawOutputBox(app);
  const int entries = entryCount(app);
  if (entries > 13) {
    rs.multiPage = true;
    rs.rowsShown = kPageRows;
  } else {
    rs.multiPage = false;
    rs.rowsShown = entries > 0 ? entries - 1 : 0;
  }
  if (routeFound(app))
    drawRoutePage(app);
  else
    drawNoRoute(app);
  return routeKeys(app);
}

Next routeKeys(App& app) {
  Tui& t = app.tui;
  RouteScreenState& rs = app.routeScreen;
  const WheelAsKeys wheel(t);
  for (;;) {
    EventWait w;
    w.rightButton = true;
    // A button still held after the click delay acts once per repeat interval.
    if (rs.clickHeld) w.heldRepeat = kHeldRepeat;
    if (rs.feedbackUntil) w.timeout = std::max(*rs.feedbackUntil - now(t), Clock::duration::zero());
    mouseShow(t);
    const InputEvent e = waitEvent(t, w);
    if (rs.feedbackUntil) {
      rs.feedbackUntil.reset();
      restoreRow25(app);
    }
    if (e.kind == EventKind::Timeout) continue;
    if (e.kind != EventKind::Key && e.button == MouseButton::Left) {
      mouseHide(t);
      if (routeClick(app) == Act::NewRoute) return Next::NewRoute;
      continue;
    }
    rs.clickHeld = false;
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      routeHelp(app);
      continue;
    }
    const std::string key = keys::upperKey(e.key);
    const bool found = routeFound(app);
    if (key == keys::Down || key == "D" || key == "2") {
      scrollDown(app);
    } else if (key == keys::Up || key == "U" || key == "8") {
      scrollUp(app);
    } else if (key == keys::PgDn) {
      pageTo(app, Page::Next);
    } else if (key == keys::PgUp) {
      pageTo(app, Page::Previous);
    } else if (key == keys::Home) {
      pageTo(app, Page::First);
    } else if (key == keys::End) {
      pageTo(app, Page::Last);
    } else if (key == "Q") {
      mouseHide(t);
      quitQuestion(app);
    } else if (key == "P") {
      if (found) {
        mouseHide(t);
        showFeedback(app, printRoute(app));
      }
    } else if (key == "O") {
      if (found) {
        mouseHide(t);
        showFeedback(app, saveRoute(app));
      }
    } else if (key == "M") {
      if (found) {
        mouseShow(t);
        mileageWindow(app);
        mouseHide(t);
      }
    } else if (key == "G") {
      showMap(app, lastRouteTrip(app));
    } else if (key == "R") {
      // The last route again, a trip with all its stops.
      leaveForNewRoute(app);
      return Next::Search;
    } else if (key == " ") {
      leaveForNewRoute(app);
      return Next::NewRoute;
    } else {
      routeHelp(app);
      setScreenColors(app, 15, 1);
    }
  }
}

}  // namespace tv
