// `route` for scripts: JSON and CSV read back against the text listing, trips through
// several stops, stops from standard input, and avoided road classes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/json_csv.h"

namespace tv {
namespace {

using testing::CliResult;
using testing::Json;
using testing::parseCsv;
using testing::parseJson;

struct RouteFormats : testing::CliFixture {
  void SetUp() override { prepare(testing::kTrips); }
  // The roads of a route's legs in JSON, one after another.
  std::string roads(std::vector<std::string> args) {
    args.insert(args.begin(), {"route", "--format", "json"});
    const testing::CliResult r = run(args);
    EXPECT_EQ(r.exit, 0) << r.err;
    std::string list;
    const Json j = parseJson(r.out);
    for (const Json& leg : j["legs"].items) list += leg["road"].text + " ";
    return list;
  }
};

// One leg line of a listing, or its destination line, as its numbers.
struct ListedLeg {
  std::string place;  // "Name, ST" in UTF-8
  std::string road;   // as printed, blanks and the overflow mark removed
  long long miles = 0, totalMiles = 0, minutes = 0, totalMinutes = 0;
};
struct Listing {
  std::vector<ListedLeg> legs;
  long long miles = 0, minutes = 0;  // the destination line
};

// Hours and minutes as minutes: "2:11" is 2 * 60 + 11 = 131. stoll reads base ten, so the leading
// zero in "1:09" does no harm.
long long minutesOf(const std::string& hm) {
  const size_t colon = hm.find(':');
  return std::stoll(hm.substr(0, colon)) * 60 + std::stoll(hm.substr(colon + 1));
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

// The listings of route text one after the other: the leg lines lie between the heavy
// and the light rule, the destination line follows.
std::vector<Listing> readListings(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<Listing> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "    " + testing::kHeavyText) continue;
    Listing l;
    for (++i; lines[i] != "    " + testing::kLightText; ++i) {
      ListedLeg leg;
      // The place ends at the comma and the two-letter state after it.
      const std::string& line = lines[i];
      const size_t comma = line.find(", ", 4);
      leg.place = line.substr(4, comma + 4 - 4);
      std::vector<std::string> w = words(line.substr(comma + 4));
      EXPECT_GE(w.size(), 5u) << line;
      leg.totalMinutes = minutesOf(w.back());
      leg.minutes = minutesOf(w[w.size() - 2]);
      leg.totalMiles = std::stoll(w[w.size() - 3]);
      leg.miles = std::stoll(w[w.size() - 4]);
      for (size_t k = 0; k + 4 < w.size(); ++k) leg.road += w[k];
      if (!leg.road.empty() && leg.road[0] == '%') leg.road.erase(0, 1);
      l.legs.push_back(leg);
    }
    const std::vector<std::string> w = words(lines[i + 1]);
    l.minutes = minutesOf(w.back());
    l.miles = std::stoll(w[w.size() - 2]);
    out.push_back(l);
  }
  return out;
}

// Places from the listing are in code page 437, where 0x82 is an e with an acute accent; JSON and
// CSV carry UTF-8. Only the first such byte is replaced, enough for Montreal.
std::string utf8(std::string cp437) {
  const size_t at = cp437.find('\x82');
  if (at != std::string::npos) cp437.replace(at, 1, "\xC3\xA9");
  return cp437;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RouteFormats, JsonAndCsvAgreeWithTheListingInBothModes) {
  const std::vector<std::vector<std::string>> trips = {
      {"1", "4"}, {"1", "5", "7"}, {"4", "2", "6", "1"}, {"7", "11"}};
  for (bool byTime : {false, true}) {
    for (const auto& stops : trips) {
      std::vector<std::string> args = {"route"};
      if (byTime) args.push_back("--time");
      args.insert(args.end(), stops.begin(), stops.end());
      SCOPED_TRACE(::testing::PrintToString(args));
      const CliResult text = run(args);
      const CliResult json = run(with(args, {"--format", "json"}));
      const CliResult csv = run(with(args, {"--format=csv"}));
      ASSERT_EQ(text.exit, 0) << text.err;
      ASSERT_EQ(json.exit, 0) << json.err;
      ASSERT_EQ(csv.exit, 0) << csv.err;
      const std::vector<Listing> listings = readListings(text.out);
      ASSERT_EQ(listings.size(), stops.size() - 1);

      std::vector<ListedLeg> legs;
      std::vector<std::string> places;  // where each leg ends
      long long miles = 0, minutes = 0;
      for (const Listing& l : listings) {
        for (const ListedLeg& leg : l.legs) {
          legs.push_back(leg);
          // Each listing counts from zero again, whereas the JSON and CSV totals cover the trip,
          // so the sums of the earlier listings are added. miles and minutes grow only after all
          // legs of a listing are done.
          legs.back().totalMiles += miles;  // running on across the trip
          legs.back().totalMinutes += minutes;
        }
        EXPECT_EQ(l.legs.back().totalMiles, l.miles);
        EXPECT_EQ(l.legs.back().totalMinutes, l.minutes);
        miles += l.miles;
        minutes += l.minutes;
      }

      const Json j = parseJson(json.out);
      // keys() keeps the order of the text, so this pins the order of the members as well as their
      // names.
      EXPECT_EQ(j.keys(),
                (std::vector<std::string>{"mode", "stops", "legs", "miles", "minutes", "cost"}));
      EXPECT_EQ(j["mode"].text, byTime ? "time" : "miles");
      ASSERT_EQ(j["stops"].items.size(), stops.size());
      for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(j["stops"][i]["city"].integer(), std::stoll(stops[i]));
      ASSERT_EQ(j["legs"].items.size(), legs.size());
      const auto rows = parseCsv(csv.out);
      ASSERT_EQ(rows.size(), legs.size() + 1);
      EXPECT_EQ(rows[0], (std::vector<std::string>{"from", "from_state", "to", "to_state", "road",
                                                   "route_code", "miles", "minutes", "total_miles",
                                                   "total_minutes"}));
      for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& leg = j["legs"][i];
        EXPECT_EQ(leg.keys(),
                  (std::vector<std::string>{"from", "to", "route_code", "road", "miles", "minutes",
                                            "total_miles", "total_minutes"}));
        EXPECT_EQ(leg["from"].keys(), (std::vector<std::string>{"city", "name", "state"}));
        EXPECT_EQ(leg["from"]["name"].text + ", " + leg["from"]["state"].text, utf8(legs[i].place));
        EXPECT_EQ(leg["road"].text, legs[i].road);
        EXPECT_EQ(leg["miles"].integer(), legs[i].miles);
        EXPECT_EQ(leg["minutes"].integer(), legs[i].minutes);
        EXPECT_EQ(leg["total_miles"].integer(), legs[i].totalMiles);
        EXPECT_EQ(leg["total_minutes"].integer(), legs[i].totalMinutes);
        // Legs join up: each ends in the city where the next begins. The last has no successor and
        // is checked after the loop.
        if (i + 1 < legs.size()) {
          EXPECT_EQ(leg["to"]["city"].integer(), j["legs"][i + 1]["from"]["city"].integer());
        }
        const std::vector<std::string>& row = rows[i + 1];
        ASSERT_EQ(row.size(), 10u);
        EXPECT_EQ(row[0], leg["from"]["name"].text);
        EXPECT_EQ(row[1], leg["from"]["state"].text);
        EXPECT_EQ(row[2], leg["to"]["name"].text);
        EXPECT_EQ(row[3], leg["to"]["state"].text);
        EXPECT_EQ(row[4], legs[i].road);
        // The legs read from the listing carry no route code, so CSV is compared with JSON here.
        EXPECT_EQ(row[5], std::to_string(leg["route_code"].integer()));
        EXPECT_EQ(row[6], std::to_string(legs[i].miles));
        EXPECT_EQ(row[7], std::to_string(legs[i].minutes));
        EXPECT_EQ(row[8], std::to_string(legs[i].totalMiles));
        EXPECT_EQ(row[9], std::to_string(legs[i].totalMinutes));
      }
      EXPECT_EQ(j["legs"][legs.size() - 1]["to"]["city"].integer(), std::stoll(stops.back()));
      EXPECT_EQ(j["miles"].integer(), miles);
      EXPECT_EQ(j["minutes"].integer(), minutes);
      // Nothing in this test sets a mileage rate; the cost member is then present but null.
      EXPECT_EQ(j["cost"].kind, Json::Null);
    }
  }
}

// Avoiding ramps is what brings in the road 4000: with ramps allowed, 2 to 7 goes by US-51, the
// turnpike, I-70 and RR-5.
TEST_F(RouteFormats, NamesAndCodesOfEveryClass) {
  // By miles without ramps: TP-1 and SR-30 to Trenton, back to Decatur by I-70, the
  // TURNPIKE and US-51, then the direct road of no class.
  const Json j =
      parseJson(run({"route", "--format", "json", "--avoid", "ramp", "7", "5", "2", "7"}).out);
  std::vector<std::string> roads;
  for (const Json& leg : j["legs"].items)
    roads.push_back(leg["road"].text + "/" + std::to_string(leg["route_code"].integer()));
  // Name and code can differ: -51 is US-51, 1030 is SR-30, 2001 is TP-1 and 0 is TURNPIKE, while
  // 4000 is printed as it is.
  EXPECT_EQ(roads, (std::vector<std::string>{"TP-1/2001", "SR-30/1030", "I-70/70", "TURNPIKE/0",
                                             "US-51/-51", "4000/4000"}));
  // The literal is split because a hex escape takes in every hex digit after it, and the a of "al"
  // is one.
  EXPECT_EQ(j["stops"][0]["name"].text,
            "Montr\xC3\xA9"
            "al");
  const auto rows = parseCsv(run({"route", "--format", "csv", "7", "6"}).out);
  EXPECT_EQ(rows[1][0],
            "Montr\xC3\xA9"
            "al");
}

TEST_F(RouteFormats, CostOfTheWholeTripAsTheMileageWindowComputesIt) {
  struct Case {
    float rate;
    std::vector<std::string> stops;
    const char* cents;  // as JSON writes it
    double centsValue;
    const char* oneWay;
    const char* roundTrip;
  };
  // 117 miles at .24 are 28.08, and twice that is 56.16. The last case shows that the round trip
  // is doubled before rounding: .195 gives 0.20, but .39 gives 0.39 and not 0.40.
  const Case cases[] = {
      {.24f, {"1", "4"}, "24", 24, "28.08", "56.16"},        // 117 miles
      {.24f, {"1", "4", "5"}, "24", 24, "52.08", "104.16"},  // 217 miles
      {.2335f, {"1", "4"}, "23.35", 23.35, "27.32", "54.64"},
      {.005f, {"1", "2"}, "0.5", 0.5, "0.20", "0.39"},  // 39 x .005 = .195
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cents);
    writeConfig(0, 1, c.rate);
    std::vector<std::string> args = {"route", "--format", "json"};
    args.insert(args.end(), c.stops.begin(), c.stops.end());
    const CliResult r = run(args);
    ASSERT_EQ(r.exit, 0) << r.err;
    // Looked for as text, with its comma, because the parsed number could not tell 24 from 24.0.
    EXPECT_NE(r.out.find(std::string("\"cents_per_mile\": ") + c.cents + ","), std::string::npos)
        << r.out;
    const Json j = parseJson(r.out);
    const Json& cost = j["cost"];
    EXPECT_EQ(cost.keys(), (std::vector<std::string>{"cents_per_mile", "one_way", "round_trip"}));
    EXPECT_DOUBLE_EQ(cost["cents_per_mile"].number, c.centsValue);
    EXPECT_EQ(cost["one_way"].text, c.oneWay);
    EXPECT_EQ(cost["round_trip"].text, c.roundTrip);
  }
  // Two stops: the same amounts as the listing's cost lines.
  writeConfig(0, 1, .24f);
  const std::string text = run({"route", "1", "4"}).out;
  EXPECT_NE(text.find("Total mileage cost at this rate is: $  28.08"), std::string::npos);
  EXPECT_NE(text.find("Round trip mileage cost is: $  56.16"), std::string::npos);
}

// A trip must equal its pairs run one by one: the text is the pair listings end to end, byte for
// byte, and the JSON totals are the sums over the pairs. Stops 1, 5, 7, 2 make three pairs.
TEST_F(RouteFormats, TripsJoinThePairsRoutes) {
  for (bool byTime : {false, true}) {
    SCOPED_TRACE(byTime);
    const std::vector<std::string> mode =
        byTime ? std::vector<std::string>{"--time"} : std::vector<std::string>{};
    const std::vector<std::string> stops = {"1", "5", "7", "2"};
    std::string joined;
    long long miles = 0, minutes = 0;
    size_t legs = 0;
    for (size_t i = 1; i < stops.size(); ++i) {
      const CliResult pair = run(with(with({"route"}, mode), {stops[i - 1], stops[i]}));
      joined += pair.out;
      const Json j = parseJson(
          run(with(with({"route", "--format", "json"}, mode), {stops[i - 1], stops[i]})).out);
      miles += j["miles"].integer();
      minutes += j["minutes"].integer();
      legs += j["legs"].items.size();
    }
    EXPECT_EQ(run(with(with({"route"}, mode), stops)).out, joined);
    const Json trip = parseJson(run(with(with({"route", "--format", "json"}, mode), stops)).out);
    EXPECT_EQ(trip["miles"].integer(), miles);
    EXPECT_EQ(trip["minutes"].integer(), minutes);
    EXPECT_EQ(trip["legs"].items.size(), legs);
  }
  // A stop may come back later in the trip.
  EXPECT_EQ(run({"route", "1", "4", "1"}).exit, 0);
}

TEST_F(RouteFormats, StopsFromStandardInput) {
  const CliResult given = run({"route", "--format", "json", "1", "4", "5"});
  // Line ends of every kind, a byte order mark, no final line end.
  for (const char* input : {"1\n  \nVandalia, IL\r\n\n5",
                            "\xEF\xBB\xBF"
                            "1\r\nVandalia, IL\r\n5\r\n",
                            "1\rVandalia, IL\r\r5\r", "\xEF\xBB\xBFVandalia, IL\n5\n"}) {
    SCOPED_TRACE(input);
    const CliResult read = run({"route", "--format", "json", "-"}, input);
    EXPECT_EQ(read.exit, 0) << read.err;
    if (std::string(input).find("\xEF\xBB\xBFV") == 0) {
      EXPECT_EQ(read.out, run({"route", "--format", "json", "4", "5"}).out);
    } else {
      EXPECT_EQ(read.out, given.out);
    }
  }
  EXPECT_EQ(run({"route", "-"}, "1\n").exit, 2);
  EXPECT_EQ(run({"route", "-"}, "1\n99\n").exit, 2);
}

// A stop that names no city is quoted in its first 60 characters with its length: a
// runaway line does not fill standard error.
TEST_F(RouteFormats, LongBadStopsAreQuotedShort) {
  const std::string longStop(100000, 'x');
  for (const std::string& stop : {longStop, longStop + ", ZZ", std::string(70, '7')}) {
    const CliResult r = run({"route", "1", stop});
    EXPECT_EQ(r.exit, 2);
    EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(stop.substr(0, 60) + "..."), std::string::npos) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find("(" + std::to_string(stop.size()) + " characters)"), std::string::npos)
        << r.err.substr(0, 400);
  }
}

// Cities that roads connect, 16,000 miles and some 17,000 minutes apart: past what the
// search carries (9999), which is said instead of "no route".
TEST_F(RouteFormats, RoutesPastTheSearchLimitAreNamedSo) {
  prepare(testing::crlf({"3,2", "1,Far,AK,1", "2,70,8000", "2,Mid,AK,2", "1,70,8000,3,70,8000",
                         "3,End,AK,1", "2,70,8000"}));
  EXPECT_EQ(run({"route", "1", "2"}).exit, 0);
  for (const char* mode : {"miles", "minutes"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> args = {"route", "1", "3"};
    if (std::string(mode) == "minutes") args.push_back("--time");
    const CliResult r = run(args);
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("the route from Far, AK to End, AK is longer than the search can carry "
                         "(9,999 " +
                         std::string(mode) + " or more)"),
              std::string::npos)
        << r.err;
  }
}

// Exit 1 means that the arguments were valid but no route exists; exit 2 means that the arguments
// were wrong.
TEST_F(RouteFormats, TripFailures) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* inError;
  };
  // Messages count stops from one. Equal stops fail only as neighbours. Avoided classes are named
  // in the order of the class list, not as given, so us,interstate is reported as "interstate,
  // us".
  const std::vector<Case> cases = {
      {{"route", "1", "9"}, 1, "no route from Springfield, IL to Hilo, HI"},
      {{"route", "--format", "json", "1", "4", "9"},
       1,
       "no route from Vandalia, IL to Hilo, HI (stops 2 and 3)"},
      {{"route", "1", "4", "4", "5"}, 2, "stops 2 and 3 are the same city: Vandalia, IL"},
      {{"route", "--time", "1", "2", "1", "1"}, 2, "stops 3 and 4 are the same city"},
      // Springfield's only roads are interstates.
      {{"route", "--avoid", "interstate", "1", "4"},
       1,
       "the avoided road classes (interstate) leave no route from Springfield, IL to Vandalia, IL"},
      {{"route", "--avoid=us,interstate", "--time", "2", "3"},
       1,
       "the avoided road classes (interstate, us) leave no route"},
      // Without a route even with every road: the plain message.
      {{"route", "--avoid", "us", "9", "1"}, 1, "no route from Hilo, HI to Springfield, IL"},
      {{"route", "--avoid", "highway", "1", "4"},
       2,
       "unknown road class 'highway' for --avoid; the classes are interstate, us, state, "
       "turnpike, ramp, other"},
      {{"route", "--avoid", "us,", "1", "4"}, 2, "unknown road class ''"},
      {{"route", "--avoid"}, 2, "option '--avoid' needs a value"},
      {{"route", "--format", "xml", "1", "4"}, 2, "unknown format 'xml'"},
      {{"route", "--all", "1", "4"}, 2, "unknown option '--all' for route"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exit, c.exit);
    // Nothing is printed even when an earlier pair had a route, as 1 to 4 has before 4 to 9 fails.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
  }
}

TEST_F(RouteFormats, AvoidedClassesChangeTheRoute) {
  EXPECT_EQ(roads({"2", "4"}), "US-51 TURNPIKE ");
  EXPECT_EQ(roads({"--avoid", "turnpike", "2", "4"}), "I-72 I-55 ");
  EXPECT_EQ(roads({"2", "7"}), "US-51 TURNPIKE I-70 RR-5 ");
  EXPECT_EQ(roads({"--avoid", "ramp", "2", "7"}), "4000 ");
  EXPECT_EQ(roads({"--avoid", "ramp", "--avoid", "other", "2", "7"}),
            "US-51 TURNPIKE I-70 SR-30 TP-1 ");
  // By time the direct interstate, and without it the roads through Decatur.
  EXPECT_EQ(roads({"--time", "1", "4"}), "I-55 ");
  EXPECT_EQ(roads({"--time", "--avoid", "turnpike", "4", "1"}), "I-55 ");
  // The listing is read from the roads that remain as well.
  const std::string text = run({"route", "--avoid", "turnpike", "2", "4"}).out;
  EXPECT_NE(text.find("Decatur, IL           I- 72"), std::string::npos) << text;
  EXPECT_NE(text.find("Springfield, IL       I- 55"), std::string::npos) << text;
  EXPECT_NE(text.find("\n                Avoiding: turnpikes\n"), std::string::npos) << text;
  EXPECT_EQ(run({"route", "2", "4"}).out.find("Avoiding"), std::string::npos);
}

// The classes avoided in TALVORIN.CFG apply unless --avoid is given; "--avoid none"
// clears them, for route and table alike.
TEST_F(RouteFormats, AvoidedClassesFromTheConfiguration) {
  ConfigFile c;
  c.avoid = classBit(RoadClass::Turnpike);
  testing::writeFile(dir / kConfigFile, configFileBytes(c));
  EXPECT_EQ(roads({"2", "4"}), "I-72 I-55 ");
  EXPECT_EQ(roads({"--avoid", "none", "2", "4"}), "US-51 TURNPIKE ");
  EXPECT_EQ(roads({"--avoid", "ramp", "2", "4"}), "US-51 TURNPIKE ");
  EXPECT_EQ(roads({"--avoid", "us", "--avoid", "none", "2", "4"}), "US-51 TURNPIKE ");
  const std::string table = run({"table", "--format", "csv", "2", "4"}).out;
  const std::string plain = run({"table", "--format", "csv", "--avoid", "none", "2", "4"}).out;
  EXPECT_NE(table, plain);
  EXPECT_EQ(table, run({"table", "--format", "csv", "--avoid", "turnpike", "2", "4"}).out);
  // Springfield has interstates only: the message names what the file avoids.
  c.avoid = classBit(RoadClass::Interstate);
  testing::writeFile(dir / kConfigFile, configFileBytes(c));
  const CliResult r = run({"route", "1", "4"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("the avoided road classes (interstate) leave no route"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace tv
