// `table`: every entry is what `route` reports for its pair, in both modes and with
// avoided classes; the text, CSV and JSON forms; --all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/json_csv.h"
#include "support/network_fixtures.h"

namespace tv {
namespace {

using testing::CliResult;
using testing::Json;
using testing::parseCsv;
using testing::parseJson;

// Checks the table command against the route command, then its own forms and limits. One test
// compares every pair of a list with a separate route run under the same options, so that route is
// the reference; literal tables pin layout and numbering. JSON entries are read as rows[from][to],
// counted from zero in the order of the cities asked for. Two further fixtures swap in larger
// networks, a chain of 61 towns and one of 32767 cities, for the size limits.
struct Table : testing::CliFixture {
  void SetUp() override { prepare(testing::kTrips); }
};

TEST_F(Table, EveryEntryIsTheRouteOfItsPair) {
  const std::vector<std::string> cities = {"1", "2", "4", "5", "7", "9", "11"};
  for (bool byTime : {false, true}) {
    for (const char* avoid : {"", "interstate,other"}) {
      SCOPED_TRACE(std::string(byTime ? "time " : "miles ") + avoid);
      // Both commands get these same options, so they search in one mode and with one set of
      // avoided classes.
      std::vector<std::string> options = {"--format", "json"};
      if (byTime) options.push_back("--time");
      if (*avoid) options.insert(options.end(), {"--avoid", avoid});
      std::vector<std::string> args = {"table"};
      args.insert(args.end(), options.begin(), options.end());
      args.insert(args.end(), cities.begin(), cities.end());
      const CliResult t = run(args);
      ASSERT_EQ(t.exit, 0) << t.err;
      const Json j = parseJson(t.out);
      EXPECT_EQ(j.keys(), (std::vector<std::string>{"mode", "cities", "rows"}));
      EXPECT_EQ(j["mode"].text, byTime ? "time" : "miles");
      ASSERT_EQ(j["rows"].items.size(), cities.size());
      for (size_t a = 0; a < cities.size(); ++a) {
        EXPECT_EQ(j["cities"][a]["city"].integer(), std::stoll(cities[a]));
        ASSERT_EQ(j["rows"][a].items.size(), cities.size());
        for (size_t b = 0; b < cities.size(); ++b) {
          SCOPED_TRACE(cities[a] + " to " + cities[b]);
          const Json& entry = j["rows"][a][b];
          // A city to itself is null, not 0.
          if (a == b) {
            EXPECT_EQ(entry.kind, Json::Null);
            continue;
          }
          std::vector<std::string> route = {"route"};
          route.insert(route.end(), options.begin(), options.end());
          route.insert(route.end(), {cities[a], cities[b]});
          const CliResult r = run(route);
          // Exit 1 is route's answer when no route exists, as from Hilo (9) to Springfield (1),
          // and the table must hold null there. Any other failure ends the test at the ASSERT
          // below.
          if (r.exit == 1) {
            EXPECT_EQ(entry.kind, Json::Null);
            continue;
          }
          ASSERT_EQ(r.exit, 0) << r.err;
          EXPECT_EQ(entry.integer(), parseJson(r.out)[byTime ? "minutes" : "miles"].integer());
        }
      }
    }
  }
}

TEST_F(Table, TimeNeedNotBeSymmetric) {
  // I-70 from Illinois at 55 mph, from New Jersey at 45: 100 miles are 1:49 and 2:13.
  const CliResult r = run({"table", "--time", "4", "5"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out,
            "                    1     2\n"
            "1  Vandalia, IL     -  1:49\n"
            "2  Trenton, NJ   2:13     -\n");
  const Json j = parseJson(run({"table", "--time", "--format", "json", "4", "5"}).out);
  // The row is the start and the column the end. 100 miles at 55 mph take 109.09 minutes, written
  // 109 or 1:49; at 45 mph they take 133.33, written 133 or 2:13.
  EXPECT_EQ(j["rows"][0][1].integer(), 109);
  EXPECT_EQ(j["rows"][1][0].integer(), 133);
}

TEST_F(Table, TextCsvAndJsonForms) {
  // A city may be given by name and may come twice. Headings carry the position in the list, not
  // the city number, so city 1 is both 1 and 5; between the two the entry is a dash, like the
  // diagonal and the pairs without a route.
  const CliResult text = run({"table", "1", "Decatur, IL", "9", "7", "1"});
  ASSERT_EQ(text.exit, 0) << text.err;
  // The accented letter is two bytes but one column, so columns line up by characters and not by
  // bytes.
  EXPECT_EQ(text.out,
            "                      1    2    3    4    5\n"
            "1  Springfield, IL    -   39    -  237    -\n"
            "2  Decatur, IL       39    -    -  198   39\n"
            "3  Hilo, HI           -    -    -    -    -\n"
            "4  Montr\xC3\xA9"
            "al, QC     237  198    -    -  237\n"
            "5  Springfield, IL    -   39    -  237    -\n");
  const auto rows = parseCsv(run({"table", "--format", "csv", "1", "9", "7"}).out);
  // CSV leaves a field empty where the text has a dash. The names hold a comma, so they have to be
  // quoted to come back as one field.
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"city", "Springfield, IL", "Hilo, HI",
                       "Montr\xC3\xA9"
                       "al, QC"},
                      {"Springfield, IL", "", "", "237"},
                      {"Hilo, HI", "", "", ""},
                      {"Montr\xC3\xA9"
                       "al, QC",
                       "237", "", ""},
                  }));
  // Minutes are whole numbers in CSV and H:MM in text.
  const auto times = parseCsv(run({"table", "--time", "--format", "csv", "1", "4"}).out);
  EXPECT_EQ(times[1], (std::vector<std::string>{"Springfield, IL", "", "131"}));
  EXPECT_NE(run({"table", "--time", "1", "4"}).out.find("2:11"), std::string::npos);
}

TEST_F(Table, AllTakesEveryLiveCityInCityOrder) {
  const CliResult r = run({"table", "--all"});
  ASSERT_EQ(r.exit, 0) << r.err;
  std::vector<std::string> lines;
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    lines.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 11u);  // the heading and ten cities: Ghost is deleted
  EXPECT_EQ(lines[1].substr(0, 18), " 1  Springfield, I");
  EXPECT_EQ(lines[8].substr(0, 11), " 8  Hilo, H");
  EXPECT_EQ(lines[10].substr(0, 16), "10  Terre Haute,");
  const Json j = parseJson(run({"table", "--all", "--format", "json"}).out);
  ASSERT_EQ(j["cities"].items.size(), 10u);
  // Index 7 is the eighth city listed, yet its number is 9: the deleted city leaves a gap in the
  // city numbers but none in the table.
  EXPECT_EQ(j["cities"][7]["city"].integer(), 9);
  EXPECT_EQ(j["rows"][7][8].integer(), 40);  // Hilo to Kona
}

TEST_F(Table, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* inError;
  };
  const std::vector<Case> cases = {
      {{"table", "1"}, "table needs two or more cities, or --all"},
      {{"table", "--all", "1", "2"}, "either --all or a list"},
      {{"table", "1", "99"}, "no city number 99"},
      {{"table", "--avoid", "lanes", "1", "2"}, "the classes are interstate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
  }
}

// Five towns, some pairs past the search's 9999 miles (2 to 4, 1 to 4), with changes
// that make a road differ by direction, where one search per row would go wrong (3 to
// 1 by the parallel road or the other miles back): each table must still hold the
// route of every pair.
struct RoadsCase {
  const char* what;
  std::vector<std::pair<size_t, const char*>> changes;  // a town's roads, replaced
  const char* avoid;
};

struct TableRoads : testing::CliFixture, ::testing::WithParamInterface<RoadsCase> {
  void SetUp() override {
    std::vector<std::string> roads = {"2,5,10,5,-30,600,3,-30,27", "1,5,10,3,-30,20",
                                      "2,-30,20,4,1005,9990,1,-30,27", "3,1005,9990,5,5,9500",
                                      "4,5,9500,1,-30,600"};
    for (const auto& [town, changed] : GetParam().changes) roads[town - 1] = changed;
    std::vector<std::string> lines = {""};
    long most = 0;
    for (size_t i = 1; i <= 5; ++i) {
      const std::string& r = roads[i - 1];
      const long count = (std::count(r.begin(), r.end(), ',') + 1) / 3;
      most = std::max(most, count);
      lines.push_back(std::to_string(i) + ",Town" + std::to_string(i) + ",OH," +
                      std::to_string(count));
      lines.push_back(r);
    }
    lines[0] = "5," + std::to_string(most);
    prepare(testing::crlf(lines));
  }
};

TEST_P(TableRoads, EveryEntryIsTheRouteOfItsPair) {
  std::vector<std::string> options;
  if (*GetParam().avoid) options = {"--avoid", GetParam().avoid};
  std::vector<std::string> args = {"table", "--all", "--format", "csv"};
  args.insert(args.end(), options.begin(), options.end());
  const CliResult t = run(args);
  ASSERT_EQ(t.exit, 0) << t.err;
  const auto rows = parseCsv(t.out);
  ASSERT_EQ(rows.size(), 6u);
  for (int a = 1; a <= 5; ++a)
    for (int b = 1; b <= 5; ++b) {
      SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
      std::string want;
      if (a != b) {
        std::vector<std::string> route = {"route", "--format", "json"};
        route.insert(route.end(), options.begin(), options.end());
        route.insert(route.end(), {std::to_string(a), std::to_string(b)});
        const CliResult r = run(route);
        ASSERT_TRUE(r.exit == 0 || r.exit == 1) << r.err;
        if (r.exit == 0) want = std::to_string(parseJson(r.out)["miles"].integer());
      }
      EXPECT_EQ(rows[size_t(a)][size_t(b)], want);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TableRoads,
    ::testing::Values(
        RoadsCase{"alike", {}, ""}, RoadsCase{"alike_interstates_avoided", {}, "interstate"},
        RoadsCase{"parallel",
                  {{1, "2,5,10,2,-40,3,5,-30,600,3,-30,27"}, {2, "1,-40,3,1,5,10,3,-30,20"}},
                  ""},
        RoadsCase{"one_way", {{3, "4,1005,9990,1,-30,27"}}, ""},
        RoadsCase{"other_miles_back", {{2, "1,5,4,3,-30,20"}}, ""},
        RoadsCase{"another_road_back", {{2, "1,-5,10,3,-30,20"}}, "us"}),
    [](const ::testing::TestParamInfo<RoadsCase>& p) { return std::string(p.param.what); });

// Sixty-one towns in a row.
std::string chain(int n) {
  // The network as text: a heading line with the count, then two lines for each town, its record
  // with the number of roads and the roads themselves. Town 2 of 61 gives "2,Town2,OH,2" and
  // "1,70,10,3,70,10". Each road is entered at both its towns, so it can be taken either way.
  std::vector<std::string> lines = {std::to_string(n) + ",2"};
  for (int i = 1; i <= n; ++i) {
    std::vector<int> next;
    if (i > 1) next.push_back(i - 1);
    if (i < n) next.push_back(i + 1);
    lines.push_back(std::to_string(i) + ",Town" + std::to_string(i) + ",OH," +
                    std::to_string(next.size()));
    std::string roads;
    for (int c : next) roads += (roads.empty() ? "" : ",") + std::to_string(c) + ",70,10";
    lines.push_back(roads);
  }
  return testing::crlf(lines);
}

struct LongTable : testing::CliFixture {
  void SetUp() override { prepare(chain(61)); }
};

TEST_F(LongTable, TextHoldsAtMostSixtyCities) {
  const CliResult text = run({"table", "--all"});
  EXPECT_EQ(text.exit, 2);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("a text table holds at most 60 cities (this one has 61)"),
            std::string::npos)
      << text.err;
  // The same 61 cities pass as CSV: the limit of 60 is for text alone here.
  const CliResult csv = run({"table", "--all", "--format", "csv"});
  ASSERT_EQ(csv.exit, 0) << csv.err;
  const auto rows = parseCsv(csv.out);
  ASSERT_EQ(rows.size(), 62u);
  // Row 0 and column 0 hold names, so an index is a town number. Between towns 61 and 1 lie 60
  // roads of 10 miles.
  EXPECT_EQ(rows[61][1], "600");  // Town61 to Town1
  EXPECT_EQ(rows[61][61], "");
}

// Every live city of a 32,767-city network by time: ten bytes a pair, about 10.7 GB.
struct HugeTable : testing::CliFixture {
  void SetUp() override { prepare(fixtures::generateNetwork({.cities = 32767, .seed = 1}).dat); }
};

TEST_F(HugeTable, TooLargeForTheMemoryIsRefusedBeforeAnySearch) {
  const double have = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
  if (32767.0 * 32767.0 * 10 <= have / 2) GTEST_SKIP() << "this machine holds the whole table";
  const CliResult r = run({"table", "--all", "--time", "--format", "csv"});
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("a table of 32767 cities needs about"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tv
