#include "screens/map_screen.h"

#include <algorithm>
#include <cmath>

#include "output/map_view.h"
#include "output/us_outlines.h"
#include "routing/listing.h"

namespace tv {

namespace {

constexpr int kTopRow = 2;  // the map's first row, below the title
constexpr int kMapRows = kRows - kTopRow + 1;

// What a dot shows, faintest first: a cell takes the colour of its strongest dot.
enum Layer : uint8_t { None, Outline, Road, Route, Stop, Start, End };
// Colours on black chosen so that the route stays apart from the roads also as greys
// (the Monochrome display) and without colour, where only the bright ones are bold.
constexpr uint8_t kLayerColour[] = {0, 2, 3, 14, 13, 10, 12};
constexpr int kLabelColour = 15;

struct DotCanvas {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;

  DotCanvas(int w, int h) : width(w), height(h), dots(size_t(w * h), None) {}
  void light(int x, int y, Layer layer) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t& d = dots[size_t(y * width + x)];
    d = std::max<uint8_t>(d, layer);
  }
  uint8_t at(int x, int y) const { return dots[size_t(y * width + x)]; }
};

// The part of segment a-b inside the canvas (Liang-Barsky), so that a road far outside a
// zoomed map costs nothing.
bool clip(const DotCanvas& c, MapXY& a, MapXY& b) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x + 1, c.width - a.x, a.y + 1, c.height - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  b = {a.x + t1 * dx, a.y + t1 * dy};
  a = {a.x + t0 * dx, a.y + t0 * dy};
  return true;
}

// A dot on every step along the segment; with heavy, a second dot beside each, so the
// route reads as a heavier line.
void drawLine(DotCanvas& c, MapXY a, MapXY b, Layer layer, bool heavy) {
  if (!clip(c, a, b)) return;
  const int steps = int(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))) + 1;
  const bool steep = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    const int x = int(std::floor(a.x + t * (b.x - a.x)));
    const int y = int(std::floor(a.y + t * (b.y - a.y)));
    c.light(x, y, layer);
    if (heavy) c.light(x + (steep ? 1 : 0), y + (steep ? 0 : 1), layer);
  }
}

int dotOf(double v) {
  return int(std::floor(v));
}

const std::optional<GeoPoint>& coordinatesOf(const MapData& data, int city) {
  static const std::optional<GeoPoint> none;
  if (city < 1 || size_t(city) >= data.coords.at.size()) return none;
  return data.coords.at[size_t(city)];
}

void titleRow(App& app, const std::string& text) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  printClipped(s, 1, 1, std::string(80, ' '));
  const std::string shown = text.substr(0, 80);
  printClipped(s, 1, 41 - int(shown.size() + 1) / 2, shown);
}

std::string tripTitle(const App& app, const MapTrip& trip) {
  if (trip.stops.size() < 2) return "No route yet: the map shows the network";
  return tripCaption(app.network, trip.stops, !trip.cities.empty(), trip.miles, trip.minutes);
}

// The cells over which a label may be written: not the cell of a city of the route,
// whose dot must stay lit.
struct Labels {
  std::vector<std::vector<bool>> kept;  // [row][col], 1-based
  std::vector<std::vector<bool>> used;

  Labels()
      : kept(kRows + 1, std::vector<bool>(kCols + 1)),
        used(kRows + 1, std::vector<bool>(kCols + 1)) {}
  bool fits(int row, int col, int len) const {
    if (row < kTopRow || row > kRows || col < 1 || col + len - 1 > kCols) return false;
    for (int c = col; c < col + len; ++c)
      if (kept[size_t(row)][size_t(c)] || used[size_t(row)][size_t(c)]) return false;
    return true;
  }
};

void writeLabel(Screen& s, Labels& l, int row, int col, const std::string& text) {
  for (int i = 0; i < int(text.size()); ++i) {
    const int c = col + i;
    if (c < 1 || c > kCols || l.kept[size_t(row)][size_t(c)]) continue;
    putCell(s, row, c, uint8_t(text[size_t(i)]));
    l.used[size_t(row)][size_t(c)] = true;
  }
}

// Beside the city's cell, right or left of it, on its row or the ones above and below;
// where none is free, over the map on its row, around the route's cities.
void placeLabel(Screen& s, Labels& l, int row, int col, const std::string& text) {
  const int len = int(text.size());
  for (int dr : {0, -1, 1, -2, 2})
    for (int c : {col + 2, col - 1 - len, col + 1, col - len})
      if (l.fits(row + dr, c, len)) return writeLabel(s, l, row + dr, c, text);
  writeLabel(s, l, std::clamp(row, kTopRow, kRows),
             std::clamp(col + 2, 1, std::max(1, kCols - len + 1)), text);
}

void drawNotice(App& app, const std::vector<std::string>& lines) {
  Screen& s = app.tui.screen;
  size_t width = 0;
  for (const std::string& l : lines) width = std::max(width, l.size());
  const int left = 40 - int(width + 4) / 2, top = 13 - int(lines.size() + 2) / 2;
  setScreenColors(app, 15, 4);
  for (int r = 0; r < int(lines.size()) + 2; ++r)
    printClipped(s, top + r, left, std::string(width + 4, ' '));
  for (size_t i = 0; i < lines.size(); ++i) printClipped(s, top + 1 + int(i), left + 2, lines[i]);
}

}  // namespace

MapData readMapData(const App& app) {
  MapData d;
  d.fileName = app.settings.dataFileName + ".GEO";
  d.load = loadCoordinates(app.dir / d.fileName, app.network.n, d.coords, d.why);
  return d;
}

MapTrip lastRouteTrip(const App& app) {
  MapTrip trip;
  const RouteState& r = app.route;
  if (tripShown(app)) {
    trip.stops = app.trip.cities;
    if (app.trip.failedPart >= 0) return trip;
    // The parts join at the stops: each stop once.
    for (const std::vector<int16_t>& part : app.trip.parts)
      for (size_t i = trip.cities.empty() ? 0 : 1; i < part.size(); ++i)
        trip.cities.push_back(part[i]);
  } else {
    if (r.headingStart == 0 || r.headingEnd == 0) return trip;
    trip.stops = {r.headingStart, r.headingEnd};
    if (!r.found) return trip;
    // The search's own ends: the selection screen may have moved start and end on since.
    RouteState last;
    last.found = true;
    last.labels = r.labels;
    last.headingStart = r.headingStart;
    last.start = r.routeSwapped ? r.headingEnd : r.headingStart;
    last.end = r.routeSwapped ? r.headingStart : r.headingEnd;
    trip.cities = routeCities(last);
  }
  const LegList& legs = app.legList;
  if (legs.count >= 1 && size_t(legs.count) < legs.entries.size()) {
    const LegEntry& dest = legs.entries[size_t(legs.count)];
    trip.miles = dest.totalMiles;
    trip.minutes = (long long)dest.totalHours * 60 + dest.totalMinutes;
  }
  return trip;
}

void drawMap(App& app, const MapTrip& trip, const MapData& data) {
  Screen& s = app.tui.screen;
  const RoadNetwork& net = app.network;
  const bool braille = app.tui.console == nullptr || app.tui.console->showsBraille();
  const int dotsX = braille ? 2 : 1, dotsY = braille ? 4 : 2;
  DotCanvas canvas(kCols * dotsX, kMapRows * dotsY);

  const bool haveCoords = data.load == GeoLoad::Loaded;
  std::vector<GeoPoint> routePoints;
  std::vector<int16_t> unplaced;
  for (int16_t city : trip.cities.empty() ? trip.stops : trip.cities) {
    const auto& p = coordinatesOf(data, city);
    if (p)
      routePoints.push_back(*p);
    else if (haveCoords)
      unplaced.push_back(city);
  }
  const MapFrame frame = routeFrame(routePoints, canvas.width, canvas.height);
  auto dot = [&](GeoPoint p) { return toCanvas(frame, p); };

  const UsOutlines& o = usOutlines();
  for (size_t line = 0; line < o.lineCount; ++line) {
    MapXY prev{};
    for (uint32_t i = o.lineStarts[line]; i < o.lineStarts[line + 1]; ++i) {
      const MapXY p = dot({o.points[i].lat / 100.0, o.points[i].lon / 100.0});
      if (i > o.lineStarts[line]) drawLine(canvas, prev, p, Outline, false);
      prev = p;
    }
  }
  if (haveCoords) {
    for (int a = 1; a <= net.n && size_t(a) < net.count.size(); ++a) {
      const auto& pa = coordinatesOf(data, a);
      if (!pa) continue;
      for (int k = 1; k <= net.count[size_t(a)]; ++k) {
        const int b = net.conn(a, k).neighbour;
        const auto& pb = coordinatesOf(data, b);
        if (b > a && pb) drawLine(canvas, dot(*pa), dot(*pb), Road, false);
      }
    }
    std::optional<MapXY> prev;
    for (int16_t city : trip.cities) {
      const auto& p = coordinatesOf(data, city);
      if (!p) continue;
      const MapXY here = dot(*p);
      if (prev) drawLine(canvas, *prev, here, Route, braille);
      prev = here;
    }
    for (size_t i = 0; i < trip.stops.size(); ++i) {
      const auto& p = coordinatesOf(data, trip.stops[i]);
      if (!p) continue;
      const Layer mark = i == 0 ? Start : i + 1 == trip.stops.size() ? End : Stop;
      const MapXY at = dot(*p);
      const int r = braille ? 1 : 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) canvas.light(dotOf(at.x) + dx, dotOf(at.y) + dy, mark);
    }
  }

  setScreenColors(app, 15, 1);
  clearScreen(s);
  setColor(s, 7, 0);
  for (int row = kTopRow; row <= kRows; ++row) printClipped(s, row, 1, std::string(80, ' '));
  for (int row = 0; row < kMapRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      uint8_t pattern = 0, strongest = None;
      for (int dy = 0; dy < dotsY; ++dy)
        for (int dx = 0; dx < dotsX; ++dx) {
          const uint8_t d = canvas.at(col * dotsX + dx, row * dotsY + dy);
          if (d == None) continue;
          strongest = std::max(strongest, d);
          // Braille dots 1-3 and 7 down the left column, 4-6 and 8 down the right.
          static constexpr uint8_t kBit[2][4] = {{0x01, 0x02, 0x04, 0x40},
                                                 {0x08, 0x10, 0x20, 0x80}};
          pattern |= braille ? kBit[dx][dy] : uint8_t(1 << dy);
        }
      if (strongest == None) continue;
      setColor(s, kLayerColour[strongest], 0);
      if (braille)
        putBraille(s, row + kTopRow, col + 1, pattern);
      else
        putCell(s, row + kTopRow, col + 1, pattern == 3 ? 219 : pattern == 1 ? 223 : 220);
    }

  Labels labels;
  auto cellOf = [&](GeoPoint p) {
    const MapXY at = dot(p);
    return std::pair{dotOf(at.y) / dotsY + kTopRow, dotOf(at.x) / dotsX + 1};
  };
  if (haveCoords)
    for (int16_t city : trip.cities.empty() ? trip.stops : trip.cities)
      if (const auto& p = coordinatesOf(data, city)) {
        const auto [row, col] = cellOf(*p);
        if (row >= kTopRow && row <= kRows && col >= 1 && col <= kCols)
          labels.kept[size_t(row)][size_t(col)] = true;
      }
  setColor(s, kLabelColour, 0);
  if (haveCoords)
    for (int16_t city : trip.stops)
      if (const auto& p = coordinatesOf(data, city)) {
        const auto [row, col] = cellOf(*p);
        placeLabel(s, labels, row, col, routeCityText(net, city));
      }

  titleRow(app, tripTitle(app, trip));
  // A terminal one row short lets go of a map row with no city of the route and no
  // name on it: the bottom row first, then the top one, then inwards.
  const bool noteRow = haveCoords && !unplaced.empty();
  for (int k = 0; k < kMapRows && s.spareRow == 0; ++k) {
    const int row = k % 2 == 0 ? kRows - k / 2 : kTopRow + k / 2;
    const auto& kept = labels.kept[size_t(row)];
    const auto& used = labels.used[size_t(row)];
    const bool needed = (row == kRows && noteRow) ||
                        std::find(kept.begin(), kept.end(), true) != kept.end() ||
                        std::find(used.begin(), used.end(), true) != used.end();
    if (!needed) s.spareRow = row;
  }
  if (data.load == GeoLoad::Missing) {
    drawNotice(app,
               {"There is no coordinates file " + data.fileName + ",",
                "so the roads and the route cannot be drawn.",
                "The state outlines are all this map can show.", "", "Press any key to return."});
  } else if (data.load == GeoLoad::Broken) {
    drawNotice(app, {"The coordinates file " + data.fileName + " cannot be read:",
                     data.why.substr(0, 70), "", "Press any key to return."});
  } else if (!unplaced.empty()) {
    std::string names = routeCityText(net, unplaced.front());
    if (unplaced.size() > 1) names += " and " + std::to_string(unplaced.size() - 1) + " more";
    setColor(s, 14, 0);
    printClipped(s, kRows, 1, "No coordinates for " + names);
  }
}

void showMap(App& app, const MapTrip& trip) {
  Tui& t = app.tui;
  mouseHide(t);
  const Screen saved = t.screen;
  drawMap(app, trip, readMapData(app));
  EventWait w;
  w.rightButton = true;
  const InputEvent e = waitEvent(t, w);
  if (e.kind == EventKind::Press) waitRelease(t, e.button);
  const uint64_t version = t.screen.version;
  t.screen = saved;
  t.screen.version = version + 1;
}

}  // namespace tv
