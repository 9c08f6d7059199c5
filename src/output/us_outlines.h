// The borders of the lower 48 states as a compiled-in table (us_outlines.cpp, written
// by tools/make_outlines.mjs).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tv {

// Longitude and latitude in hundredths of a degree (east and north positive).
struct OutlinePoint {
  int16_t lon;
  int16_t lat;
};

// Line i runs through points[lineStarts[i]] .. points[lineStarts[i + 1] - 1].
struct UsOutlines {
  const OutlinePoint* points;
  const uint32_t* lineStarts;
  size_t lineCount;
};

const UsOutlines& usOutlines();

}  // namespace tv
