#include "output/route_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "output/us_outlines.h"
#include "routing/listing.h"
#include "textio/cp437.h"

namespace tv {

namespace {

constexpr double kMapWidth = kSvgWidth - 20;
constexpr double kMapHeight = kSvgHeight - 60;

// Code page 437 text as UTF-8 character data.
std::string xmlText(const std::string& cp437) {
  std::string out;
  for (char c : cp437ToUtf8(cp437)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// A number to one decimal, without printf: the picture has thousands of them.
void appendTenths(std::string& out, double v) {
  long long t = std::llround(v * 10);
  if (t < 0) {
    out += '-';
    t = -t;
  }
  out += std::to_string(t / 10);
  out += '.';
  out += char('0' + t % 10);
}

void appendXY(std::string& out, MapXY p) {
  appendTenths(out, p.x);
  out += ',';
  appendTenths(out, p.y);
}

const GeoPoint* pointOf(const CityCoordinates& coords, int city) {
  if (city < 1 || size_t(city) >= coords.at.size() || !coords.at[size_t(city)]) return nullptr;
  return &*coords.at[size_t(city)];
}

}  // namespace

SvgLayout svgLayout(const std::vector<GeoPoint>& route) {
  SvgLayout l;
  l.frame = routeFrame(route, kMapWidth, kMapHeight);
  return l;
}

MapXY svgPoint(const SvgLayout& l, GeoPoint p) {
  const MapXY at = toCanvas(l.frame, p);
  return {at.x + l.left, at.y + l.top};
}

std::string routeSvg(const RoadNetwork& net, const CityCoordinates& coords,
                     const std::vector<int16_t>& routeCities, const std::vector<int16_t>& stops,
                     const std::string& caption) {
  std::vector<GeoPoint> route;
  for (int16_t c : routeCities)
    if (const GeoPoint* p = pointOf(coords, c)) route.push_back(*p);
  const SvgLayout l = svgLayout(route);
  const std::string w = std::to_string(kSvgWidth), h = std::to_string(kSvgHeight);

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" +
         h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  out += "<title>" + xmlText(caption) + "</title>\n";
  out +=
      "<defs><clipPath id=\"map\"><rect x=\"10\" y=\"10\" width=\"780\" height=\"480\"/>"
      "</clipPath></defs>\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  out +=
      "<g clip-path=\"url(#map)\" fill=\"none\" stroke-linejoin=\"round\" "
      "stroke-linecap=\"round\">\n";

  out += "<g id=\"states\" stroke=\"#8fb0d0\" stroke-width=\"1\">\n";
  const UsOutlines& o = usOutlines();
  for (size_t line = 0; line < o.lineCount; ++line) {
    out += "<polyline points=\"";
    for (uint32_t i = o.lineStarts[line]; i < o.lineStarts[line + 1]; ++i) {
      if (i > o.lineStarts[line]) out += ' ';
      appendXY(out, svgPoint(l, {o.points[i].lat / 100.0, o.points[i].lon / 100.0}));
    }
    out += "\"/>\n";
  }
  out += "</g>\n";

  // Every road once, as one path.
  out += "<path id=\"roads\" stroke=\"#a0a0a0\" stroke-width=\"0.8\" d=\"";
  // Each city's place once: most cities end several roads.
  std::vector<std::string> placed(coords.at.size());
  for (size_t c = 1; c < coords.at.size(); ++c)
    if (coords.at[c]) appendXY(placed[c], svgPoint(l, *coords.at[c]));
  bool first = true;
  for (int a = 1; a <= net.n && size_t(a) < net.count.size(); ++a) {
    if (!pointOf(coords, a)) continue;
    for (int k = 1; k <= net.count[size_t(a)]; ++k) {
      const int b = net.conn(a, k).neighbour;
      if (b <= a || !pointOf(coords, b)) continue;
      out += first ? "M" : " M";
      first = false;
      out += placed[size_t(a)];
      out += " L";
      out += placed[size_t(b)];
    }
  }
  out += "\"/>\n";

  out += "<polyline id=\"route\" stroke=\"#d7191c\" stroke-width=\"4\" points=\"";
  for (size_t i = 0; i < route.size(); ++i) {
    if (i) out += ' ';
    appendXY(out, svgPoint(l, route[i]));
  }
  out += "\"/>\n</g>\n";

  // The cities: the passing ones small, the stops larger and in bold, drawn last so
  // that they lie over the others. Every stop is named; a passing city is named where
  // its name overlaps no name placed before it, right of its dot or else left.
  struct Label {
    MapXY at;
    bool stop;
    std::string name;  // as XML text
    size_t chars = 0;  // its characters
    double x = 0;      // where the text starts
    bool shown = false;
  };
  std::vector<Label> labels;
  auto isStop = [&](int16_t c) { return std::find(stops.begin(), stops.end(), c) != stops.end(); };
  for (int pass = 1; pass >= 0; --pass)
    for (int16_t c : routeCities)
      if (const GeoPoint* p = pointOf(coords, c); p && isStop(c) == (pass == 1))
        labels.push_back({svgPoint(l, *p), pass == 1, xmlText(routeCityText(net, c)),
                          routeCityText(net, c).size()});
  std::vector<MapBox> taken;  // x left to right, y bottom and top in picture rows
  for (Label& lb : labels) {
    const double size = lb.stop ? 13 : 11, gap = lb.stop ? 8 : 5;
    // The width of the text as DejaVu Sans sets it, nearly.
    const double width = 0.62 * size * double(lb.chars);
    for (const double x : {lb.at.x + gap, lb.at.x - gap - width}) {
      const MapBox box{x, lb.at.y + 4, x + width, lb.at.y + 4 - size};
      const bool free = std::none_of(taken.begin(), taken.end(), [&](const MapBox& t) {
        return box.left < t.right && t.left < box.right && box.top < t.bottom && t.top < box.bottom;
      });
      if (free || lb.stop) {
        lb.x = x;
        lb.shown = true;
        taken.push_back(box);
        break;
      }
    }
  }
  out += "<g id=\"cities\" font-family=\"DejaVu Sans, Arial, sans-serif\" fill=\"#202020\">\n";
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    const Label& lb = *it;
    char buf[64];
    std::snprintf(buf, sizeof buf, "cx=\"%.1f\" cy=\"%.1f\" r=\"%d\"", lb.at.x, lb.at.y,
                  lb.stop ? 5 : 3);
    out += std::string("<circle ") + buf + " stroke=\"#ffffff\" fill=\"" +
           (lb.stop ? "#d7191c" : "#404040") + "\"/>\n";
    if (!lb.shown) continue;
    std::snprintf(buf, sizeof buf, "x=\"%.1f\" y=\"%.1f\"", lb.x, lb.at.y + 4);
    const std::string attrs = std::string(buf) + (lb.stop ? " font-size=\"13\" font-weight=\"bold\""
                                                          : " font-size=\"11\"");
    // A white halo under the name, so that it reads over the lines.
    out += "<text " + attrs + " stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\">" +
           lb.name + "</text>\n<text " + attrs + ">" + lb.name + "</text>\n";
  }
  out += "</g>\n";
  out +=
      "<text id=\"caption\" x=\"400\" y=\"520\" text-anchor=\"middle\" "
      "font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"16\" fill=\"#202020\">" +
      xmlText(caption) + "</text>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace tv
