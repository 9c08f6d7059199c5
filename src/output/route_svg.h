// A route as an SVG 1.1 picture, 800 pixels wide, for a page or a document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/geo.h"
#include "network/network.h"
#include "output/map_view.h"

namespace tv {

inline constexpr int kSvgWidth = 800;
inline constexpr int kSvgHeight = 540;

// The frame of the map part of the picture and where it sits in it.
struct SvgLayout {
  MapFrame frame;
  double left = 10, top = 10;
};
SvgLayout svgLayout(const std::vector<GeoPoint>& route);
// A point's place in the picture.
MapXY svgPoint(const SvgLayout& l, GeoPoint p);

// The state outlines, every road of the network in grey, the route in red through every
// city of routeCities, each of them a dot (the stops larger) with its name where it
// runs into no other (the stops' always), and caption below. Every city of routeCities must have
// coordinates; the roads of cities without them are left out. Names are code page 437 and come out
// as UTF-8.
std::string routeSvg(const RoadNetwork& net, const CityCoordinates& coords,
                     const std::vector<int16_t>& routeCities, const std::vector<int16_t>& stops,
                     const std::string& caption);

}  // namespace tv
