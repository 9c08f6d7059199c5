// An App on the headless console with a small in-memory road network, for the route
// flow, route screen and menu command tests.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app.h"
#include "ui/console.h"

namespace tv::testing {

struct FixtureRoad {
  int to = 0;
  int routeCode = 0;
  int miles = 0;
  int minutes = -1;  // the driving time of this direction; -1: as many as the miles
};

struct FixtureTown {
  std::string name;
  std::string state;
  std::vector<FixtureRoad> roads;
};

inline RoadNetwork makeNetwork(const std::vector<FixtureTown>& towns) {
  RoadNetwork net;
  net.n = int(towns.size());
  net.name.assign(1, "");
  net.state.assign(1, "");
  net.count.assign(1, 0);
  net.first.assign(1, 0);
  for (const FixtureTown& t : towns) {
    net.name.push_back(t.name);
    net.state.push_back(t.state);
    net.count.push_back(int16_t(t.roads.size()));
    net.first.push_back(int32_t(net.conns.size()));
    for (const FixtureRoad& r : t.roads) {
      const int minutes = r.minutes >= 0 ? r.minutes : r.miles;
      net.conns.push_back(
          Connection{int16_t(r.to), int16_t(r.routeCode), int16_t(r.miles), int16_t(minutes)});
    }
    net.m = std::max(net.m, int(t.roads.size()));
  }
  net.first.push_back(int32_t(net.conns.size()));
  return net;
}

// Towns "Town1".."TownN" in Ohio joined in a chain, road i <-> i+1 on I-70, each
// `miles(i)` long.
template <typename MilesOf>
std::vector<FixtureTown> chainTowns(int n, MilesOf miles) {
  std::vector<FixtureTown> towns;
  for (int i = 1; i <= n; ++i) {
    FixtureTown t{"Town" + std::to_string(i), "OH", {}};
    if (i > 1) t.roads.push_back({i - 1, 70, miles(i - 1)});
    if (i < n) t.roads.push_back({i + 1, 70, miles(i)});
    towns.push_back(t);
  }
  return towns;
}

// The headless end, counting the polls that return at once. A screen that waits by
// polling without blocking runs up a large count before the empty script stops it.
struct CountingConsole : HeadlessConsole {
  long nonBlockingPolls = 0;
  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    if (timeout && *timeout <= Clock::duration::zero()) ++nonBlockingPolls;
    HeadlessConsole::pollInput(q, timeout);
  }
};

struct RouteFixture {
  CountingConsole console;
  App app;

  RouteFixture() {
    app.tui.console = &console;
    for (int i = 0; i < 16; ++i) app.settings.colorMap[size_t(i)] = i;  // the Color column
  }
  RouteFixture(const RouteFixture&) = delete;
  RouteFixture& operator=(const RouteFixture&) = delete;

  void setNetwork(const std::vector<FixtureTown>& towns) {
    app.network = makeNetwork(towns);
    // Every city in city order, as the selection screen lists them.
    DisplayList& d = app.displayList;
    d = DisplayList{};
    d.displayCount = app.network.n;
    d.cityNumber.assign(1, 0);
    d.displayName.assign(1, "");
    d.displayState.assign(1, "");
    for (int i = 1; i <= app.network.n; ++i) {
      d.cityNumber.push_back(int16_t(i));
      d.displayName.push_back(app.network.name[size_t(i)]);
      d.displayState.push_back(app.network.state[size_t(i)]);
    }
  }

  std::string row(int r) const { return rowTextTrimmed(app.tui.screen, r); }
  // Columns from..to of a row (1-based, inclusive).
  std::string cols(int r, int from, int to) const {
    return rowText(app.tui.screen, r).substr(size_t(from - 1), size_t(to - from + 1));
  }
  const Cell& cell(int r, int c) const { return cellAt(app.tui.screen, r, c); }
  int beeps() const {
    int n = 0;
    for (const std::string& e : console.log) n += e == "beep";
    return n;
  }

  void key(std::string_view name) { pressKey(console, name); }
  void type(std::string_view text) { typeText(console, text); }
  void click(int r, int c) { clickAt(console, r, c); }
  void mouse(int r, int c, bool left, bool right = false) {
    ScriptStep st;
    st.kind = ScriptStep::Mouse;
    st.mouse = MouseEvent{r, c, left, right};
    console.script.push_back(st);
  }
  void pause(Clock::duration d) { pauseFor(console, d); }
};

// Runs f until the script runs out; true when it did (the screen was waiting for more).
template <typename F>
bool runUntilIdle(F&& f) {
  try {
    f();
  } catch (const ScriptExhausted&) {
    return true;
  }
  return false;
}

}  // namespace tv::testing
