// `route`: a trip through two or more stops, each consecutive pair routed in turn, as
// route listings, JSON or CSV.
#include <cmath>
#include <cstdio>
#include <limits>

#include "cli.h"
#include "output/route_bytes.h"
#include "routing/legs.h"
#include "routing/listing.h"
#include "routing/search.h"
#include "routing/trip.h"
#include "textio/textio.h"

namespace tv::cli {
namespace {

// The double and the single rule of the program's route screen (code page 437).
constexpr unsigned char kScreenHeavyRule = 205, kScreenLightRule = 196;

// The stops of standard input, one a line; blank lines are skipped. Lines end with LF,
// CR LF or CR alone, and a UTF-8 byte order mark at the start is not part of the first.
std::vector<std::string> stopsFromInput() {
  std::string text;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, stdin)) > 0) text.append(buf, got);
  if (std::ferror(stdin)) throw Failure{kFileError, "cannot read the stops from standard input"};
  std::vector<std::string> stops;
  size_t from = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (from < text.size()) {
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (line.find_first_not_of(" \t") != std::string::npos) stops.push_back(std::move(line));
    from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return stops;
}

std::string noRouteMessage(const RoadNetwork& net, SearchMode mode, RoadClasses avoid, int from,
                           int to) {
  std::string pair = "from " + place(net, from) + " to " + place(net, to);
  if (avoidanceBlocks(net, mode, from, to, avoid))
    return "the avoided road classes (" + classList(avoid) + ") leave no route " + pair;
  if (roadsConnect(net, from, to, avoid))
    return "the route " + pair + " is longer than the search can carry (9,999 " +
           (mode == SearchMode::Time ? "minutes" : "miles") + " or more)";
  return "no route " + pair;
}

// Makes a JSON number from numberString's text: a leading blank is dropped and a missing zero is
// put before the point, so ".24" becomes "0.24" and "-.5" becomes "-0.5". A text without a point
// passes unchanged, and infinities and NaN become null.
std::string jsonNumber(float v) {
  if (!std::isfinite(v)) return "null";
  std::string t = numberString(v);
  if (t[0] == ' ') t.erase(0, 1);
  // JSON wants a digit before the point.
  const size_t point = t.find('.');
  if (point != 0 && !(point == 1 && t[0] == '-')) return t;
  std::string out = t.substr(0, point);
  out += '0';
  return out.append(t, point);
}

// Drops leading blanks only. The text must hold some other character, because substr throws when
// the search finds none.
std::string trimmed(const std::string& s) {
  return s.substr(s.find_first_not_of(' '));
}

std::string costJson(const Settings& st, long long miles) {
  if (st.mileageFlag != 1) return "null";
  // routeCostOf is given a 32-bit distance, so a longer trip is priced as 2147483647 miles rather
  // than wrapping to a negative number.
  const auto total = int32_t(std::min<long long>(miles, std::numeric_limits<int32_t>::max()));
  const Money cost = routeCostOf(total, st.mileageRate);
  const Money roundTrip = roundTripCost(cost);  // as the mileage window
  return "{\"cents_per_mile\": " + jsonNumber(st.mileageRate * 100.0f) + ", \"one_way\": \"" +
         trimmed(amountText(cost)) + "\", \"round_trip\": \"" + trimmed(amountText(roundTrip)) +
         "\"}";
}

std::string legJson(const RoadNetwork& net, const Leg& l) {
  return std::string("{\"from\": ") + cityJson(net, l.from) + ", \"to\": " + cityJson(net, l.to) +
         ", \"route_code\": " + std::to_string(l.routeCode) +
         ", \"road\": " + jsonString(roadText(l.routeCode)) +
         ", \"miles\": " + std::to_string(l.miles) + ", \"minutes\": " + std::to_string(l.minutes) +
         ", \"total_miles\": " + std::to_string(l.totalMiles) +
         ", \"total_minutes\": " + std::to_string(l.totalMinutes) + "}";
}

constexpr const char* kCsvHeader =
    "from,from_state,to,to_state,road,route_code,miles,minutes,total_miles,total_minutes\n";

std::string legCsv(const RoadNetwork& net, const Leg& l) {
  return csvField(net.name[size_t(l.from)]) + "," + csvField(net.state[size_t(l.from)]) + "," +
         csvField(net.name[size_t(l.to)]) + "," + csvField(net.state[size_t(l.to)]) + "," +
         csvField(roadText(l.routeCode)) + "," + std::to_string(l.routeCode) + "," +
         std::to_string(l.miles) + "," + std::to_string(l.minutes) + "," +
         std::to_string(l.totalMiles) + "," + std::to_string(l.totalMinutes) + "\n";
}

// Every leg of the trip in order with the totals carried on, as the trip's leg list
// gives them, one at a time.
template <class F>
void eachLeg(const RoadNetwork& net, const TripParts& parts, RoadClasses avoid, const Settings& st,
             F&& f) {
  LegCursor c;
  startWalk(c);
  c.avoid = avoid;
  for (const std::vector<int16_t>& part : parts)
    for (size_t i = 1; i < part.size(); ++i) {
      c.city = part[i - 1];
      c.next = part[i];
      nextLeg(net, c, st.interstateMph, st.otherMph);
      f(Leg{c.city, c.next, c.routeCode, c.legMiles,
            static_cast<long long>(static_cast<int16_t>(c.legHours)) * 60 + c.legMinutes,
            c.totalMiles,
            static_cast<long long>(static_cast<int32_t>(c.totalHours)) * 60 + c.totalMinutes});
    }
}

}  // namespace

int routeCommand(const std::vector<std::string>& args) {
  const Options o = parseOptions(
      args, "route",
      kTimeOption | kFormatOption | kAvoidOption | kPrinterFormat | kGeojsonFormat | kSvgFormat);
  std::vector<std::string> given = o.operands;
  if (given.size() == 1 && given[0] == "-") given = stopsFromInput();
  if (given.size() < 2)
    throw usageError("route needs a starting city and an ending city (and any stops between)");
  const ConfigFile cfg = configuration();
  const RoadNetwork& net = loadData(cfg.dataFileName);
  std::vector<int> stops;
  for (const std::string& g : given) stops.push_back(resolveCity(net, g));
  for (size_t i = 1; i < stops.size(); ++i) {
    if (stops[i] != stops[i - 1]) continue;
    if (stops.size() == 2)
      throw Failure{kUsageError,
                    "the starting and the ending city are the same: " + place(net, stops[0])};
    throw Failure{kUsageError, "stops " + std::to_string(i) + " and " + std::to_string(i + 1) +
                                   " are the same city: " + place(net, stops[i])};
  }

  const SearchMode mode = o.byTime ? SearchMode::Time : SearchMode::Mileage;
  // The rules and rates the program's route screen would use with this configuration.
  Settings st;
  applyConfigFile(st, cfg);
  ListingOptions lo;
  lo.modeTitle = o.byTime ? "Shortest Time    " : "Shortest Distance";
  // Text has the rules of the program's route screen; a printout those of the printer.
  const bool printer = o.format == Format::Printer;
  lo.heavyRule = printer ? st.heavyRule : kScreenHeavyRule;
  lo.lightRule = printer ? st.lightRule : kScreenLightRule;
  lo.mileageFlag = st.mileageFlag;
  lo.mileageRate = st.mileageRate;
  lo.interstateMph = st.interstateMph;
  lo.otherMph = st.otherMph;

  RouteState r;  // one search state for all pairs: its storage is reused
  r.avoid = avoidedClasses(o, cfg);
  std::vector<int16_t> cities(stops.begin(), stops.end());
  TripParts parts;
  const int failed = findTrip(net, mode, cities, r, parts);
  if (failed >= 0) {
    std::string message =
        noRouteMessage(net, mode, r.avoid, stops[size_t(failed)], stops[size_t(failed) + 1]);
    if (stops.size() > 2)
      message +=
          " (stops " + std::to_string(failed + 1) + " and " + std::to_string(failed + 2) + ")";
    say(message);
    return kNoRoute;
  }
  // Each part's text is made and written in turn; only the cities of the parts are
  // kept, not the text of the whole trip. A printout is one page of the whole trip, as
  // the route screen prints it.
  Streamed out;
  LegCursor cursor;
  if (o.format == Format::Text) {
    for (const std::vector<int16_t>& part : parts)
      for (const std::string& line : tripListing(net, {part}, r.avoid, cursor, lo))
        out.add(toUtf8(line) + "\n");
  }
  if (printer) {
    const std::string today = todayText();
    out.add(printoutText(st.printerCode, today, tripListing(net, parts, r.avoid, cursor, lo)));
  }
  if (o.format == Format::Json) {
    std::string head =
        std::string("{\"mode\": ") + (o.byTime ? "\"time\"" : "\"miles\"") + ", \"stops\": [";
    for (size_t i = 0; i < stops.size(); ++i) head += (i ? ", " : "") + cityJson(net, stops[i]);
    out.add(head + "], \"legs\": [");
    long long miles = 0, minutes = 0;
    bool first = true;
    eachLeg(net, parts, r.avoid, st, [&](const Leg& l) {
      out.add((first ? "" : ", ") + legJson(net, l));
      first = false;
      miles = l.totalMiles;
      minutes = l.totalMinutes;
    });
    out.add("], \"miles\": " + std::to_string(miles) + ", \"minutes\": " + std::to_string(minutes) +
            ", \"cost\": " + costJson(st, miles) + "}\n");
  }
  if (o.format == Format::Csv) {
    out.add(kCsvHeader);
    eachLeg(net, parts, r.avoid, st, [&](const Leg& l) { out.add(legCsv(net, l)); });
  }
  if (o.format == Format::Geojson || o.format == Format::Svg) {
    std::vector<Leg> legs;
    eachLeg(net, parts, r.avoid, st, [&](const Leg& l) { legs.push_back(l); });
    if (o.format == Format::Geojson) {
      out.add(routeGeojson(net, cfg.dataFileName, o.byTime, stops, legs));
    } else {
      std::vector<int> route = {stops.front()};
      for (const Leg& l : legs) route.push_back(l.to);
      out.add(tripSvg(net, cfg.dataFileName, stops, route,
                      legs.empty() ? 0 : legs.back().totalMiles,
                      legs.empty() ? 0 : legs.back().totalMinutes));
    }
  }
  out.flush();
  return kOk;
}

}  // namespace tv::cli
