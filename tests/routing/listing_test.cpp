#include "routing/listing.h"

#include <gtest/gtest.h>

#include "support/random_network.h"

namespace tv {
namespace {

using testnet::buildNetwork;
using testnet::road;

// A line with each text starting at its 1-based column, blanks between.
std::string at(std::vector<std::pair<int, std::string>> parts) {
  // Parts must come in ascending columns without overlap, because resize also shortens: a column
  // inside the text so far would cut it off. "Springfield, IL" at 5 ends in column 19, and a part
  // at 27 first pads the line to 26.
  std::string line;
  for (auto& [col, text] : parts) {
    line.resize(static_cast<size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

std::string blanks(int n) {
  // n must not be negative, since the cast would turn it into an enormous length.
  return std::string(static_cast<size_t>(n), ' ');
}

// Springfield -I-72-> Decatur -US-51-> Effingham -TURNPIKE-> Vandalia, all in IL.
RoadNetwork illinois() {
  // Each road is listed from both ends with the same miles and minutes, so direction does not
  // affect the cost.
  return buildNetwork({{"Springfield", "IL", {road(2, 72, 39, 43)}},
                       {"Decatur", "IL", {road(1, 72, 39, 43), road(3, -51, 70, 93)}},
                       {"Effingham", "IL", {road(2, -51, 70, 93), road(4, 0, 8, 11)}},
                       {"Vandalia", "IL", {road(3, 0, 8, 11)}}});
}

RouteState search(const RoadNetwork& net, SearchMode mode, int start, int end) {
  RouteState route;
  route.start = static_cast<int16_t>(start);
  route.end = static_cast<int16_t>(end);
  // The result is not checked here because one test needs a search that fails; callers look at
  // route.found or at the lines.
  findRoute(net, mode, route);
  return route;
}

const std::string kHeadings =
    "    CITY                  ROUTE       DISTANCE    TOTAL     TIME       TOTAL";

TEST(RouteListing, LegLinesColumnsAndTotals) {
  RoadNetwork net = illinois();
  RouteState route = search(net, SearchMode::Mileage, 1, 4);
  LegCursor cursor;
  ListingOptions options;
  options.modeTitle = "Shortest Mileage";
  // Titles are centred in 80 columns, with half a blank rounded up: 43 characters give 18.5, so 19
  // blanks, and the 15 of "To Vandalia, IL" give 32.5, so 33. TURNPIKE starts two columns before
  // the other road names and has no number after it.
  const std::vector<std::string> expected = {
      blanks(19) + "Shortest Mileage Route From Springfield, IL",  // 43 characters
      blanks(33) + "To Vandalia, IL",
      "",
      "",
      kHeadings,
      blanks(4) + std::string(72, '='),
      // 39 miles at 55: 42.5 minutes; 70 at 45: 93.3; 8 at 45: 10.7.
      at({{5, "Springfield, IL"},
          {27, "I- 72"},
          {40, "  39"},
          {51, "  39"},
          {59, "  0:43"},
          {71, "  0:43"}}),
      at({{5, "Decatur, IL"},
          {27, "US- 51"},
          {40, "  70"},
          {51, " 109"},
          {59, "  1:33"},
          {71, "  2:16"}}),
      at({{5, "Effingham, IL"},
          {25, "TURNPIKE"},
          {40, "   8"},
          {51, " 117"},
          {59, "  0:11"},
          {71, "  2:27"}}),
      blanks(4) + std::string(72, '-'),
      at({{5, "Vandalia, IL"}, {51, " 117"}, {71, "  2:27"}}),
      blanks(16) + "Interstates = 55 Mph and Non-Interstates = 45 Mph",
  };
  EXPECT_EQ(routeListing(net, route, cursor, options), expected);
  EXPECT_EQ(cursor.totalMiles, 117);
}

TEST(RouteListing, MileageBlockAndBoxRules) {
  RoadNetwork net = illinois();
  RouteState route = search(net, SearchMode::Mileage, 1, 4);
  LegCursor cursor;
  ListingOptions options;
  options.modeTitle = "Shortest Mileage";
  options.heavyRule = 205;
  options.lightRule = 196;
  options.mileageFlag = 1;
  options.mileageRate = 0.24f;
  options.interstateMph = 65;
  options.otherMph = 50;
  const std::vector<std::string> lines = routeListing(net, route, cursor, options);
  // The plain listing of this route has 12 lines; the mileage block adds two blank lines and three
  // lines of cost.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[5], blanks(4) + std::string(72, char(205)));
  EXPECT_EQ(lines[9], blanks(4) + std::string(72, char(196)));
  // Index 11 is where the speed line stands without the block, so the tail holds the block
  // followed by that line.
  const std::vector<std::string> tail(lines.begin() + 11, lines.end());
  // 117 miles at $0.24 are $28.08, and the round trip doubles this to $56.16.
  const std::vector<std::string> expected = {
      "",
      "",
      blanks(23) + "Mileage rate is 24 cents per mile",
      blanks(18) + "Total mileage cost at this rate is: $  28.08",
      blanks(22) + "Round trip mileage cost is: $  56.16",
      blanks(16) + "Interstates = 65 Mph and Non-Interstates = 50 Mph",
  };
  EXPECT_EQ(tail, expected);
}

TEST(RouteListing, AmountsWiderThanThePictureAreShownWhole) {
  // 117 miles; an amount that fits keeps the picture's blanks, a wider one has no
  // overflow mark and every digit.
  struct Case {
    float rate;
    const char* oneWay;
    const char* roundTrip;
  };
  const Case cases[] = {
      {0.24f, "$  28.08", "$  56.16"},
      {80.0f, "$9360.00", "$18720.00"},
      {1048576.0f, "$122683392.00", "$245366784.00"},
  };
  RoadNetwork net = illinois();
  RouteState route = search(net, SearchMode::Mileage, 1, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    LegCursor cursor;
    ListingOptions options;
    options.mileageFlag = 1;
    options.mileageRate = c.rate;
    const std::vector<std::string> lines = routeListing(net, route, cursor, options);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[14], blanks(18) + "Total mileage cost at this rate is: " + c.oneWay);
    EXPECT_EQ(lines[15], blanks(22) + "Round trip mileage cost is: " + c.roundTrip);
  }
}

TEST(RouteListing, LongNamesPrintNoNegativeSpaceCounts) {
  // Code 1000 has no class: no prefix, and the number overflows its picture.
  const std::string from = "Saint Johnsbury Center Village East";          // 35
  const std::string to = "Much Longer Destination Name Than Forty Chars";  // 45
  RoadNetwork net =
      buildNetwork({{from, "VT", {road(2, 1000, 30, 33)}}, {to, "VT", {road(1, 1000, 30, 33)}}});
  RouteState route = search(net, SearchMode::Mileage, 1, 2);
  LegCursor cursor;
  ListingOptions options;
  options.modeTitle = "Shortest Distance";
  const std::vector<std::string> lines = routeListing(net, route, cursor, options);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], blanks(6) + "Shortest Distance Route From " + from + ", VT");
  EXPECT_EQ(lines[1], blanks(14) + "To " + to + ", VT");
  // The name and state take 39 characters from column 5 and run past the route column, so the
  // number follows at once. It has four digits for three places, which the leading % marks. The
  // later gaps keep their usual widths, so the whole rest of the line moves right.
  EXPECT_EQ(lines[6], "    " + from + ", VT%1000" + blanks(10) + "  30" + blanks(7) + "  30" +
                          blanks(4) + "  0:33" + blanks(6) + "  0:33");
  // With no room left before the total column, the total follows the name directly; the 16 blanks
  // are the normal gap between the two totals.
  EXPECT_EQ(lines[8], "    " + to + ", VT  30" + blanks(16) + "  0:33");
}

TEST(RouteListing, ExchangedTimeRouteReadsFromTheChosenStart) {
  // The stored minutes favour the way back, 2 against 100, so the search exchanges the ends. The
  // listing must still show the outward 10 and 20 miles, not the 21 and 11 of the other direction.
  RoadNetwork net = buildNetwork({{"Alpha", "OH", {road(2, 70, 10, 50)}},
                                  {"Beta", "NJ", {road(1, 70, 11, 1), road(3, -6, 20, 50)}},
                                  {"Gamma", "OH", {road(2, -6, 21, 1)}}});
  RouteState route = search(net, SearchMode::Time, 1, 3);
  ASSERT_TRUE(route.routeSwapped);
  LegCursor cursor;
  ListingOptions options;
  options.modeTitle = "Shortest Time    ";
  const std::vector<std::string> lines = routeListing(net, route, cursor, options);
  ASSERT_EQ(lines.size(), 11u);
  // The title keeps its four trailing blanks.
  EXPECT_EQ(lines[0], blanks(21) + "Shortest Time     Route From Alpha, OH");
  EXPECT_EQ(lines[1], blanks(34) + "To Gamma, OH");
  EXPECT_EQ(lines[6], at({{5, "Alpha, OH"},
                          {27, "I- 70"},
                          {40, "  10"},
                          {51, "  10"},
                          {59, "  0:11"},
                          {71, "  0:11"}}));
  // The number loses its sign and is padded to three places. 20 miles at the default 45 mph are
  // 26.7 minutes, shown as 0:27, so the stored 50 minutes play no part.
  EXPECT_EQ(lines[7], at({{5, "Beta, NJ"},
                          {27, "US-  6"},
                          {40, "  20"},
                          {51, "  30"},
                          {59, "  0:27"},
                          {71, "  0:38"}}));
  EXPECT_EQ(lines[9], at({{5, "Gamma, OH"}, {51, "  30"}, {71, "  0:38"}}));
}

TEST(RouteListing, NoRouteHasNoLines) {
  RoadNetwork net = buildNetwork({{"A", "OH", {}}, {"B", "OH", {}}});
  RouteState route = search(net, SearchMode::Mileage, 1, 2);
  ASSERT_FALSE(route.found);
  LegCursor cursor;
  // Without a route even the title and headings are left out.
  EXPECT_TRUE(routeListing(net, route, cursor, ListingOptions{}).empty());
}

}  // namespace
}  // namespace tv
