#include "network/geo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "textio/textio.h"

namespace tv {

namespace {

// Latitudes lie within 90 degrees of the equator, longitudes within 180 of Greenwich.
bool inRange(double v, int limit) {
  return v >= -limit && v <= limit;  // false for NaN too
}

// The rest of the file holds nothing but blanks and line ends (a final line end, or
// an editor's empty lines at the end).
bool onlyLineEndsLeft(const ItemReader& r) {
  return r.data.find_first_not_of(" \r\n", r.pos) == std::string::npos;
}

}  // namespace

GeoLoad loadCoordinatesFromBytes(const std::string& bytes, std::string_view name, int cityCount,
                                 CityCoordinates& out, std::string& why) {
  out.at.clear();
  CityCoordinates got;
  got.at.assign(size_t(std::max(cityCount, 0)) + 1, std::nullopt);
  ItemReader r = itemReaderFromBytes(bytes);
  int record = 0;                          // the last city number read
  bool counted = false, inRecord = false;  // where a read that fails stopped
  auto broken = [&](const std::string& what) {
    why = std::string(name) + ": " + what;
    return GeoLoad::Broken;
  };
  try {
    const int count = readInteger(r);
    counted = true;
    if (count != cityCount)
      return broken("it holds the coordinates of " + std::to_string(count) +
                    " cities, the network has " + std::to_string(cityCount));
    while (!onlyLineEndsLeft(r)) {
      const int city = readInteger(r);
      if (city < 1 || city > cityCount)
        return broken("after city " + std::to_string(record) + " comes a record for city " +
                      std::to_string(city) + ", which the network does not have");
      if (city <= record)
        return broken("the record of city " + std::to_string(city) + " comes after city " +
                      std::to_string(record));
      record = city;
      inRecord = true;
      const double lat = readDouble(r);
      const double lon = readDouble(r);
      inRecord = false;
      if (!inRange(lat, 90) || !inRange(lon, 180))
        return broken("city " + std::to_string(city) + " lies outside -90 to 90 degrees of " +
                      "latitude or -180 to 180 of longitude");
      got.at[size_t(city)] = GeoPoint{lat, lon};
    }
  } catch (const ReadError& e) {
    std::string where = " in the city count";
    if (counted && inRecord) where = " in the record of city " + std::to_string(record);
    if (counted && !inRecord) where = " after the record of city " + std::to_string(record);
    return broken(e.what() + where);
  }
  out = std::move(got);
  return GeoLoad::Loaded;
}

GeoLoad loadCoordinates(const std::filesystem::path& file, int cityCount, CityCoordinates& out,
                        std::string& why) {
  out.at.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec) {
    why = "There are no coordinates for this network: " + file.filename().string() +
          " was not found in " + userPath(file.parent_path().empty() ? "." : file.parent_path()) +
          ".";
    return GeoLoad::Missing;
  }
  std::string bytes;
  if (!readFileBytes(file, bytes)) {
    why = unreadableFile(file) + ".";
    return GeoLoad::Broken;
  }
  return loadCoordinatesFromBytes(bytes, file.filename().string(), cityCount, out, why);
}

std::filesystem::path coordinatesFile(const std::filesystem::path& networkFile) {
  std::filesystem::path p = networkFile;
  return p.replace_extension(".GEO");
}

std::string coordinatesText(const CityCoordinates& coords) {
  TextWriter w;
  const int n = coords.at.empty() ? 0 : int(coords.at.size()) - 1;
  writeItem(w, std::to_string(n));
  endLine(w);
  auto image = [](double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
  };
  for (int i = 1; i <= n; ++i) {
    const auto& p = coords.at[size_t(i)];
    if (!p) continue;
    writeItem(w, std::to_string(i) + "," + image(p->lat) + "," + image(p->lon));
    endLine(w);
  }
  return w.bytes;
}

double greatCircleMiles(GeoPoint a, GeoPoint b) {
  constexpr double kEarthMiles = 3958.8;
  constexpr double kRad = 3.14159265358979323846 / 180;
  const double dLat = (b.lat - a.lat) * kRad;
  const double dLon = (b.lon - a.lon) * kRad;
  const double h =
      std::sin(dLat / 2) * std::sin(dLat / 2) +
      std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthMiles * std::asin(std::sqrt(std::min(1.0, h)));
}

namespace {

// A number item as the item reader would read it, for the checker: blanks around it,
// an optional sign, digits with one optional point. Anything else (quotes, exponents,
// an empty item) does not count as a coordinate here.
bool plainNumber(std::string_view text, double& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  size_t digits = 0, points = 0;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9')
      ++digits;
    else if (text[k] == '.')
      ++points;
    else
      return false;
  }
  if (digits == 0 || points > 1) return false;
  double v = 0;
  const auto res = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
  out = text[0] == '-' ? -v : v;
  return true;
}

bool plainWhole(std::string_view text, int& out) {
  double v = 0;
  if (!plainNumber(text, v) || v != std::floor(v) || std::fabs(v) > 32767) return false;
  if (text.find('.') != std::string_view::npos) return false;
  out = int(v);
  return true;
}

std::string show(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > 20) return "\"" + std::string(text.substr(0, 20)) + "...\"";
  return "\"" + std::string(text) + "\"";
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string cityName(const RoadNetwork& net, int city) {
  return net.name[size_t(city)] + ", " + net.state[size_t(city)];
}

}  // namespace

std::vector<CheckFinding> checkCoordinates(std::string_view fileBytes, const RoadNetwork& net) {
  std::vector<CheckFinding> found;
  auto add = [&](int line, int city, std::string message, bool note = false) {
    found.push_back({line, city, std::move(message), note});
  };
  std::vector<int> lineOf(size_t(net.n) + 1, 0);  // a city's record line; 0: none read
  std::vector<std::optional<GeoPoint>> at(size_t(net.n) + 1);
  // A run of cities without a record before a record or the end, deleted cities apart.
  auto missing = [&](int from, int to, int line) {
    std::vector<int> live;
    for (int c = from; c <= to; ++c)
      if (net.count[size_t(c)] > 0) live.push_back(c);
    if (live.empty()) return;
    if (live.size() == 1)
      add(line, live[0],
          "no record for city " + std::to_string(live[0]) + " (" + cityName(net, live[0]) + ")");
    else
      add(line, live[0],
          "no records for " + std::to_string(live.size()) + " cities from city " +
              std::to_string(live.front()) + " (" + cityName(net, live.front()) + ") to city " +
              std::to_string(live.back()) + " (" + cityName(net, live.back()) + ")");
  };

  int lineNo = 0;
  int last = 0;  // the last city number in order
  size_t pos = 0;
  while (pos < fileBytes.size()) {
    size_t end = fileBytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = fileBytes.size();
    const std::string_view line = fileBytes.substr(pos, end - pos);
    if (end < fileBytes.size() && fileBytes[end] == '\r' && end + 1 < fileBytes.size() &&
        fileBytes[end + 1] == '\n')
      pos = end + 2;
    else
      pos = end + 1;
    ++lineNo;
    if (line.find_first_not_of(' ') == std::string_view::npos) {
      add(lineNo, 0, "an empty line");
      continue;
    }
    std::vector<std::string_view> items;
    for (size_t b = 0;;) {
      const size_t comma = line.find(',', b);
      items.push_back(line.substr(b, comma == std::string_view::npos ? comma : comma - b));
      if (comma == std::string_view::npos) break;
      b = comma + 1;
    }
    if (lineNo == 1) {
      int count = 0;
      if (items.size() != 1 || !plainWhole(items[0], count))
        add(1, 0, "the first line must hold the city count alone, not " + show(line));
      else if (count != net.n)
        add(1, 0,
            "the city count is " + std::to_string(count) + ", the network file has " +
                std::to_string(net.n) + " cities");
      continue;
    }
    int city = 0;
    if (!plainWhole(items[0], city)) {
      add(lineNo, 0, "the city number " + show(items[0]) + " is not a whole number");
      continue;
    }
    if (city < 1 || city > net.n) {
      add(lineNo, 0,
          "there is no city " + std::to_string(city) + " in the network (1 to " +
              std::to_string(net.n) + ")");
      continue;
    }
    if (city <= last) {
      add(lineNo, city,
          lineOf[size_t(city)]
              ? "a second record for city " + std::to_string(city) + " (the first is on line " +
                    std::to_string(lineOf[size_t(city)]) + ")"
              : "the record of city " + std::to_string(city) +
                    " is out of order: it comes after city " + std::to_string(last));
      continue;
    }
    missing(last + 1, city - 1, lineNo);
    last = city;
    lineOf[size_t(city)] = lineNo;
    if (items.size() != 3) {
      add(lineNo, city,
          "a record holds three items (city number, latitude, longitude), this one " +
              std::to_string(items.size()));
      continue;
    }
    // Each of the two read and held to its range, both reported.
    auto degrees = [&](const char* what, std::string_view text, int limit, double& v) {
      const std::string shown = std::string("the ") + what + " " + show(text);
      if (!plainNumber(text, v)) {
        add(lineNo, city, shown + " is not a number");
        return false;
      }
      if (!inRange(v, limit)) {
        add(lineNo, city,
            shown + " is outside -" + std::to_string(limit) + " to " + std::to_string(limit));
        return false;
      }
      return true;
    };
    double lat = 0, lon = 0;
    const bool latitude = degrees("latitude", items[1], 90, lat);
    if (degrees("longitude", items[2], 180, lon) && latitude) at[size_t(city)] = GeoPoint{lat, lon};
  }
  if (lineNo == 0) add(1, 0, "the file is empty (the first line holds the city count)");
  missing(last + 1, net.n, std::max(lineNo, 1));

  // Every road once, from its lower-numbered city, at that city's record.
  for (int a = 1; a <= net.n; ++a) {
    if (!at[size_t(a)]) continue;
    for (int k = 1; k <= net.count[size_t(a)]; ++k) {
      const Connection& c = net.conn(a, k);
      const int b = c.neighbour;
      if (b <= a || b > net.n || !at[size_t(b)]) continue;
      const double straight = greatCircleMiles(*at[size_t(a)], *at[size_t(b)]);
      const std::string road = "the road to " + cityName(net, b) + " (city " + std::to_string(b) +
                               ") is " + std::to_string(c.miles) + " miles";
      if (c.miles < straight - kShortSlackMiles)
        add(lineOf[size_t(a)], a,
            road + ", shorter than the " + fixed(straight, 1) +
                " miles in a straight line between the two cities: the miles or the coordinates "
                "are wrong");
      else if (c.miles > kWindingFactor * straight + kWindingMiles)
        add(lineOf[size_t(a)], a,
            road + ", more than 3 times the " + fixed(straight, 1) +
                " miles in a straight line and 10: check the miles and the coordinates",
            true);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const CheckFinding& x, const CheckFinding& y) { return x.line < y.line; });
  return found;
}

}  // namespace tv
