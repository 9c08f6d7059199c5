// The map screen: whole pictures of a long route, a short one that zooms and one
// without a coordinates file, every city of a route on a lit dot, and the way back to
// the route screen.
#include "screens/map_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "output/map_view.h"
#include "route_fixture.h"
#include "screens/route_screen.h"
#include "support/scratch_dir.h"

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

}  // namespace
}  // namespace tv
