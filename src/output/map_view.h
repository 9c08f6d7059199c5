// The projection the map screen and the route picture share, and the part of the
// country a route's map shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/geo.h"
#include "network/network.h"

namespace tv {

// A point of the projected plane: x east, y north, in Earth radii.
struct MapXY {
  double x = 0;
  double y = 0;
};

// The Albers equal-area conic of the lower 48 states (standard parallels 29.5 and
// 45.5 degrees north, centred on 37.5 north, 96 west): areas keep their proportions
// and the country its familiar shape.
MapXY albers(GeoPoint p);

// A projected rectangle.
struct MapBox {
  double left = 0, bottom = 0, right = 0, top = 0;
};

// The projected box of the state outlines.
const MapBox& countryBox();

// What a canvas of width x height (dots or pixels, square, y downwards) shows: the
// projected point at its centre and the canvas units per projected unit.
struct MapFrame {
  double centreX = 0, centreY = 0;
  double scale = 1;
  double width = 0, height = 0;
};

// The largest frame that shows all of box on the canvas.
MapFrame fitFrame(const MapBox& box, double width, double height);
// The whole country, or, when the route covers a small part of it, the route's box
// with a margin around it. An empty route gets the whole country.
MapFrame routeFrame(const std::vector<GeoPoint>& route, double width, double height);

// Canvas position of a point (x right, y down; may lie outside the canvas).
MapXY toCanvas(const MapFrame& f, MapXY projected);
inline MapXY toCanvas(const MapFrame& f, GeoPoint p) {
  return toCanvas(f, albers(p));
}

// The trip as a map's title names it: "Seattle, WA to Miami, FL, 3523 miles, 64:02",
// the count of the stops between when there are any, and ": no route" without one.
std::string tripCaption(const RoadNetwork& net, const std::vector<int16_t>& stops, bool found,
                        long long miles, long long minutes);

}  // namespace tv
