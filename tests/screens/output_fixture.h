// A route on the headless console for the printing, saving and viewer tests, a scratch
// directory, and a printer port that records printouts and fails on cue.
#pragma once

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screens/print_route.h"
#include "screens/route_fixture.h"
#include "screens/save_dialog.h"
#include "support/scratch_dir.h"

namespace tv::testing {

// Records every printout; answers each with the next scripted condition, then None.
struct RecordingPrinter {
  std::vector<std::string> printouts;
  std::deque<PrinterCondition> conditions;
  PrinterPort port() {
    PrinterPort p;
    p.test = [this](std::string_view bytes) {
      printouts.emplace_back(bytes);
      if (conditions.empty()) return PrinterCondition::None;
      const PrinterCondition c = conditions.front();
      conditions.pop_front();
      return c;
    };
    return p;
  }
};

// Town1 -> TownN along a chain of I-70 legs of the given miles.
inline void searchChain(RouteFixture& f, const std::vector<int>& miles) {
  f.setNetwork(chainTowns(int(miles.size()) + 1, [&](int i) { return miles[size_t(i - 1)]; }));
  f.app.route.start = 1;
  f.app.route.end = int16_t(f.app.network.n);
  f.app.searchToggled = true;  // titled "Shortest Mileage"
  findRoute(f.app.network, SearchMode::Mileage, f.app.route);
}

inline std::vector<std::string> crlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(at) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace tv::testing
