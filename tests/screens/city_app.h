// An App on the headless console with a few cities, for the selection, sort and
// display-order screen tests.
#pragma once

#include <vector>

#include "cities/city_fixture.h"
#include "state/app.h"
#include "ui/console.h"

namespace tv::testing {

// An App on a headless console with identity colours and the given cities, listed in
// city-number order.
struct CityApp {
  HeadlessConsole console;
  App app;

  explicit CityApp(const std::vector<FixtureCity>& cities, char order = 'C') {
    app.tui.console = &console;
    for (int i = 0; i < 16; ++i) app.settings.colorMap[i] = i;
    RoadNetwork& net = app.network;
    const int n = static_cast<int>(cities.size());
    net.n = n;
    net.name.assign(n + 1, {});
    net.state.assign(n + 1, {});
    net.count.assign(n + 1, 0);
    net.first.assign(n + 2, 0);
    DisplayList& d = app.displayList;
    d.displayOrder = order;
    d.cityNumber.assign(n + 1, 0);
    d.displayName.assign(n + 1, {});
    d.displayState.assign(n + 1, {});
    for (int i = 1; i <= n; ++i) {
      net.name[i] = cities[i - 1].name;
      net.state[i] = cities[i - 1].state;
      if (cities[i - 1].deleted) continue;
      ++d.displayCount;
      d.cityNumber[d.displayCount] = static_cast<int16_t>(i);
      d.displayName[d.displayCount] = cities[i - 1].name;
      d.displayState[d.displayCount] = cities[i - 1].state;
    }
  }
};

}  // namespace tv::testing
