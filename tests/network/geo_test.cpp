#include "network/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace tv {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Springfield - Decatur (39 miles, 36.7 in a straight line), Decatur - Champaign (47
// miles, 42.2), Champaign - Springfield (86 miles, 77.3); city 4 is deleted.
RoadNetwork illinois() {
  return checkNetworkFile(
      crlf({"4,2", "1,Springfield,IL,2", "2,72,39,3,1036,86", "2,Decatur,IL,2", "1,72,39,3,72,47",
            "3,Champaign,IL,2", "2,72,47,1,1036,86", "4,Ghost,IL,0"}),
      "T.DAT");
}

const std::vector<std::string> kClean = {
    "4",                      // 1
    "1, 39.80172,-89.64371",  // 2
    "2,39.84031,-88.9548",    // 3
    "3,40.11642,-88.24338",   // 4
};

TEST(GeoLoad, ReadsTheRecordsAsTheItemReaderReadsThem) {
  CityCoordinates c;
  std::string why;
  ASSERT_EQ(loadCoordinatesFromBytes(crlf(kClean), "T.GEO", 4, c, why), GeoLoad::Loaded) << why;
  ASSERT_EQ(c.at.size(), 5u);
  EXPECT_FALSE(c.at[0]);
  ASSERT_TRUE(c.at[1]);
  // Double precision: a longitude's fifth decimal survives.
  EXPECT_EQ(c.at[1]->lat, 39.80172);
  EXPECT_EQ(c.at[1]->lon, -89.64371);
  EXPECT_EQ(c.at[3]->lon, -88.24338);
  EXPECT_FALSE(c.at[4]);  // no record: no point

  // Lines ended by LF alone, a missing final line end and empty lines at the end.
  EXPECT_EQ(loadCoordinatesFromBytes("4\n1,39.8,-89.6\n3,40.1,-88.2", "T.GEO", 4, c, why),
            GeoLoad::Loaded);
  EXPECT_EQ(c.at[3]->lat, 40.1);
  EXPECT_EQ(loadCoordinatesFromBytes(crlf(kClean) + "\r\n\r\n", "T.GEO", 4, c, why),
            GeoLoad::Loaded);
}

TEST(GeoLoad, RefusesWhatItCannotTrust) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* inWhy;
  };
  const std::vector<Case> cases = {
      {"another network's count", crlf({"5", "1,39.8,-89.6"}), "coordinates of 5 cities"},
      {"empty file", "", "Input past end of file in the city count"},
      {"out of order", crlf({"4", "2,39.8,-89.6", "1,39.8,-89.6"}), "comes after city 2"},
      {"twice", crlf({"4", "2,39.8,-89.6", "2,39.8,-89.6"}), "comes after city 2"},
      {"no such city", crlf({"4", "5,39.8,-89.6"}), "does not have"},
      {"city 0", crlf({"4", "0,39.8,-89.6"}), "does not have"},
      {"latitude over 90", crlf({"4", "1,90.5,-89.6"}), "outside"},
      {"longitude under -180", crlf({"4", "1,39.8,-180.01"}), "outside"},
      {"not a number", crlf({"4", "1,north,-89.6"}), "Type mismatch"},
      {"not a number in words", crlf({"4", "1,nan,-89.6"}), "in the record of city 1"},
      {"a city number that does not read", crlf({"4", "1,39.8,-89.6", "x,39.8,-89.6"}),
       "Type mismatch after the record of city 1"},
      {"a record cut short", crlf({"4", "1,39.8"}),
       "Input past end of file in the record of city 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CityCoordinates out;
    out.at.resize(3);
    std::string why;
    EXPECT_EQ(loadCoordinatesFromBytes(c.bytes, "T.GEO", 4, out, why), GeoLoad::Broken);
    EXPECT_NE(why.find("T.GEO"), std::string::npos) << why;
    EXPECT_NE(why.find(c.inWhy), std::string::npos) << why;
    EXPECT_TRUE(out.at.empty());
  }
}

TEST(GeoLoad, FromAFile) {
  testing::ScratchDir dir;
  CityCoordinates c;
  std::string why;
  EXPECT_EQ(loadCoordinates(dir.path / "T.GEO", 4, c, why), GeoLoad::Missing);
  EXPECT_NE(why.find("T.GEO was not found"), std::string::npos) << why;
  std::filesystem::create_directory(dir.path / "D.GEO");
  EXPECT_EQ(loadCoordinates(dir.path / "D.GEO", 4, c, why), GeoLoad::Broken);
  EXPECT_NE(why.find("is a folder"), std::string::npos) << why;
  dir.write("T.GEO", crlf(kClean));
  EXPECT_EQ(loadCoordinates(dir.path / "T.GEO", 4, c, why), GeoLoad::Loaded) << why;
  EXPECT_EQ(c.at[2]->lat, 39.84031);
  EXPECT_EQ(coordinatesFile("data/TALVORIN.DAT"), std::filesystem::path("data/TALVORIN.GEO"));
}

TEST(GeoLoad, WrittenCoordinatesReadBackExactly) {
  CityCoordinates c;
  c.at = {std::nullopt, GeoPoint{0.1 + 0.2, -179.99999}, std::nullopt, GeoPoint{-90, 180}};
  CityCoordinates back;
  std::string why;
  const std::string text = coordinatesText(c);
  ASSERT_EQ(loadCoordinatesFromBytes(text, "T.GEO", 3, back, why), GeoLoad::Loaded) << why;
  ASSERT_EQ(back.at.size(), 4u);
  EXPECT_EQ(back.at[1]->lat, 0.1 + 0.2);
  EXPECT_EQ(back.at[1]->lon, -179.99999);
  EXPECT_FALSE(back.at[2]);
  EXPECT_EQ(back.at[3]->lon, 180);
}

TEST(GreatCircle, Distances) {
  const double degree = 3958.8 * 3.14159265358979323846 / 180;
  struct Case {
    GeoPoint a, b;
    double miles;
  };
  const std::vector<Case> cases = {
      {{40, -89}, {40, -89}, 0},
      {{40, -89}, {41, -89}, degree},                           // along a meridian
      {{0, 10}, {0, 11}, degree},                               // along the equator
      {{0, 179.5}, {0, -179.5}, degree},                        // across the date line
      {{89.5, 0}, {89.5, 180}, degree},                         // over the pole
      {{0, 0}, {0, 180}, 180 * degree},                         // antipodes
      {{40.71278, -74.00597}, {34.05223, -118.24368}, 2445.6},  // New York - Los Angeles
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(greatCircleMiles(c.a, c.b), c.miles, 0.1);
    EXPECT_NEAR(greatCircleMiles(c.b, c.a), c.miles, 0.1);
  }
}

struct Expect {
  int line, city;
  const char* inMessage;
  bool note = false;
};

std::string show(const std::vector<CheckFinding>& fs) {
  std::string s;
  for (const auto& f : fs)
    s += "line " + std::to_string(f.line) + ": city " + std::to_string(f.city) + ": " +
         (f.note ? "note: " : "") + f.message + "\n";
  return s;
}

TEST(GeoCheck, Findings) {
  const RoadNetwork net = illinois();
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Expect> expected;
  };
  auto with = [](std::vector<std::pair<int, std::string>> changes) {
    auto l = kClean;
    for (auto& [line, text] : changes) l[size_t(line - 1)] = text;
    return l;
  };
  const std::vector<Case> cases = {
      {"clean, the deleted city without a record", kClean, {}},
      {"the deleted city with one",
       [] {
         auto l = kClean;
         l.push_back("4,40,-89");
         return l;
       }(),
       {}},
      {"count", with({{1, "5"}}), {{1, 0, "the city count is 5, the network file has 4"}}},
      {"count not a number", with({{1, "4,1"}}), {{1, 0, "the city count alone"}}},
      {"missing record",
       {"4", "1,39.80172,-89.64371", "3,40.11642,-88.24338"},
       {{3, 2, "no record for city 2 (Decatur, IL)"}}},
      {"missing at the end",
       {"4", "1,39.80172,-89.64371"},
       {{2, 2, "no records for 2 cities from city 2 (Decatur, IL) to city 3 (Champaign, IL)"}}},
      {"out of order",
       {"4", "2,39.84031,-88.9548", "1,39.80172,-89.64371", "3,40.11642,-88.24338"},
       {{2, 1, "no record for city 1"}, {3, 1, "out of order: it comes after city 2"}}},
      {"twice",
       {"4", "1,39.80172,-89.64371", "1,39.80172,-89.64371", "2,39.84031,-88.9548",
        "3,40.11642,-88.24338"},
       {{3, 1, "a second record for city 1 (the first is on line 2)"}}},
      {"no such city",
       with({{4, "9,40.11642,-88.24338"}}),
       {{4, 0, "there is no city 9 in the network (1 to 4)"}, {4, 3, "no record for city 3"}}},
      {"latitude out of range", with({{2, "1,-90.5,-89.64371"}}), {{2, 1, "outside -90 to 90"}}},
      {"longitude out of range",
       with({{2, "1,39.80172,189.6"}}),
       {{2, 1, "the longitude \"189.6\" is outside -180 to 180"}}},
      {"unreadable numbers",
       with({{2, "1,39.8.1,W89"}}),
       {{2, 1, "the latitude \"39.8.1\" is not a number"},
        {2, 1, "the longitude \"W89\" is not a number"}}},
      {"a blank inside a number", with({{2, "1,39 .80172,-89.64371"}}), {{2, 1, "not a number"}}},
      {"empty item", with({{2, "1,,-89.64371"}}), {{2, 1, "the latitude \"\" is not a number"}}},
      {"city number not whole",
       with({{2, "1.5,39.80172,-89.64371"}}),
       {{2, 0, "not a whole number"}, {3, 1, "no record for city 1"}}},
      {"items",
       with({{2, "1,39.80172,-89.64371,12"}}),
       {{2, 1, "three items (city number, latitude, longitude), this one 4"}}},
      {"empty line",
       [] {
         auto l = kClean;
         l.insert(l.begin() + 2, "");
         return l;
       }(),
       {{3, 0, "an empty line"}}},
      // Decatur moved 13 miles east: the 39-mile road is now too short for the 50
      // miles in a straight line from Springfield.
      {"road shorter than the straight line",
       with({{3, "2,39.84031,-88.7"}}),
       {{2, 1, "the road to Decatur, IL (city 2) is 39 miles, shorter than the 50.2 miles"}}},
      // Champaign at Decatur's door: 47 miles for 4 in a straight line.
      {"road far longer than the straight line",
       with({{4, "3,39.9,-88.95"}}),
       {{3, 2, "the road to Champaign, IL (city 3) is 47 miles, more than 3 times the 4.1", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = checkCoordinates(crlf(c.lines), net);
    ASSERT_EQ(found.size(), c.expected.size()) << show(found);
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].line, c.expected[i].line) << show(found);
      EXPECT_EQ(found[i].city, c.expected[i].city) << show(found);
      EXPECT_EQ(found[i].note, c.expected[i].note) << show(found);
      EXPECT_NE(found[i].message.find(c.expected[i].inMessage), std::string::npos) << show(found);
    }
  }
  EXPECT_EQ(show(checkCoordinates("", net)),
            "line 1: city 0: the file is empty (the first line "
            "holds the city count)\n"
            "line 1: city 1: no records for 3 cities from city 1 "
            "(Springfield, IL) to city 3 (Champaign, IL)\n");
}

// At the edges of the two limits: 2 miles short of the straight line is still right,
// and so is exactly 3 times it plus 10.
TEST(GeoCheck, Limits) {
  RoadNetwork net = illinois();
  const double straight = greatCircleMiles({39.80172, -89.64371}, {39.84031, -88.9548});
  struct Case {
    int miles;
    size_t findings;
  };
  const int shortest = int(std::ceil(straight - 2));
  const int longest = int(std::floor(3 * straight + 10));
  for (const Case& c :
       std::vector<Case>{{shortest, 0}, {shortest - 1, 1}, {longest, 0}, {longest + 1, 1}}) {
    SCOPED_TRACE(c.miles);
    net.conn(1, 1).miles = int16_t(c.miles);
    const auto found = checkCoordinates(
        crlf({"4", "1, 39.80172,-89.64371", "2,39.84031,-88.9548"}) + "3,40.11642,-88.24338", net);
    EXPECT_EQ(found.size(), c.findings) << show(found);
  }
}

}  // namespace
}  // namespace tv
