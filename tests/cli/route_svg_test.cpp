// `route --format svg`: the route's polyline through the projected point of every city
// of the trip, the names and caption as UTF-8 text, and the failures of coordinates.
#include "output/route_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/json_csv.h"
#include "network/geo.h"

namespace tv {
namespace {

using testing::CliResult;
using testing::parseJson;

// The places of the cities of the trips network (Ghost, 8, is deleted).
const std::vector<std::pair<int, GeoPoint>> kPlaces = {
    {1, {39.80172, -89.64371}}, {2, {39.84031, -88.9548}},  {3, {39.12004, -88.54338}},
    {4, {38.96033, -89.09368}}, {5, {40.21705, -74.74294}}, {6, {39.92595, -75.11962}},
    {7, {45.50884, -73.58781}}, {9, {19.72972, -155.09}},   {10, {19.6406, -155.9969}},
    {11, {39.4667, -87.41391}},
};

struct RouteSvg : testing::CliFixture {
  void SetUp() override { prepare(testing::kTrips); }
  void writeGeo(int leaveOut = 0) {
    CityCoordinates c;
    c.at.assign(12, std::nullopt);
    for (const auto& [city, p] : kPlaces)
      if (city != leaveOut) c.at[size_t(city)] = p;
    testing::writeFile(dir / "TALVORIN.GEO", coordinatesText(c));
  }
};

GeoPoint placeOf(int city) {
  for (const auto& [c, p] : kPlaces)
    if (c == city) return p;
  ADD_FAILURE() << "no place for city " << city;
  return {};
}

// The x,y pairs of the points attribute of the element with the given id.
std::vector<MapXY> polylinePoints(const std::string& svg, const std::string& id) {
  const size_t at = svg.find("id=\"" + id + "\"");
  EXPECT_NE(at, std::string::npos);
  const size_t from = svg.find("points=\"", at) + 8;
  std::istringstream in(svg.substr(from, svg.find('"', from) - from));
  std::vector<MapXY> out;
  MapXY p;
  char comma;
  while (in >> p.x >> comma >> p.y) out.push_back(p);
  return out;
}

TEST_F(RouteSvg, TheRoutePassesThroughEveryCityOfTheTrip) {
  writeGeo();
  const std::vector<std::vector<std::string>> trips = {
      {"1", "7"}, {"4", "2", "6"}, {"Terre Haute, IN", "Camden, NJ", "Springfield, IL"}};
  for (const auto& stops : trips) {
    SCOPED_TRACE(::testing::PrintToString(stops));
    std::vector<std::string> args = {"route", "--format", "svg"};
    args.insert(args.end(), stops.begin(), stops.end());
    const CliResult svg = run(args);
    ASSERT_EQ(svg.exit, 0) << svg.err;
    args[2] = "json";
    const auto j = parseJson(run(args).out);
    std::vector<int> cities = {int(j["legs"][0]["from"]["city"].integer())};
    for (const auto& leg : j["legs"].items) cities.push_back(int(leg["to"]["city"].integer()));

    std::vector<GeoPoint> route;
    for (int c : cities) route.push_back(placeOf(c));
    const SvgLayout layout = svgLayout(route);
    const std::vector<MapXY> drawn = polylinePoints(svg.out, "route");
    ASSERT_EQ(drawn.size(), cities.size());
    for (size_t i = 0; i < cities.size(); ++i) {
      const MapXY want = svgPoint(layout, route[i]);
      EXPECT_NEAR(drawn[i].x, want.x, 0.051) << "city " << cities[i];
      EXPECT_NEAR(drawn[i].y, want.y, 0.051) << "city " << cities[i];
      EXPECT_TRUE(want.x >= 10 && want.x <= 790 && want.y >= 10 && want.y <= 490);
    }
    EXPECT_NE(svg.out.find("miles, "), std::string::npos);
  }
}

TEST_F(RouteSvg, NamesAndCaptionAreUtf8Text) {
  writeGeo();
  const CliResult r = run({"route", "--format", "svg", "1",
                           "Montr\xC3\xA9"
                           "al, QC"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(r.out.find(">Montr\xC3\xA9"
                       "al, QC</text>"),
            std::string::npos);
  EXPECT_NE(r.out.find(">Springfield, IL to Montr\xC3\xA9"
                       "al, QC, "),
            std::string::npos);
  EXPECT_EQ(r.out.find("\x82"), std::string::npos);
}

TEST_F(RouteSvg, CoordinatesFailures) {
  struct Case {
    const char* name;
    void (*setUp)(RouteSvg&);
    std::vector<std::string> args;
    int exit;
    const char* says;
  };
  const Case cases[] = {
      {"no coordinates file", [](RouteSvg&) {}, {"1", "7"}, 4, "TALVORIN.GEO was not found"},
      {"a city of the route without coordinates",
       [](RouteSvg& f) { f.writeGeo(2); },
       {"1", "7"},
       4,
       "no coordinates for Decatur, IL"},
      {"a broken file",
       [](RouteSvg& f) { testing::writeFile(f.dir / "TALVORIN.GEO", "3\r\n1,x,y\r\n"); },
       {"1", "7"},
       4,
       "TALVORIN.GEO"},
      {"not for the table", [](RouteSvg& f) { f.writeGeo(); }, {}, 2, "unknown format 'svg'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "TALVORIN.GEO");
    c.setUp(*this);
    std::vector<std::string> args = {c.args.empty() ? "table" : "route", "--format", "svg"};
    if (c.args.empty())
      args.insert(args.end(), {"1", "7"});
    else
      args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = run(args);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tv
