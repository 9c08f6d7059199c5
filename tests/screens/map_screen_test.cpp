// The map screen: whole pictures of a long route, a short one that zooms and one
// without a coordinates file, every city of a route on a lit dot, and the way back to
// the route screen.
#include "screens/map_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "app/commands.h"
#include "output/map_view.h"
#include "route_fixture.h"
#include "routing/trip.h"
#include "screens/route_screen.h"
#include "support/scratch_dir.h"
#include "ui/terminal_codec.h"
#include "ui/viewport.h"

namespace tv {
namespace {

using testing::FixtureTown;
using testing::RouteFixture;

struct Place {
  const char* name;
  const char* state;
  double lat, lon;
};
constexpr Place kPlaces[] = {
    {"Seattle", "WA", 47.606, -122.332},    {"Portland", "OR", 45.515, -122.679},
    {"Sacramento", "CA", 38.582, -121.494}, {"Salt Lake City", "UT", 40.761, -111.891},
    {"Denver", "CO", 39.739, -104.990},     {"Omaha", "NE", 41.257, -95.935},
    {"Chicago", "IL", 41.878, -87.630},     {"Cleveland", "OH", 41.499, -81.694},
    {"New York", "NY", 40.713, -74.006},    {"Hartford", "CT", 41.764, -72.685},
    {"Providence", "RI", 41.824, -71.413},  {"Boston", "MA", 42.360, -71.059},
    {"Atlanta", "GA", 33.749, -84.388},     {"Miami", "FL", 25.762, -80.192},
    {"Dallas", "TX", 32.777, -96.797},
};
constexpr int kRoads[][2] = {{1, 2},   {2, 3},   {3, 4},  {4, 5},   {5, 6},   {6, 7},
                             {7, 8},   {8, 9},   {9, 10}, {10, 11}, {11, 12}, {10, 12},
                             {13, 14}, {15, 13}, {5, 15}, {7, 13},  {8, 13}};

// The fifteen places joined by their roads, each road as long as the straight line.
std::vector<FixtureTown> placeTowns() {
  std::vector<FixtureTown> towns;
  for (const Place& p : kPlaces) towns.push_back({p.name, p.state, {}});
  for (const auto& r : kRoads) {
    const Place &a = kPlaces[r[0] - 1], &b = kPlaces[r[1] - 1];
    const int miles = int(greatCircleMiles({a.lat, a.lon}, {b.lat, b.lon})) + 1;
    towns[size_t(r[0] - 1)].roads.push_back({r[1], 70, miles});
    towns[size_t(r[1] - 1)].roads.push_back({r[0], 70, miles});
  }
  return towns;
}

std::string geoFile() {
  std::string out = std::to_string(std::size(kPlaces)) + "\r\n";
  for (size_t i = 0; i < std::size(kPlaces); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%zu, %.5f, %.5f\r\n", i + 1, kPlaces[i].lat, kPlaces[i].lon);
    out += line;
  }
  return out;
}

struct MapFixture : RouteFixture {
  testing::ScratchDir dir;
  explicit MapFixture(bool withGeo = true) {
    setNetwork(placeTowns());
    app.dir = dir.path;
    if (withGeo) dir.write("TALVORIN.GEO", geoFile());
  }
  // The route screen of start -> end, then G; the map is left waiting for a key.
  void mapOf(int start, int end) {
    app.route.start = int16_t(start);
    app.route.end = int16_t(end);
    ASSERT_TRUE(findRoute(app.network, app.searchMode, app.route));
    key("G");
    EXPECT_TRUE(testing::runUntilIdle([&] { showRoute(app); }));
  }
  std::string picture() const {
    std::string out;
    for (int r = 1; r <= kRows; ++r) out += rowUtf8(app.tui.screen, r) + "\n";
    return out;
  }
};

// Compares with tests/screens/map_pictures/NAME.txt; TALVORIN_WRITE_PICTURES=1 writes it.
void expectPicture(const std::string& name, const std::string& picture) {
  const std::string file =
      std::string(TALVORIN_SOURCE_DIR) + "/tests/screens/map_pictures/" + name + ".txt";
  if (std::getenv("TALVORIN_WRITE_PICTURES")) std::ofstream(file, std::ios::binary) << picture;
  std::ifstream in(file, std::ios::binary);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(want.str(), picture) << "picture " << name << " as drawn now:\n" << picture;
}

TEST(MapScreen, Pictures) {
  struct Case {
    const char* name;
    int start, end;
    bool braille, geo;
  };
  const Case cases[] = {
      {"seattle_miami", 1, 14, true, true},
      {"new_york_boston", 9, 12, true, true},
      {"seattle_miami_half_blocks", 1, 14, false, true},
      {"no_coordinates", 1, 14, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f(c.geo);
    f.console.braille = c.braille;
    f.mapOf(c.start, c.end);
    expectPicture(c.name, f.picture());
  }
}

// The cell and the dot of the map canvas where a place lands, drawn as drawMap draws it.
struct DotAt {
  int row, col;
  int dx, dy;
};
DotAt dotAt(const MapFrame& frame, GeoPoint p, bool braille) {
  const int w = braille ? 2 : 1, h = braille ? 4 : 2;
  const MapXY at = toCanvas(frame, p);
  const int x = int(std::floor(at.x)), y = int(std::floor(at.y));
  return {y / h + 2, x / w + 1, x % w, y % h};
}

bool lit(const Cell& c, const DotAt& d, bool braille) {
  if (!braille) return c.ch == 219 || c.ch == (d.dy == 0 ? 223 : 220);
  static constexpr uint8_t kBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  return (c.braille & kBit[d.dx][d.dy]) != 0;
}

// Every city of the map's route on a lit dot of its cell.
void expectCitiesLit(const MapFixture& f, bool braille) {
  const std::vector<int16_t> cities = lastRouteTrip(f.app).cities;
  ASSERT_GE(cities.size(), 2u);
  std::vector<GeoPoint> points;
  for (int16_t c : cities) points.push_back({kPlaces[c - 1].lat, kPlaces[c - 1].lon});
  const MapFrame frame = routeFrame(points, braille ? 160 : 80, braille ? 96 : 48);
  for (size_t i = 0; i < cities.size(); ++i) {
    const DotAt d = dotAt(frame, points[i], braille);
    ASSERT_TRUE(d.row >= 2 && d.row <= 25 && d.col >= 1 && d.col <= 80)
        << kPlaces[cities[i] - 1].name;
    EXPECT_TRUE(lit(f.cell(d.row, d.col), d, braille)) << kPlaces[cities[i] - 1].name;
  }
}

TEST(MapScreen, EveryCityOfTheRouteLiesOnALitDot) {
  std::mt19937 rng(18);
  for (bool braille : {true, false}) {
    for (int trial = 0; trial < 40; ++trial) {
      const int start = int(rng() % 15) + 1;
      int end = int(rng() % 15) + 1;
      if (end == start) end = end % 15 + 1;
      SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(end) + (braille ? "" : " half"));
      MapFixture f;
      f.console.braille = braille;
      f.mapOf(start, end);
      expectCitiesLit(f, braille);
    }
  }
}

TEST(MapScreen, TheStopsOfATripAreMarkedAndNamed) {
  MapFixture f;
  f.app.trip.cities = {1, 7, 14};  // Seattle, Chicago, Miami
  ASSERT_LT(
      findTrip(f.app.network, f.app.searchMode, f.app.trip.cities, f.app.route, f.app.trip.parts),
      0);
  f.key("G");
  EXPECT_TRUE(testing::runUntilIdle([&] { showRoute(f.app); }));
  EXPECT_NE(f.row(1).find("Seattle, WA to Miami, FL (1 stop), "), std::string::npos) << f.row(1);
  std::string map;
  for (int r = 2; r <= 25; ++r) map += f.row(r) + "\n";
  for (const char* name : {"Seattle, WA", "Chicago, IL", "Miami, FL"})
    EXPECT_NE(map.find(name), std::string::npos) << name;
  const std::vector<int16_t> cities = lastRouteTrip(f.app).cities;
  EXPECT_EQ(std::count(cities.begin(), cities.end(), 7), 1);  // the parts join once
  expectCitiesLit(f, true);
}

// Monochrome shows colours as greys, and a terminal without colour shows only the
// bright ones bold: either way the route must stand out from the other roads.
TEST(MapScreen, TheRouteIsBrighterThanTheRoadsWithoutColour) {
  MapFixture f;
  f.mapOf(1, 14);  // Seattle to Miami, through Denver and Dallas
  const std::vector<GeoPoint> points = {{kPlaces[0].lat, kPlaces[0].lon},
                                        {kPlaces[13].lat, kPlaces[13].lon}};
  const MapFrame frame = routeFrame(points, 160, 96);
  auto midway = [&](int a, int b) {
    const Place &p = kPlaces[a - 1], &q = kPlaces[b - 1];
    return f.cell(dotAt(frame, {(p.lat + q.lat) / 2, (p.lon + q.lon) / 2}, true).row,
                  dotAt(frame, {(p.lat + q.lat) / 2, (p.lon + q.lon) / 2}, true).col);
  };
  const Cell route = midway(5, 15);  // Denver - Dallas, on the route
  const Cell road = midway(6, 7);    // Omaha - Chicago, not on it
  ASSERT_NE(route.braille, 0);
  ASSERT_NE(road.braille, 0);
  EXPECT_GT(term::monochromeGrey(route.fg), term::monochromeGrey(road.fg));
  EXPECT_TRUE(term::cellLook(route.fg, route.bg, 8, true).bold);
  EXPECT_FALSE(term::cellLook(road.fg, road.bg, 8, true).bold);
}

TEST(MapScreen, AnyKeyOrClickGivesBackTheRouteScreenAsItWas) {
  struct Way {
    const char* name;
    void (*act)(MapFixture&);
  };
  const Way ways[] = {
      {"key", [](MapFixture& f) { f.type("x"); }},
      {"Esc", [](MapFixture& f) { f.key("Esc"); }},
      {"click", [](MapFixture& f) { f.click(12, 40); }},
      {"right click", [](MapFixture& f) { rightClickAt(f.console, 12, 40); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    MapFixture f;
    f.app.route.start = 1;
    f.app.route.end = 14;
    ASSERT_TRUE(findRoute(f.app.network, f.app.searchMode, f.app.route));
    EXPECT_TRUE(testing::runUntilIdle([&] { showRoute(f.app); }));
    const Screen before = f.app.tui.screen;
    f.key("G");
    // The route screen takes the mouse before the keys: the click comes after the map
    // is up.
    f.pause(std::chrono::milliseconds(10));
    way.act(f);
    EXPECT_TRUE(testing::runUntilIdle([&] { routeKeys(f.app); }));
    EXPECT_TRUE(f.app.tui.screen.cells == before.cells);
    EXPECT_EQ(f.app.tui.screen.row, before.row);
    EXPECT_EQ(f.app.tui.screen.col, before.col);
    EXPECT_GT(f.app.tui.screen.version, before.version);
  }
}

TEST(MapScreen, TheUtilitiesRowShowsTheLastRouteEvenAfterANewStartIsPicked) {
  MapFixture f;
  f.app.route.start = 9;
  f.app.route.end = 12;
  ASSERT_TRUE(findRoute(f.app.network, f.app.searchMode, f.app.route));
  EXPECT_TRUE(testing::runUntilIdle([&] { showRoute(f.app); }));
  // The selection screen has taken a new starting city since.
  f.app.route.start = 3;
  EXPECT_TRUE(testing::runUntilIdle([&] { runMenuCommand(f.app, 2, 6, ""); }));
  EXPECT_EQ(f.row(1), "                  New York, NY to Boston, MA, 194 miles, 4:18");
}

TEST(MapScreen, TheMapSaysWhatTheCoordinatesLack) {
  struct Case {
    const char* name;
    std::string geo;
    int row;
    const char* says;
  };
  std::string withoutDenver = geoFile();
  withoutDenver.erase(withoutDenver.find("5, "),
                      withoutDenver.find("6, ") - withoutDenver.find("5, "));
  const Case cases[] = {
      {"a city of the route", withoutDenver, 25, "No coordinates for Denver, CO"},
      {"a broken file", "15\r\n1,north,west\r\n", 11, "TALVORIN.GEO cannot be read:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f;
    f.dir.write("TALVORIN.GEO", c.geo);
    f.mapOf(1, 14);  // through Denver
    EXPECT_NE(f.row(c.row).find(c.says), std::string::npos) << f.picture();
  }
}

TEST(MapScreen, WithoutARouteTheMapSaysSo) {
  MapFixture f;
  EXPECT_TRUE(testing::runUntilIdle([&] { runMenuCommand(f.app, 2, 6, ""); }));
  EXPECT_NE(f.row(1).find("No route yet"), std::string::npos) << f.row(1);
}

// A terminal of 24 rows shows all but one row of the map: never the row of a city of the
// route, of a name, or of the line that names a city without coordinates. Key West lies
// on the bottom row of the whole country, Seattle near the top.
TEST(MapScreen, OnTwentyFourRowsEveryCityOfTheRouteAndItsNameStayInSight) {
  const Place ends[] = {{"Seattle", "WA", 47.606, -122.332}, {"Key West", "FL", 24.555, -81.780}};
  struct Case {
    const char* name;
    std::string geo;
    const char* says;  // on the row that must stay
  };
  const Case cases[] = {
      {"both ends placed", "2\r\n1, 47.60600, -122.33200\r\n2, 24.55500, -81.78000\r\n",
       "Key West, FL"},
      {"Seattle without coordinates", "2\r\n2, 24.55500, -81.78000\r\n",
       "No coordinates for Seattle, WA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture f;
    std::vector<FixtureTown> towns;
    for (const Place& p : ends) towns.push_back({p.name, p.state, {}});
    towns[0].roads.push_back({2, 70, 3300});
    towns[1].roads.push_back({1, 70, 3300});
    f.setNetwork(towns);
    f.dir.write("TALVORIN.GEO", c.geo);
    f.mapOf(1, 2);
    const Viewport v = layoutViewport(f.app.tui.screen, 24, 80);
    for (int row = 1; row <= kRows; ++row) {
      if (terminalRowOf(v, row) >= 0) continue;
      EXPECT_EQ(f.row(row).find(c.says), std::string::npos) << "row " << row << "\n" << f.picture();
      EXPECT_EQ(f.row(row).find("Seattle, WA"), std::string::npos) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace tv
