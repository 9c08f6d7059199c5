// GeoJSON of trips and cities read back against the JSON route and the coordinates
// file, the ways it fails without coordinates, and `check` of the coordinates file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/json_csv.h"

namespace tv {
namespace {

using testing::CliResult;
using testing::crlf;
using testing::Json;
using testing::parseJson;
using testing::writeFile;

// The fixture network's cities where they are (Ghost, deleted, has no record).
const std::map<int, std::pair<double, double>> kPlaces = {
    {1, {39.80172, -89.64371}}, {2, {39.84031, -88.9548}},  {3, {39.12004, -88.54338}},
    {4, {38.9606, -89.09368}},  {5, {40.21705, -74.74294}}, {6, {39.92595, -75.11962}},
    {7, {45.50884, -73.58781}}, {9, {19.7297, -155.09}},    {10, {19.64, -155.99}},
    {11, {39.4667, -87.41391}},
};

std::string geoFile(int leaveOut = 0) {
  std::vector<std::string> lines = {"11"};
  for (const auto& [city, p] : kPlaces) {
    if (city == leaveOut) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%.5f,%.5f", city, p.first, p.second);
    lines.push_back(buf);
  }
  return crlf(lines);
}

struct Geojson : testing::CliFixture {
  void SetUp() override {
    prepare(testing::kTrips);
    writeFile(dir / "TALVORIN.GEO", geoFile());
  }
};

// A position of the output is [longitude, latitude] of the city.
void expectAt(const Json& position, int city) {
  ASSERT_EQ(position.items.size(), 2u);
  EXPECT_EQ(position[0].number, kPlaces.at(city).second) << city;
  EXPECT_EQ(position[1].number, kPlaces.at(city).first) << city;
}

std::string placeOf(const Json& city) {
  return city["name"].text + ", " + city["state"].text;
}

TEST_F(Geojson, ATripAgreesWithItsJsonRoute) {
  const std::vector<std::vector<std::string>> trips = {{"1", "4"}, {"4", "2", "6", "1"}};
  for (bool byTime : {false, true}) {
    for (const auto& stops : trips) {
      std::vector<std::string> args = {"route"};
      if (byTime) args.push_back("--time");
      args.insert(args.end(), stops.begin(), stops.end());
      SCOPED_TRACE(::testing::PrintToString(args));
      std::vector<std::string> jsonArgs = args, geoArgs = args;
      jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
      geoArgs.insert(geoArgs.end(), {"--format", "geojson"});
      const CliResult json = run(jsonArgs), geo = run(geoArgs);
      ASSERT_EQ(geo.exit, 0) << geo.err;
      const Json j = parseJson(json.out), g = parseJson(geo.out);
      const std::vector<Json>& legs = j["legs"].items;

      EXPECT_EQ(g["type"].text, "FeatureCollection");
      const std::vector<Json>& fs = g["features"].items;
      ASSERT_EQ(fs.size(), 1 + (legs.size() + 1) + legs.size());
      for (const Json& f : fs)
        EXPECT_EQ(f.keys(), (std::vector<std::string>{"type", "geometry", "properties"}));

      // The whole route through every city of every leg.
      const Json& route = fs[0];
      EXPECT_EQ(route["geometry"]["type"].text, "LineString");
      const std::vector<Json>& line = route["geometry"]["coordinates"].items;
      ASSERT_EQ(line.size(), legs.size() + 1);
      expectAt(line[0], std::stoi(stops.front()));
      for (size_t i = 0; i < legs.size(); ++i)
        expectAt(line[i + 1], int(legs[i]["to"]["city"].integer()));
      const Json& p = route["properties"];
      EXPECT_EQ(p["from"].text, placeOf(j["stops"][0]));
      EXPECT_EQ(p["to"].text, placeOf(j["stops"][stops.size() - 1]));
      EXPECT_EQ(p["miles"].integer(), j["miles"].integer());
      EXPECT_EQ(p["minutes"].integer(), j["minutes"].integer());
      EXPECT_EQ(p["mode"].text, byTime ? "time" : "miles");

      // A point for every city of the route with the totals up to it.
      for (size_t i = 0; i <= legs.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& f = fs[1 + i];
        EXPECT_EQ(f["geometry"]["type"].text, "Point");
        const Json& city = i == 0 ? legs[0]["from"] : legs[i - 1]["to"];
        expectAt(f["geometry"]["coordinates"], int(city["city"].integer()));
        EXPECT_EQ(f["properties"]["name"].text, city["name"].text);
        EXPECT_EQ(f["properties"]["state"].text, city["state"].text);
        EXPECT_EQ(f["properties"]["city"].integer(), city["city"].integer());
        EXPECT_EQ(f["properties"]["total_miles"].integer(),
                  i ? legs[i - 1]["total_miles"].integer() : 0);
        EXPECT_EQ(f["properties"]["total_minutes"].integer(),
                  i ? legs[i - 1]["total_minutes"].integer() : 0);
      }
      // A line per leg, from its city to the next.
      for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& f = fs[2 + legs.size() + i];
        const std::vector<Json>& ends = f["geometry"]["coordinates"].items;
        ASSERT_EQ(ends.size(), 2u);
        expectAt(ends[0], int(legs[i]["from"]["city"].integer()));
        expectAt(ends[1], int(legs[i]["to"]["city"].integer()));
        for (const char* key : {"road", "route_code", "miles", "minutes"}) {
          const Json &a = f["properties"][key], &b = legs[i][key];
          EXPECT_EQ(a.kind, b.kind) << key;
          EXPECT_EQ(a.text, b.text) << key;
          EXPECT_EQ(a.number, b.number) << key;
        }
      }
    }
  }
}

TEST_F(Geojson, NamesAreUtf8) {
  const Json g = parseJson(run({"route", "--format", "geojson", "7", "6"}).out);
  EXPECT_EQ(g["features"][0]["properties"]["from"].text,
            "Montr\xC3\xA9"
            "al, QC");
  EXPECT_EQ(g["features"][1]["properties"]["name"].text,
            "Montr\xC3\xA9"
            "al");
}

TEST_F(Geojson, CitiesArePoints) {
  CliResult r = run({"cities", "--format", "geojson", ", IL"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json g = parseJson(r.out);
  EXPECT_EQ(g["type"].text, "FeatureCollection");
  std::vector<long long> numbers;
  for (const Json& f : g["features"].items) {
    EXPECT_EQ(f["geometry"]["type"].text, "Point");
    EXPECT_EQ(f["properties"].keys(), (std::vector<std::string>{"name", "state", "city"}));
    EXPECT_EQ(f["properties"]["state"].text, "IL");
    numbers.push_back(f["properties"]["city"].integer());
    expectAt(f["geometry"]["coordinates"], int(numbers.back()));
  }
  EXPECT_EQ(numbers, (std::vector<long long>{1, 2, 3, 4}));  // Ghost is deleted
  EXPECT_EQ(parseJson(run({"cities", "--format=geojson"}).out)["features"].items.size(), 10u);
  // No match: exit 1, and still a collection a map tool reads.
  const CliResult none = run({"cities", "--format", "geojson", "Nowhere"});
  EXPECT_EQ(none.exit, 1);
  EXPECT_EQ(parseJson(none.out)["type"].text, "FeatureCollection");
  EXPECT_EQ(parseJson(none.out)["features"].items.size(), 0u);
}

TEST_F(Geojson, WithoutCoordinatesItSaysSo) {
  struct Case {
    const char* what;
    std::string geo;  // "" for no file
    std::vector<std::string> args;
    const char* inError;
  };
  const std::vector<Case> cases = {
      {"no file",
       "",
       {"route", "--format", "geojson", "1", "4"},
       "There are no coordinates for this network: TALVORIN.GEO was not found in /"},
      {"no file for cities", "", {"cities", "--format", "geojson"}, "TALVORIN.GEO was not found"},
      {"a city of the route without them",
       geoFile(3),
       {"route", "--format", "geojson", "1", "4"},
       "TALVORIN.GEO has no coordinates for Effingham, IL (city 3)."},
      {"a city of the list",
       geoFile(3),
       {"cities", "--format", "geojson", "IL"},
       "no coordinates for Effingham, IL (city 3)"},
      {"a broken file",
       crlf({"12", "1,39.8,-89.6"}),
       {"cities", "--format", "geojson"},
       "TALVORIN.GEO: it holds the coordinates of 12 cities, the network has 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.geo.empty())
      std::filesystem::remove(dir / "TALVORIN.GEO");
    else
      writeFile(dir / "TALVORIN.GEO", c.geo);
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exit, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
  }
  // A city off the route needs none; the other formats need no file at all.
  writeFile(dir / "TALVORIN.GEO", geoFile(3));
  EXPECT_EQ(run({"route", "--format", "geojson", "6", "7"}).exit, 0);
  std::filesystem::remove(dir / "TALVORIN.GEO");
  EXPECT_EQ(run({"route", "--format", "json", "1", "4"}).exit, 0);
  EXPECT_EQ(run({"route", "1", "4"}).exit, 0);
  // Only route and cities write GeoJSON.
  const CliResult table = run({"table", "--format", "geojson", "1", "4"});
  EXPECT_EQ(table.exit, 2);
  EXPECT_NE(table.err.find("the formats are text, json and csv"), std::string::npos) << table.err;
}

// Two cities 60 road miles apart, 36.7 in a straight line.
struct CheckGeo : testing::CliFixture {
  void SetUp() override {
    prepare(crlf({"2,1", "1,Springfield,IL,1", "2,72,60", "2,Decatur,IL,1", "1,72,60"}));
  }
};

TEST_F(CheckGeo, FindingsOfTheCoordinatesFileFollowTheNetworkFile) {
  struct Case {
    const char* what;
    std::vector<std::string> geo;
    int exit;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"clean", {"2", "1,39.80172,-89.64371", "2,39.84031,-88.9548"}, 0, ""},
      {"a note only",
       {"2", "1,39.80172,-89.64371", "2,39.80172,-89.6"},
       0,
       "TALVORIN.GEO: line 2: city 1: note: the road to Decatur, IL (city 2) is 60 miles, more "
       "than 3 times the 2.3 miles in a straight line and 10: check the miles and the "
       "coordinates\n"},
      {"errors",
       {"3", "1,39.80172,-89.64371", "2,39.84031,x"},
       1,
       "TALVORIN.GEO: line 1: city 0: the city count is 3, the network file has 2 cities\n"
       "TALVORIN.GEO: line 3: city 2: the longitude \"x\" is not a number\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir / "TALVORIN.GEO", crlf(c.geo));
    const CliResult r = run({"check"});
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // Named with the network file given, beside it.
  std::filesystem::create_directory(dir / "sub");
  writeFile(dir / "sub" / "NET.DAT", crlf({"1,0", "1,A,IL,0"}));
  writeFile(dir / "sub" / "NET.GEO", crlf({"2"}));
  CliResult r = run({"check", "sub/NET.DAT"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out,
            "sub/NET.GEO: line 1: city 0: the city count is 2, the network file has 1 cities\n");
  // A network file that does not load leaves its coordinates unchecked.
  writeFile(dir / "sub" / "NET.DAT", crlf({"1,0", "1,A,IL"}));
  r = run({"check", "sub/NET.DAT"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find("sub/NET.GEO: not checked, as the network file does not load\n"),
            std::string::npos)
      << r.out;
  // A coordinates file that cannot be read.
  std::filesystem::remove(dir / "TALVORIN.GEO");
  std::filesystem::create_directory(dir / "TALVORIN.GEO");
  r = run({"check"});
  EXPECT_EQ(r.exit, 4);
  EXPECT_NE(r.err.find("TALVORIN.GEO in /"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tv
