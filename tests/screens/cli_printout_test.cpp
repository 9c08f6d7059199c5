// The companion's `route --format printer` against the route screen's P for the same
// trip and settings: the same bytes, one printout of the whole trip.
#include <gtest/gtest.h>

#include "app/route_flow.h"
#include "cli/cli_fixture.h"
#include "config/config.h"
#include "network/network.h"
#include "screens/output_fixture.h"
#include "screens/print_route.h"

namespace tv {
namespace {

using testing::RecordingPrinter;
using testing::RouteFixture;
using testing::runUntilIdle;

struct CliPrintout : testing::CliFixture {
  void SetUp() override { prepare(testing::kTrips); }
};

// The date of a printout's "Today is" line, so that both sides print the same day.
std::string printedDate(const std::string& printout) {
  const std::string mark = "Today is ";
  const size_t at = printout.find(mark);
  if (at == std::string::npos) return "";
  const size_t from = at + mark.size();
  return printout.substr(from, printout.find("\r\n", from) - from);
}

TEST_F(CliPrintout, TripPrintoutIsTheRouteScreens) {
  const RoadClasses turnpikes = classBit(RoadClass::Turnpike),
                    interstates = classBit(RoadClass::Interstate),
                    ramps = classBit(RoadClass::Ramp);
  const struct Case {
    const char* name;
    std::vector<int16_t> stops;
    int printerCode;
    bool byTime;
    RoadClasses configAvoid;  // chosen in TALVORIN.CFG
    const char* avoidOption;  // given as --avoid, overriding the configuration
    RoadClasses programAvoid;
  } cases[] = {
      {"two stops", {1, 5}, 1, false, 0, nullptr, 0},
      {"three stops", {1, 4, 2}, 0, false, 0, nullptr, 0},
      {"three stops, printer code 2", {1, 4, 2}, 2, false, 0, nullptr, 0},
      {"four stops by time", {1, 4, 6, 7}, 1, true, 0, nullptr, 0},
      {"avoided in the configuration", {1, 4, 2}, 1, false, turnpikes, nullptr, turnpikes},
      {"avoided by --avoid", {5, 7, 6}, 0, true, interstates, "ramp", ramps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeConfig(c.printerCode, 0, 0);
    writeAvoidedClasses(dir / kConfigFile, c.configAvoid);
    std::vector<std::string> args = {"route", "--format", "printer"};
    if (c.byTime) args.push_back("--time");
    if (c.avoidOption) args.insert(args.end(), {"--avoid", c.avoidOption});
    for (int16_t s : c.stops) args.push_back(std::to_string(s));
    const testing::CliResult printed = run(args);
    ASSERT_EQ(printed.exit, 0) << printed.err;

    // The program with the same configuration prints the same trip with P.
    RouteFixture f;
    loadNetwork(f.app.network, dir, "TALVORIN");
    applyConfigFile(f.app.settings, readConfigFile(dir / kConfigFile));
    f.app.settings.avoid = c.programAvoid;
    f.app.searchMode = c.byTime ? SearchMode::Time : SearchMode::Mileage;
    // A trip of two cities is a plain route: its start and end.
    if (c.stops.size() > 2) {
      f.app.trip.cities = c.stops;
    } else {
      f.app.route.start = c.stops.front();
      f.app.route.end = c.stops.back();
    }
    runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); });
    ASSERT_TRUE(f.app.route.found);
    RecordingPrinter printer;
    PrinterPort port = printer.port();
    ASSERT_TRUE(printRouteTo(f.app, port, printedDate(printed.out)));
    ASSERT_EQ(printer.printouts.size(), 1u);
    EXPECT_EQ(printed.out, printer.printouts[0]);

    // One printout: one form feed, at its end.
    EXPECT_EQ(printed.out.find('\x0c'), printed.out.size() - 3);
    if (c.stops.size() > 2) {
      EXPECT_NE(printed.out.find(" by " + std::to_string(c.stops.size() - 2) + " stop"),
                std::string::npos);
    }
    if (c.programAvoid) {
      EXPECT_NE(printed.out.find("Avoiding: "), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tv
