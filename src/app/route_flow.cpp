#include "app/route_flow.h"

#include <string>

#include "routing/listing.h"
#include "routing/search.h"
#include "routing/trip.h"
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
  if (p.kind == Pick::NewTrip) {
    next = Next::NewTrip;
    return true;
  }
  return false;
}

// The question on row `row` from column 36, below the lines it asks about. True for
// yes. With refuse set every answer is no (the two cities are the same). whileAsking,
// when given, runs once the question is shown, before the answer is awaited.
bool answeredYes(App& app, int row, bool refuse, void (*whileAsking)(App&) = nullptr) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  const bool mono = app.settings.displayCode == 1;
  auto colour = [&](int fg) {
    if (mono)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, fg, 8);
  };
  colour(6);
  locate(s, row, 36);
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
  if (whileAsking) {
    presentScreen(t, true);
    whileAsking(app);
  }

  for (;;) {
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      const MouseState m = waitRelease(t);
      if (refuse) return false;
      if (m.row == row && m.col >= 53 && m.col <= 57) {
        mouseHide(t);
        return true;
      }
      if (m.row == row && m.col >= 61 && m.col <= 62) {
        mouseHide(t);
        setScreenColors(app, 15, 1);
        printClipped(s, row, 55, " ");
        return false;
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
    if (key == "N" || refuse) return false;
    mouseHide(t);
    return true;
  }
}

void prepareRouteSearch(App& app) {
  prepareSearch(app.network, app.searchMode, app.route);
}

// The cities of a trip in order over the right half of the selection screen, then the
// question below them.
Next confirmTrip(App& app, const std::vector<int16_t>& cities) {
  Screen& s = app.tui.screen;
  const RoadNetwork& net = app.network;
  setScreenColors(app, 15, 1);
  for (int row = 9; row <= 23; ++row) printClipped(s, row, 35, std::string(46, ' '));
  if (app.settings.displayCode == 1)
    setScreenColors(app, 4, 15);
  else
    setScreenColors(app, 6, 8);
  int row = 10;
  for (size_t i = 0; i < cities.size(); ++i, ++row) {
    const std::string what = i == 0                   ? "Starting City is "
                             : i + 1 == cities.size() ? "Ending City is "
                                                      : "Stop " + std::to_string(i) + " is ";
    printClipped(s, row, 36, what + routeCityText(net, cities[i]));
  }
  if (!answeredYes(app, row, false)) return Next::NewTrip;
  app.trip.cities = cities;
  return Next::Search;
}

// The cities of a trip on the selection screen: the starting city (or the home city),
// then each stop, until F2 takes a city as the end or the stops are all chosen. Esc goes
// back one city.
Next pickTrip(App& app) {
  SelectionState& sel = app.selection;
  const Settings& set = app.settings;
  std::vector<int16_t>& chosen = app.trip.picking;
  chosen.clear();
  Next next = Next::NewRoute;
  bool again = false;
  for (;;) {
    if (chosen.empty()) {
      if (set.homeCityInForce) {
        chosen.push_back(set.homeCity);
      } else {
        const Pick p = again ? startingCityScreenAgain(app) : startingCityScreen(app);
        if (leavesFlow(p, next)) break;
        chosen.push_back(p.city);
      }
    }
    sel.citiesChosen = 1;
    sel.escBacksOut = !(set.homeCityInForce && chosen.size() == 1);
    const Pick p = endingCityScreen(app);
    sel.escBacksOut = false;
    if (p.kind == Pick::Back) {
      chosen.pop_back();
      again = true;
      continue;
    }
    if (leavesFlow(p, next)) break;
    if (p.city == chosen.back()) {
      beep(app.tui);  // the same city twice in a row
      continue;
    }
    const bool end = p.kind == Pick::EndTrip || int(chosen.size()) > kMaxTripStops;
    chosen.push_back(p.city);
    if (!end) continue;
    const std::vector<int16_t> cities = chosen;
    chosen.clear();
    if (cities.size() > 2) return confirmTrip(app, cities);
    // A trip without stops is the plain route; no asks for a trip again.
    app.route.start = cities[0];
    app.route.end = cities[1];
    const Next answer = confirmRoute(app);
    return answer == Next::NewRoute ? Next::NewTrip : answer;
  }
  chosen.clear();
  return next;
}

// A cleared screen, no city chosen yet, no totals.
void startChoice(App& app) {
  setScreenColors(app, 15, 1);
  clearScreen(app.tui.screen);
  app.selection.citiesChosen = 0;
  app.legCursor.totalMiles = 0;
  app.legCursor.totalMinutes = 0;
  Settings& set = app.settings;
  // A home city number that is not a city of this network is no home city: the
  // starting city is asked for, and nothing swaps the route towards that number.
  if (set.homeCityInForce && !isCity(app.network, set.homeCity)) set.homeCityInForce = false;
}

}  // namespace

Next newRoute(App& app) {
  startChoice(app);
  RouteState& route = app.route;
  const Settings& set = app.settings;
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
  if (mono)
    setScreenColors(app, 4, 15);
  else
    setScreenColors(app, 6, 8);
  printClipped(s, 11, 36, text);
  // The roads of the search that Y starts are packed while the question waits; any
  // other answer drops them, so that no later search takes them.
  app.route.avoid = app.settings.avoid;
  if (!answeredYes(app, 12, route.end == route.start, prepareRouteSearch)) {
    forgetPreparedSearch(app.route);
    return Next::NewRoute;
  }
  app.trip.cities.clear();  // the last route is this one
  return Next::Search;
}

Next newTrip(App& app) {
  startChoice(app);
  return pickTrip(app);
}

Next searchRoute(App& app) {
  Tui& t = app.tui;
  RouteState& route = app.route;
  route.avoid = app.settings.avoid;
  const bool trip = tripShown(app);
  // A search from a city to itself never reaches its target, and a number outside the
  // network would index past its tables.
  bool searchable = trip || (route.start != route.end && isCity(app.network, route.start) &&
                             isCity(app.network, route.end));
  if (trip)
    for (int16_t c : app.trip.cities) searchable = searchable && isCity(app.network, c);
  if (!searchable) {
    beep(t);
    return Next::NewRoute;
  }
  menuOff(t);
  setScreenColors(app, 15, 1);
  printClipped(t.screen, 6, 24, "Miles:");
  Progress progress{app};
  // A trip: every part in turn, with the one progress line.
  if (trip)
    app.trip.failedPart = findTrip(app.network, app.searchMode, app.trip.cities, route,
                                   app.trip.parts, &showProgress, &progress);
  else
    findRoute(app.network, app.searchMode, route, &showProgress, &progress);
  if (progress.calls > 1) drawProgress(app, progress.last);
  setScreenColors(app, 15, 1);
  return Next::ShowRoute;
}

void runRouteSetupLoop(App& app, Next first) {
  Next next = first;
  for (;;) {
    switch (next) {
      case Next::NewRoute:
        next = newRoute(app);
        break;
      case Next::NewTrip:
        next = newTrip(app);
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
