/*
 * Sorts route codes into classes by range, each with a prefix and the offset that turns a code
 * into its shown number. designationOf holds the ranges and roadText builds on it, while the two
 * name functions share one table.
 */
#include "routing/road_class.h"

namespace tv {
namespace {

// Must stay in the order of RoadClass, since both lookups convert between index and enumerator.
constexpr const char* kNames[kRoadClassCount] = {"interstate", "us",   "state",
                                                 "turnpike",   "ramp", "other"};

}  // namespace

Designation designationOf(int code) {
  if (code == 0) return {"TURNPIKE", 0, true, RoadClass::Turnpike};
  if (code >= 1 && code <= 999) return {"I-", 0, false, RoadClass::Interstate};
  if (code < 0) return {"US-", 0, true, RoadClass::Us};
  if (code >= 1001 && code <= 1999) return {"SR-", 1000, true, RoadClass::State};
  if (code >= 2001 && code <= 2999) return {"TP-", 2000, false, RoadClass::Turnpike};
  if (code >= 3001 && code <= 3999) return {"RR-", 3000, true, RoadClass::Ramp};
  return {"", 0, false, RoadClass::Other};
}

const char* roadClassName(RoadClass c) {
  return kNames[static_cast<int>(c)];
}

bool roadClassFromName(std::string_view name, RoadClass& out) {
  for (int i = 0; i < kRoadClassCount; ++i) {
    if (name == kNames[i]) {
      out = static_cast<RoadClass>(i);
      return true;
    }
  }
  return false;
}

std::string roadText(int code) {
  const Designation d = designationOf(code);
  const int number = code - d.offset;
  // Only code 0 gives 0 here; 1045 becomes SR-45 and -30 becomes US-30.
  if (number == 0) return d.prefix;
  return d.prefix + std::to_string(number < 0 ? -number : number);
}

}  // namespace tv
