#include "app/route_flow.h"

#include <string>

#include "routing/listing.h"
#include "screens/route_screen.h"
#include "screens/selection.h"
#include "textio/textio.h"

namespace tv {

namespace {

// The search's progress line, formatted only for a screen that is shown: the first
// settled city, every 64th when a present is due (the clock is read no more often), and
// the last value once the search is over.
struct Progress {
  App& app;
  unsigned calls = 0;
  int last = 0;
};

void drawProgress(App& app, int cost) {
  setScreenColors(app, 1, 15);
  printClipped(app.tui.screen, 6, 31, numberImage(static_cast<long long>(cost)));
  setScreenColors(app, 15, 1);
  presentScreen(app.tui, false);
}

void showProgress(void* context, int cost) {
  Progress& p = *static_cast<Progress*>(context);
  p.last = cost;
  const unsigned call = ++p.calls;
  if (call == 1 || (call % 64 == 0 && presentDue(p.app.tui))) drawProgress(p.app, cost);
}

// Where a pick from the selection screen sends the flow, if not on to the next step.
bool leavesFlow(const Pick& p, Next& next) {
  if (p.kind == Pick::ReRun) {
    next = Next::Search;
    return true;
  }
  if (p.kind == Pick::NewRoute) {
    next = Next::NewRoute;
    return true;
  }
  return false;
}

}  // namespace

Next newRoute(App& app) {
  setScreenColors(app, 15, 1);
  clearScreen(app.tui.screen);
  app.selection.citiesChosen = 0;
  app.legCursor.totalMiles = 0;
  app.legCursor.totalMinutes = 0;

  RouteState& route = app.route;
  Settings& set = app.settings;
  // A home city number that is not a city of this network is no home city: the
  // starting city is asked for, and nothing swaps the route towards that number.
  if (set.homeCityInForce && !isCity(app.network, set.homeCity)) set.homeCityInForce = false;
  const bool home = set.homeCityInForce;
  Next next = Next::NewRoute;
  if (home) {
    // After a Time search left start and end exchanged, start is left as it is; the
    // ending-city screen puts the home city back first.
    if (!route.routeSwapped) route.start = set.homeCity;
    // The starting city is settled, so the screen that follows asks for the ending one.
    app.selection.citiesChosen = 1;
    app.selection.escBacksOut = false;
    const Pick p = endingCityScreen(app);
    if (leavesFlow(p, next)) return next;
    route.end = p.city;
    return confirmRoute(app);
  }
  // Esc on the ending-city list comes back here for the starting city again.
  for (bool again = false;; again = true) {
    const Pick p = again ? startingCityScreenAgain(app) : startingCityScreen(app);
    if (leavesFlow(p, next)) return next;
    route.start = p.city;
    app.selection.escBacksOut = true;
    const Pick q = endingCityScreen(app);
    app.selection.escBacksOut = false;
    if (q.kind == Pick::Back) continue;
    if (leavesFlow(q, next)) return next;
    route.end = q.city;
    return confirmRoute(app);
  }
}

Next confirmRoute(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  const RouteState& route = app.route;
  if (!isCity(app.network, route.start) || !isCity(app.network, route.end)) {
    beep(t);
    return Next::NewRoute;
  }
  const std::string text = "Ending City is " + routeCityText(app.network, route.end);
  if (route.end == route.start) {
    beep(t);
    return Next::NewRoute;
  }

  const bool mono = app.settings.displayCode == 1;
  auto colour = [&](int fg) {
    if (mono)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, fg, 8);
  };
  colour(6);
  printClipped(s, 11, 36, text);
  locate(s, 12, 36);
  printText(s, "IS THIS CORRECT ");
  colour(10);
  printText(s, "(");
  colour(13);
  printText(s, "[Y]");
  colour(10);
  printText(s, "ES / ");
  colour(14);
  printText(s, "N");
  colour(10);
  printText(s, "O]");
  newLine(s);
  setScreenColors(app, 15, 1);

  for (;;) {
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      const MouseState m = waitRelease(t);
      if (route.end == route.start) return Next::NewRoute;
      if (m.row == 12 && m.col >= 53 && m.col <= 57) {
        mouseHide(t);
        return Next::Search;
      }
      if (m.row == 12 && m.col >= 61 && m.col <= 62) {
        mouseHide(t);
        setScreenColors(app, 15, 1);
        printClipped(s, 12, 55, " ");
        return Next::NewRoute;
      }
      continue;
    }
    std::string key = e.key;
    if (key == "\r") key = "Y";
    if (key == "y" || key == "n") key = upperCase(key);
    if (key != "Y" && key != "N") {
      beep(t);
      continue;
    }
    mouseHide(t);
    printText(s, key);
    if (key == "N" || route.end == route.start) return Next::NewRoute;
    mouseHide(t);
    return Next::Search;
  }
}

Next searchRoute(App& app) {
  Tui& t = app.tui;
  RouteState& route = app.route;
  // A search from a city to itself never reaches its target, and a number outside the
  // network would index past its tables.
  if (!isCity(app.network, route.start) || !isCity(app.network, route.end) ||
      route.start == route.end) {
    beep(t);
    return Next::NewRoute;
  }
  menuOff(t);
  setScreenColors(app, 15, 1);
  printClipped(t.screen, 6, 24, "Miles:");
  Progress progress{app};
  findRoute(app.network, app.searchMode, route, &showProgress, &progress);
  if (progress.calls > 1) drawProgress(app, progress.last);
  setScreenColors(app, 15, 1);
  return Next::ShowRoute;
}

void runRouteSetupLoop(App& app) {
  Next next = Next::NewRoute;
  for (;;) {
    switch (next) {
      case Next::NewRoute:
        next = newRoute(app);
        break;
      case Next::Search:
        next = searchRoute(app);
        break;
      case Next::ShowRoute:
        next = showRoute(app);
        break;
      case Next::Quit:
        endProgram(app);
      case Next::Restart:
        throw RestartRequest{};
    }
  }
}

}  // namespace tv
