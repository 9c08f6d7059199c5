#include "output/map_view.h"

#include <algorithm>
#include <cmath>

#include "output/us_outlines.h"
#include "routing/listing.h"

namespace tv {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

struct Albers {
  double n, c, rho0, lon0;
};

const Albers& albersConstants() {
  static const Albers a = [] {
    const double phi1 = 29.5 * kDegree, phi2 = 45.5 * kDegree, phi0 = 37.5 * kDegree;
    Albers k{};
    k.n = (std::sin(phi1) + std::sin(phi2)) / 2;
    k.c = std::cos(phi1) * std::cos(phi1) + 2 * k.n * std::sin(phi1);
    k.rho0 = std::sqrt(k.c - 2 * k.n * std::sin(phi0)) / k.n;
    k.lon0 = -96 * kDegree;
    return k;
  }();
  return a;
}

// A route whose box with its margin is wider or taller than this share of the
// country's gets the whole country.
constexpr double kZoomShare = 0.6;
// The margin around a route's box, as a share of its larger side, and at least this
// share of the country's width, so that a short route still shows its surroundings.
constexpr double kMargin = 0.25;
constexpr double kLeastMargin = 0.04;

}  // namespace

MapXY albers(GeoPoint p) {
  const Albers& a = albersConstants();
  const double rho = std::sqrt(std::max(0.0, a.c - 2 * a.n * std::sin(p.lat * kDegree))) / a.n;
  const double theta = a.n * (p.lon * kDegree - a.lon0);
  return {rho * std::sin(theta), a.rho0 - rho * std::cos(theta)};
}

const MapBox& countryBox() {
  static const MapBox box = [] {
    const UsOutlines& o = usOutlines();
    MapBox b{1e9, 1e9, -1e9, -1e9};
    for (size_t i = 0; i < o.lineStarts[o.lineCount]; ++i) {
      const MapXY p = albers({o.points[i].lat / 100.0, o.points[i].lon / 100.0});
      b.left = std::min(b.left, p.x);
      b.right = std::max(b.right, p.x);
      b.bottom = std::min(b.bottom, p.y);
      b.top = std::max(b.top, p.y);
    }
    return b;
  }();
  return box;
}

MapFrame fitFrame(const MapBox& box, double width, double height) {
  MapFrame f;
  f.width = width;
  f.height = height;
  f.centreX = (box.left + box.right) / 2;
  f.centreY = (box.bottom + box.top) / 2;
  const double w = std::max(box.right - box.left, 1e-9);
  const double h = std::max(box.top - box.bottom, 1e-9);
  f.scale = std::min(width / w, height / h);
  return f;
}

MapFrame routeFrame(const std::vector<GeoPoint>& route, double width, double height) {
  const MapBox& country = countryBox();
  if (route.empty()) return fitFrame(country, width, height);
  MapBox b{1e9, 1e9, -1e9, -1e9};
  for (GeoPoint g : route) {
    const MapXY p = albers(g);
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  const double countryWidth = country.right - country.left;
  const double margin =
      std::max(kMargin * std::max(b.right - b.left, b.top - b.bottom), kLeastMargin * countryWidth);
  b = {b.left - margin, b.bottom - margin, b.right + margin, b.top + margin};
  if (b.right - b.left > kZoomShare * countryWidth ||
      b.top - b.bottom > kZoomShare * (country.top - country.bottom))
    return fitFrame(country, width, height);
  return fitFrame(b, width, height);
}

MapXY toCanvas(const MapFrame& f, MapXY p) {
  return {f.width / 2 + (p.x - f.centreX) * f.scale, f.height / 2 - (p.y - f.centreY) * f.scale};
}

std::string tripCaption(const RoadNetwork& net, const std::vector<int16_t>& stops, bool found,
                        long long miles, long long minutes) {
  if (stops.size() < 2) return "";
  std::string t = routeCityText(net, stops.front()) + " to " + routeCityText(net, stops.back());
  if (stops.size() == 3) t += " (1 stop)";
  if (stops.size() > 3) t += " (" + std::to_string(stops.size() - 2) + " stops)";
  if (!found) return t + ": no route";
  const std::string mm = std::to_string(minutes % 60);
  return t + ", " + std::to_string(miles) + " miles, " + std::to_string(minutes / 60) + ":" +
         (mm.size() < 2 ? "0" : "") + mm;
}

}  // namespace tv
