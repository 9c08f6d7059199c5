// GeoJSON (RFC 7946) for map tools: a trip as one FeatureCollection of the whole route,
// its cities and its legs, and cities as points. Positions are [longitude, latitude]
// from the coordinates file beside the network file.
#include <charconv>

#include "cli.h"
#include "network/geo.h"
#include "routing/legs.h"

namespace tv::cli {

const CityCoordinates& coordinates(const RoadNetwork& net, const std::string& base,
                                   const std::string& what) {
  static CityCoordinates kept;  // read once per run, like the network
  std::string why;
  switch (loadCoordinates(base + ".GEO", net.n, kept, why)) {
    case GeoLoad::Loaded:
      return kept;
    case GeoLoad::Missing:
      throw Failure{kFileError,
                    why + " " + what + " needs the latitude and longitude of its cities."};
    case GeoLoad::Broken:
      break;
  }
  throw Failure{kFileError, why};
}

// Every city of the output has a point, or a Failure names those that have none.
void requirePoints(const RoadNetwork& net, const std::string& base, const CityCoordinates& coords,
                   const std::vector<int>& cities) {
  std::string missing;
  std::vector<bool> named(size_t(net.n) + 1, false);
  int count = 0;
  for (int c : cities) {
    if (coords.at[size_t(c)] || named[size_t(c)]) continue;
    named[size_t(c)] = true;
    if (++count <= 10)
      missing +=
          (missing.empty() ? "" : ", ") + place(net, c) + " (city " + std::to_string(c) + ")";
  }
  if (count == 0) return;
  if (count > 10) missing += " and " + std::to_string(count - 10) + " more";
  throw Failure{kFileError, base + ".GEO has no coordinates for " + missing + "."};
}

namespace {

std::string number(double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string position(const CityCoordinates& coords, int city) {
  const GeoPoint& p = *coords.at[size_t(city)];
  return "[" + number(p.lon) + ", " + number(p.lat) + "]";
}

std::string feature(const std::string& geometry, const std::string& properties) {
  return "{\"type\": \"Feature\", \"geometry\": " + geometry + ", \"properties\": {" + properties +
         "}}";
}

std::string lineString(const CityCoordinates& coords, const std::vector<int>& cities) {
  std::string out = "{\"type\": \"LineString\", \"coordinates\": [";
  for (size_t i = 0; i < cities.size(); ++i) out += (i ? ", " : "") + position(coords, cities[i]);
  return out + "]}";
}

std::string point(const CityCoordinates& coords, int city) {
  return "{\"type\": \"Point\", \"coordinates\": " + position(coords, city) + "}";
}

std::string cityProperties(const RoadNetwork& net, int city) {
  return "\"name\": " + jsonString(net.name[size_t(city)]) +
         ", \"state\": " + jsonString(net.state[size_t(city)]) +
         ", \"city\": " + std::to_string(city);
}

std::string collection(const std::vector<std::string>& features) {
  std::string out = "{\"type\": \"FeatureCollection\", \"features\": [\n";
  for (size_t i = 0; i < features.size(); ++i)
    out += features[i] + (i + 1 < features.size() ? ",\n" : "\n");
  return out + "]}\n";
}

}  // namespace

std::string routeGeojson(const RoadNetwork& net, const std::string& base, bool byTime,
                         const std::vector<int>& stops, const std::vector<Leg>& legs) {
  const CityCoordinates& coords = coordinates(net, base);
  // The cities of the route in order, each stop once where one pair's route ends and
  // the next one's starts.
  std::vector<int> cities = {stops.front()};
  for (const Leg& l : legs) cities.push_back(l.to);
  requirePoints(net, base, coords, cities);

  const long long miles = legs.empty() ? 0 : legs.back().totalMiles;
  const long long minutes = legs.empty() ? 0 : legs.back().totalMinutes;
  std::string stopList;
  for (size_t i = 0; i < stops.size(); ++i)
    stopList += (i ? ", " : "") + jsonString(place(net, stops[i]));
  std::vector<std::string> features;
  features.reserve(cities.size() + legs.size() + 1);
  features.push_back(feature(
      lineString(coords, cities),
      "\"from\": " + jsonString(place(net, stops.front())) +
          ", \"to\": " + jsonString(place(net, stops.back())) + ", \"stops\": [" + stopList +
          "], \"miles\": " + std::to_string(miles) + ", \"minutes\": " + std::to_string(minutes) +
          ", \"mode\": " + (byTime ? "\"time\"" : "\"miles\"")));
  for (size_t i = 0; i < cities.size(); ++i) {
    const long long m = i == 0 ? 0 : legs[i - 1].totalMiles;
    const long long t = i == 0 ? 0 : legs[i - 1].totalMinutes;
    features.push_back(
        feature(point(coords, cities[i]), cityProperties(net, cities[i]) +
                                              ", \"total_miles\": " + std::to_string(m) +
                                              ", \"total_minutes\": " + std::to_string(t)));
  }
  for (const Leg& l : legs)
    features.push_back(feature(lineString(coords, {l.from, l.to}),
                               "\"road\": " + jsonString(roadText(l.routeCode)) +
                                   ", \"route_code\": " + std::to_string(l.routeCode) +
                                   ", \"miles\": " + std::to_string(l.miles) +
                                   ", \"minutes\": " + std::to_string(l.minutes) +
                                   ", \"from\": " + jsonString(place(net, l.from)) +
                                   ", \"to\": " + jsonString(place(net, l.to))));
  return collection(features);
}

std::string citiesGeojson(const RoadNetwork& net, const std::string& base,
                          const std::vector<int>& cities) {
  const CityCoordinates& coords = coordinates(net, base);
  requirePoints(net, base, coords, cities);
  std::vector<std::string> features;
  features.reserve(cities.size());
  for (int c : cities) features.push_back(feature(point(coords, c), cityProperties(net, c)));
  return collection(features);
}

}  // namespace tv::cli
