// The coordinates file: where the cities of a network are, for maps and geometry.
// Optional: data file name + ".GEO" beside the network file, a record file of the city
// count, then one record per city in city-number order: city number, latitude,
// longitude, in decimal degrees (north and east positive).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/check.h"
#include "network/network.h"

namespace tv {

struct GeoPoint {
  double lat = 0;
  double lon = 0;
};

// By city number; index 0 unused; a city without a record has no point.
struct CityCoordinates {
  std::vector<std::optional<GeoPoint>> at;
};

enum class GeoLoad { Loaded, Missing, Broken };

// Reads the coordinates file (data file name + ".GEO") of a network of cityCount cities.
// Missing: there is no such file. Broken: it cannot be read, its count is not
// cityCount, a record is out of order or names no city of the network, a number does
// not read or lies out of range; why says which, naming the file, and out is empty.
// Loaded: out.at has cityCount + 1 entries; a city left out of the file has no point.
GeoLoad loadCoordinates(const std::filesystem::path& file, int cityCount, CityCoordinates& out,
                        std::string& why);
// The same read from the file's bytes; name is the file's name for why.
GeoLoad loadCoordinatesFromBytes(const std::string& bytes, std::string_view name, int cityCount,
                                 CityCoordinates& out, std::string& why);

// The coordinates file of a network file: its name with the extension ".GEO".
std::filesystem::path coordinatesFile(const std::filesystem::path& networkFile);

// The file's bytes for the coordinates (cities without a point are left out), every
// value in the shortest form that reads back as the same number.
std::string coordinatesText(const CityCoordinates& coords);

double greatCircleMiles(GeoPoint a, GeoPoint b);  // earth radius 3958.8 miles

// Roads shorter than the straight line between their cities less this many miles are
// errors, and roads longer than kWindingFactor times it plus kWindingMiles are noted.
inline constexpr double kShortSlackMiles = 2;
inline constexpr double kWindingFactor = 3;
inline constexpr double kWindingMiles = 10;

// Checks a coordinates file against its network: the count, every record (three
// items, in order, none missing except for deleted cities, numbers that read and lie
// in range) and every road's miles against the straight line between its two cities.
// Findings come in line order; a winding road is a note. A file with no finding other
// than notes loads, with the values its lines show.
std::vector<CheckFinding> checkCoordinates(std::string_view fileBytes, const RoadNetwork& net);

}  // namespace tv
