// The map of a route: the lower 48 states in braille dots (or half blocks where the
// terminal has no braille), the network's roads, the route and its named stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/geo.h"
#include "state/app.h"

namespace tv {

// What the map shows: the route's cities in order and the ones it marks and names.
struct MapTrip {
  std::vector<int16_t> cities;  // start to end; empty when there is no route
  std::vector<int16_t> stops;   // start, the stops between, end
  long long miles = 0;
  long long minutes = 0;
};

// The coordinates file beside the network file, as the map reads it.
struct MapData {
  GeoLoad load = GeoLoad::Missing;
  std::string fileName;  // "TALVORIN.GEO"
  std::string why;       // Broken: what is wrong
  CityCoordinates coords;
};
MapData readMapData(const App& app);

// The last route the route screen showed (empty when none was found).
MapTrip lastRouteTrip(const App& app);

// Draws the whole map screen: the title row and the map on rows 2 to 25.
void drawMap(App& app, const MapTrip& trip, const MapData& data);

// Shows the map of trip until a key or a click, then puts the screen back exactly as it
// was.
void showMap(App& app, const MapTrip& trip);

}  // namespace tv
