// A trip printed, saved and viewed; the Roads to Avoid window by keys and mouse; the
// route screen, printout and file of a route with classes left out, and the words when
// they leave no route.
#include <gtest/gtest.h>

#include "app/route_flow.h"
#include "config/config.h"
#include "routing/listing.h"
#include "screens/avoid_roads.h"
#include "screens/output_fixture.h"
#include "screens/route_screen.h"
#include "screens/viewer.h"

namespace tv {
namespace {

using testing::chainTowns;
using testing::crlfLines;
using testing::FixtureTown;
using testing::RecordingPrinter;
using testing::RouteFixture;
using testing::runUntilIdle;
using testing::ScratchDir;

// The trip Town1 - Town3 - Town5 - Town7 searched, its route screen drawn.
void searchTrip(RouteFixture& f) {
  f.setNetwork(chainTowns(8, [](int i) { return 10 * i; }));
  f.app.trip.cities = {1, 3, 5, 7};
  runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); });
}

const std::vector<std::string> kTripListing = {
    "                     Shortest Distance Route From Town1, OH",
    "                             To Town7, OH by 2 stops",
    "",
    "",
    "    CITY                  ROUTE       DISTANCE    TOTAL     TIME       TOTAL",
    "    " + std::string(72, '='),
    "    Town1, OH             I- 70          10         10      0:11        0:11",
    "    Town2, OH             I- 70          20         30      0:22        0:33",
    "    == Stop 1: Town3, OH ==",
    "    Town3, OH             I- 70          30         60      0:33        1:06",
    "    Town4, OH             I- 70          40        100      0:44        1:50",
    "    == Stop 2: Town5, OH ==",
    "    Town5, OH             I- 70          50        150      0:55        2:45",
    "    Town6, OH             I- 70          60        210      1:05        3:50",
    "    " + std::string(72, '-'),
    "    Town7, OH                                      210                  3:50",
    "                Interstates = 55 Mph and Non-Interstates = 45 Mph",
};

TEST(TripOutput, SavedPrintedAndViewed) {
  RouteFixture f;
  ScratchDir dir;
  f.app.dir = dir.path;
  searchTrip(f);
  ASSERT_TRUE(f.app.route.found);

  EXPECT_EQ(crlfLines(routeFileBytes(f.app)), kTripListing);
  RecordingPrinter printer;
  PrinterPort port = printer.port();
  printRouteTo(f.app, port, "01-02-2027");
  ASSERT_EQ(printer.printouts.size(), 1u);
  const std::vector<std::string> printed = crlfLines(printer.printouts[0]);
  ASSERT_EQ(printed.size(), kTripListing.size() + 6);
  EXPECT_EQ(std::vector<std::string>(printed.begin() + 5, printed.end() - 1), kTripListing);

  f.type("trip");
  f.key("Enter");
  runUntilIdle([&] { saveRoute(f.app); });
  EXPECT_EQ(crlfLines(dir.read("TRIP.TLV")), kTripListing);

  // The viewer shows the file's lines, and prints them.
  RouteFixture v;
  v.app.dir = dir.path;
  v.key("Enter");
  v.type("trip");
  v.key("Enter");
  v.type("p");
  RecordingPrinter viewerPrinter;
  PrinterPort viewerPort = viewerPrinter.port();
  EXPECT_TRUE(runUntilIdle([&] { routeViewerWith(v.app, viewerPort); }));
  for (size_t i = 0; i < kTripListing.size(); ++i)
    EXPECT_EQ(v.row(int(i) + 1),
              kTripListing[i].substr(0, kTripListing[i].find_last_not_of(' ') + 1));
  ASSERT_EQ(viewerPrinter.printouts.size(), 1u);
  EXPECT_EQ(viewerPrinter.printouts[0], dir.read("TRIP.TLV") + "\x0c\r\n");
}

// Aa and Bb joined by a short TURNPIKE and by a longer US-20 through Ee; Cc only by
// TP-9 to Bb; Dd has no roads.
std::vector<FixtureTown> tollTowns() {
  return {{"Aa", "MA", {{2, 0, 10}, {5, -20, 8}}},
          {"Bb", "MA", {{1, 0, 10}, {5, -20, 8}, {3, 2009, 30}}},
          {"Cc", "NY", {{2, 2009, 30}}},
          {"Dd", "NY", {}},
          {"Ee", "MA", {{1, -20, 8}, {2, -20, 8}}}};
}

struct AvoidFixture {
  RouteFixture f;
  ScratchDir dir;
  AvoidFixture() {
    f.app.dir = dir.path;
    f.setNetwork(tollTowns());
    dir.write(kConfigFile, configFileBytes(ConfigFile{}) + "extra\r\n");
  }
  Screen run() {
    const Screen before = f.app.tui.screen;
    EXPECT_FALSE(runUntilIdle([&] { roadsToAvoid(f.app); }));
    return before;
  }
};

TEST(RoadsToAvoid, KeysAndClicksChooseEnterKeepsEscDrops) {
  const RoadClasses i = classBit(RoadClass::Interstate), s = classBit(RoadClass::State),
                    t = classBit(RoadClass::Turnpike), o = classBit(RoadClass::Other);
  struct Case {
    const char* name;
    void (*script)(RouteFixture&);
    RoadClasses before, after;
    bool saved;
  };
  const Case cases[] = {
      {"a letter toggles its class", [](RouteFixture& f) { f.type("t\r"); }, 0, t, true},
      {"letters in either case, twice is off", [](RouteFixture& f) { f.type("TiOt\r"); }, 0,
       RoadClasses(i | o), true},
      {"the space bar on the highlighted row",
       [](RouteFixture& f) {
         f.key("Down");
         f.key("Down");
         f.key("Space");
         f.key("Up");
         f.key("Up");
         f.key("Up");
         f.key("Space");
         f.key("Enter");
       },
       0, RoadClasses(s | o), true},
      {"Esc drops the change", [](RouteFixture& f) { f.type("tu\x1b"); }, i, i, false},
      {"a click on a row, then on Enter Keep",
       [](RouteFixture& f) {
         f.click(kAvoidFirstRow + 3, 30);
         f.click(kAvoidFirstRow, 40);
         f.click(kAvoidKeep.top, kAvoidKeep.left + 2);
       },
       i, t, true},
      {"a click on Esc Drop",
       [](RouteFixture& f) {
         f.click(kAvoidFirstRow + 3, 30);
         f.click(kAvoidDrop.top, kAvoidDrop.left);
       },
       0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AvoidFixture a;
    a.f.app.settings.avoid = c.before;
    c.script(a.f);
    const Screen before = a.run();
    EXPECT_EQ(a.f.app.settings.avoid, c.after);
    const ConfigFile file = readConfigFile(a.dir.path / kConfigFile);
    EXPECT_EQ(file.avoid, c.saved ? c.after : 0);
    EXPECT_EQ(file.avoidItem, c.saved);
    EXPECT_EQ(file.rest, "extra\r\n");
    EXPECT_EQ(a.f.app.tui.screen.cells, before.cells);  // the window gives the cells back
  }
}

TEST(RoadsToAvoid, WindowShowsTheChoiceAndAFailedSave) {
  AvoidFixture a;
  a.f.app.settings.avoid = classBit(RoadClass::Ramp);
  a.f.type("t");
  EXPECT_TRUE(runUntilIdle([&] { roadsToAvoid(a.f.app); }));
  EXPECT_EQ(a.f.cols(kAvoidWindow.top, 24, 56).find(" Roads to Avoid "), 8u);
  const char* rows[] = {"[ ] Interstates", "[ ] US routes", "[ ] State routes",
                        "[X] Turnpikes",   "[X] Ramps",     "[ ] Other roads"};
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ(a.f.cols(kAvoidFirstRow + r, 27, 26 + int(std::string(rows[r]).size())), rows[r]);
  EXPECT_EQ(a.f.cell(kAvoidFirstRow + 3, 27).bg, 15);  // the highlight follows the letter
  EXPECT_EQ(a.f.cols(kAvoidAnswerRow, 27, 51), "Enter Keep       Esc Drop");

  // No configuration file to rewrite: the choice holds for the run and says so.
  AvoidFixture b;
  std::filesystem::remove(b.dir.path / kConfigFile);
  b.f.type("t\r");
  EXPECT_TRUE(runUntilIdle([&] { roadsToAvoid(b.f.app); }));
  EXPECT_EQ(b.f.app.settings.avoid, classBit(RoadClass::Turnpike));
  EXPECT_NE(b.f.row(kAvoidAnswerRow - 1).find("Not saved: for this run only."), std::string::npos);
  EXPECT_EQ(b.f.beeps(), 1);
}

TEST(AvoidedRoute, RouteScreenPrintoutAndFileNameTheClasses) {
  struct Case {
    RoadClasses avoid;
    const char* road;
    const char* avoiding;
  };
  const Case cases[] = {
      {0, "TURNPIKE", ""},
      {classBit(RoadClass::Turnpike), "US- 20", "Avoiding: turnpikes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.avoiding);
    RouteFixture f;
    f.setNetwork(tollTowns());
    f.app.settings.avoid = c.avoid;
    f.app.route.start = 1;
    f.app.route.end = 2;
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); }));
    EXPECT_NE(f.row(6).find(c.road), std::string::npos) << f.row(6);
    EXPECT_EQ(f.row(3).find_first_not_of(' ') == std::string::npos ? "" : f.row(3).substr(30),
              c.avoiding);
    const std::vector<std::string> file = crlfLines(routeFileBytes(f.app));
    EXPECT_EQ(file.back(), *c.avoiding ? std::string(16, ' ') + c.avoiding
                                       : std::string(16, ' ') +
                                             "Interstates = 55 Mph and Non-Interstates = 45 Mph");
  }
}

TEST(AvoidedRoute, NoRouteMessages) {
  struct Case {
    RoadClasses avoid;
    int16_t start, end;
    std::vector<int16_t> trip;
    std::string row6, row7;
  };
  const RoadClasses tolls = classBit(RoadClass::Turnpike);
  const Case cases[] = {
      {tolls, 1, 3, {}, "    No route without turnpikes between Aa, MA and Cc, NY", ""},
      {0, 1, 4, {}, std::string("    ") + kNoRouteText, ""},
      {tolls, 1, 4, {}, std::string("    ") + kNoRouteText, ""},  // not for the classes
      {tolls, 0, 0, {1, 2, 3}, "    No route without turnpikes between Bb, MA and Cc, NY", ""},
      {0, 0, 0, {1, 2, 4}, std::string("    ") + kNoRouteText, "    Between Bb, MA and Dd, NY"},
      // Every class avoided: the message runs on to the next row at a blank.
      {kAllRoadClasses,
       1,
       3,
       {},
       "    No route without Interstates, US routes, state routes, turnpikes, ramps",
       "    and other roads between Aa, MA and Cc, NY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row6);
    RouteFixture f;
    f.setNetwork(tollTowns());
    f.app.settings.avoid = c.avoid;
    f.app.route.start = c.start;
    f.app.route.end = c.end;
    f.app.trip.cities = c.trip;
    EXPECT_TRUE(runUntilIdle([&] { runRouteSetupLoop(f.app, Next::Search); }));
    EXPECT_EQ(f.row(6), c.row6);
    EXPECT_EQ(f.row(7), c.row7);
    f.app.legList.count = 0;
    EXPECT_FALSE(f.app.route.found);
  }
}

}  // namespace
}  // namespace tv
