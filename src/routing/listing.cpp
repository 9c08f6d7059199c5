// The route listing: the lines a route file holds and a printout carries between its
// title block and its form feed.
#include "routing/listing.h"

#include "routing/road_class.h"
#include "textio/textio.h"

namespace tv {
namespace {

// Zero and negative counts give an empty string, so the gaps computed for the columns close up
// when a name is too long instead of failing.
std::string spaces(int n) {
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') : "";
}

// Centres on column 40: 30 characters get 25 blanks in front, and 80 or more get none.
std::string centred(const std::string& text) {
  return spaces(40 - static_cast<int>(text.size()) / 2) + text;
}

// Hours and minutes; minutes below 10 keep their leading zero.
std::string timeImage(double hours, int minutes) {
  return formatPicture(minutes > 9 ? "###:##" : "###:0#", {hours, double(minutes)});
}

// The picture rounds the amount to cents itself; rounding the money value to cents in
// integers first keeps halves exact.
// An amount wider than the picture is shown whole, with its extra digits and without
// the picture's overflow mark, exact to the cent however large: "$10269.00".
std::string moneyImage(Money m) {
  const std::string fitted =
      formatPicture("$####.##", {static_cast<double>(moneyCents(m)) / 100.0});
  if (fitted.find('%') == std::string::npos) return fitted;
  const std::string whole = amountText(m);
  return "$" + (whole[0] == ' ' ? whole.substr(1) : whole);
}

int len(const std::string& s) {
  return static_cast<int>(s.size());
}

}  // namespace

// The name and state tables are checked as well as n, since routeCityText indexes both.
bool isCity(const RoadNetwork& net, int city) {
  return city >= 1 && city <= net.n && city < int(net.name.size()) && city < int(net.state.size());
}

std::string routeCityText(const RoadNetwork& net, int city) {
  if (!isCity(net, city)) return "";
  return net.name[size_t(city)] + ", " + net.state[size_t(city)];
}

std::string toLineText(const RoadNetwork& net, int end, int stops) {
  std::string text = "To " + routeCityText(net, end);
  if (stops > 0) text += " by " + std::to_string(stops) + (stops == 1 ? " stop" : " stops");
  return text;
}

std::string stopRowText(const RoadNetwork& net, int stop, int city) {
  return "== Stop " + std::to_string(stop) + ": " + routeCityText(net, city) + " ==";
}

std::string avoidingText(RoadClasses avoid) {
  return avoid == 0 ? "" : "Avoiding: " + avoidedText(avoid);
}

std::string noRouteWithoutText(RoadClasses avoid, const std::string& from, const std::string& to) {
  return "No route without " + avoidedText(avoid) + " between " + from + " and " + to;
}

std::vector<std::string> routeListing(const RoadNetwork& net, const RouteState& route,
                                      LegCursor& cursor, const ListingOptions& options) {
  return tripListing(net, {routeCities(route)}, route.avoid, cursor, options);
}

std::vector<std::string> tripListing(const RoadNetwork& net, const TripParts& parts,
                                     RoadClasses avoid, LegCursor& cursor,
                                     const ListingOptions& options) {
  std::vector<std::string> lines;
  if (parts.empty() || parts.front().size() < 2 || parts.back().size() < 2) return lines;
  const int first = parts.front().front(), last = parts.back().back();
  auto place = [&](int city) { return routeCityText(net, city); };

  lines.push_back(centred(options.modeTitle + " Route From " + place(first)));
  lines.push_back(centred(toLineText(net, last, int(parts.size()) - 1)));
  lines.emplace_back();
  lines.emplace_back();
  lines.push_back(spaces(4) + "CITY" + spaces(18) + "ROUTE" + spaces(7) + "DISTANCE" + spaces(4) +
                  "TOTAL" + spaces(5) + "TIME" + spaces(7) + "TOTAL");
  lines.push_back(spaces(4) + std::string(72, static_cast<char>(options.heavyRule)));

  startWalk(cursor);
  cursor.avoid = avoid;
  for (size_t p = 0; p < parts.size(); ++p) {
    const std::vector<int16_t>& cities = parts[p];
    if (p > 0 && !cities.empty())
      lines.push_back(spaces(4) + stopRowText(net, int(p), cities.front()));
    for (size_t i = 1; i < cities.size(); ++i) {
      cursor.city = cities[i - 1];
      cursor.next = cities[i];
      nextLeg(net, cursor, options.interstateMph, options.otherMph);
      const std::string& name = net.name[cursor.city];
      const std::string& state = net.state[cursor.city];
      // The state's length is added, as the layout has always done: with two-letter
      // states the route text starts in column 27 (25 for a route without a number).
      std::string line = spaces(4) + place(cursor.city);
      if (cursor.routeNumber == 0) {
        line += spaces(14 - len(name) + len(state)) + cursor.routePrefix + spaces(5);
      } else {
        const int shown = cursor.routeNumber < 0 ? -int(cursor.routeNumber) : cursor.routeNumber;
        line += spaces(16 - len(name) + len(state)) + cursor.routePrefix +
                formatPicture("###", {double(shown)});
      }
      line += spaces(10 - len(cursor.routePrefix)) +
              formatPicture("####", {double(cursor.legMiles)}) + spaces(7) +
              formatPicture("####", {double(cursor.totalMiles)});
      line += spaces(4) + timeImage(cursor.legHours, cursor.legMinutes);
      line += spaces(6) + timeImage(cursor.totalHours, cursor.totalMinutes);
      lines.push_back(line);
    }
  }

  lines.push_back(spaces(4) + std::string(72, static_cast<char>(options.lightRule)));
  lines.push_back(spaces(4) + place(last) +
                  spaces(40 - len(net.name[last]) + len(net.state[last])) +
                  formatPicture("####", {double(cursor.totalMiles)}) + spaces(16) +
                  timeImage(cursor.totalHours, cursor.totalMinutes));

  if (options.mileageFlag == 1) {
    const Money cost = routeCostOf(cursor.totalMiles, options.mileageRate);
    const float cents = options.mileageRate * 100.0f;
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(spaces(23) + "Mileage rate is" + numberImage(cents) + "cents per mile");
    lines.push_back(spaces(18) + "Total mileage cost at this rate is: " + moneyImage(cost));
    lines.push_back(spaces(22) +
                    "Round trip mileage cost is: " + moneyImage(moneyMultiply(cost, 20000)));
  }
  lines.push_back(
      spaces(16) + "Interstates =" + numberImage(static_cast<long long>(options.interstateMph)) +
      "Mph and Non-Interstates =" + numberImage(static_cast<long long>(options.otherMph)) + "Mph");
  if (avoid != 0) lines.push_back(spaces(16) + avoidingText(avoid));
  return lines;
}

}  // namespace tv
