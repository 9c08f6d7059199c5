// The coordinates file: its checker and its reader. Whatever the bytes, the check
// lists its findings without failing, each on a line of the file; and a file it finds
// no error in (notes apart) the reader accepts, with a point for every live city, and
// the points written out again read back as the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/geo.h"
#include "network/network.h"

namespace {

// Five cities, the fourth deleted, roads of a few lengths between the others.
const tv::RoadNetwork& network() {
  static const tv::RoadNetwork net = tv::checkNetworkFile(
      "5,3\r\n1,A,IL,2\r\n2,10,40,3,20,300\r\n2,B,IL,2\r\n1,10,40,5,30,5\r\n"
      "3,C,IN,1\r\n1,20,300\r\n4,D,IN,0\r\n5,E,OH,1\r\n2,30,5\r\n",
      "fuzz.DAT");
  return net;
}

bool same(const tv::CityCoordinates& a, const tv::CityCoordinates& b) {
  if (a.at.size() != b.at.size()) return false;
  for (size_t i = 0; i < a.at.size(); ++i) {
    if (a.at[i].has_value() != b.at[i].has_value()) return false;
    if (a.at[i] && (a.at[i]->lat != b.at[i]->lat || a.at[i]->lon != b.at[i]->lon)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tv::RoadNetwork& net = network();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto findings = tv::checkCoordinates(bytes, net);
  int lines = 1;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      ++lines;
  bool errors = false;
  for (const tv::CheckFinding& f : findings) {
    if (f.line < 1 || f.line > lines || f.city < 0 || f.city > net.n || f.message.empty())
      __builtin_trap();
    errors = errors || !f.note;
  }

  tv::CityCoordinates read;
  std::string why;
  const tv::GeoLoad result = tv::loadCoordinatesFromBytes(bytes, "fuzz.GEO", net.n, read, why);
  if (result == tv::GeoLoad::Broken && why.empty()) __builtin_trap();
  if (errors) return 0;
  if (result != tv::GeoLoad::Loaded) __builtin_trap();
  for (int c = 1; c <= net.n; ++c)
    if (net.count[size_t(c)] > 0 && !read.at[size_t(c)]) __builtin_trap();
  tv::CityCoordinates again;
  if (tv::loadCoordinatesFromBytes(tv::coordinatesText(read), "fuzz.GEO", net.n, again, why) !=
          tv::GeoLoad::Loaded ||
      !same(read, again))
    __builtin_trap();
  return 0;
}
