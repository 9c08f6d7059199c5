// Road classes of route codes: the designation a leg shows and the classes a search can
// be told to leave out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// "turnpike" holds both TURNPIKE (code 0) and TP-; "other" the codes of no class.
enum class RoadClass : uint8_t { Interstate, Us, State, Turnpike, Ramp, Other };
inline constexpr int kRoadClassCount = 6;

// A set of road classes, one bit per class; 0 is the empty set.
using RoadClasses = uint8_t;
inline constexpr RoadClasses kAllRoadClasses = (1u << kRoadClassCount) - 1;
inline constexpr RoadClasses classBit(RoadClass c) {
  return static_cast<RoadClasses>(1u << static_cast<unsigned>(c));
}

struct Designation {
  const char* prefix;  // "I-", "US-", "SR-", "TP-", "RR-", "TURNPIKE" or ""
  int offset;          // subtracted from the code for the shown number
  bool otherSpeed;     // the class always uses the lower speed
  RoadClass roadClass;
};

// Codes of no class (1000, 2000, 3000, 4000 and above) get an empty prefix and the code
// itself as the number.
Designation designationOf(int routeCode);

inline bool inClasses(RoadClasses set, int routeCode) {
  return set != 0 && (set & classBit(designationOf(routeCode).roadClass)) != 0;
}

// "interstate", "us", "state", "turnpike", "ramp", "other".
const char* roadClassName(RoadClass c);
// The class of a name as roadClassName gives it; false for any other text.
bool roadClassFromName(std::string_view name, RoadClass& out);

// "Interstates", "US routes", "state routes", "turnpikes", "ramps", "other roads": the
// class as the program's screens and listings name it.
const char* roadClassWords(RoadClass c);
// The classes in those words: "turnpikes", "Interstates and turnpikes", "US routes,
// state routes and ramps"; "" for the empty set.
std::string avoidedText(RoadClasses set);
// The names roadClassName gives, separated by ", ": "interstate, turnpike".
std::string classList(RoadClasses set);
// A list of names as classList gives it ("none" alone for the empty set), the commas
// possibly followed or led by blanks. False, and out untouched, for any other text;
// unknown then gets the first name that is no class.
bool parseClassList(std::string_view list, RoadClasses& out, std::string* unknown = nullptr);

// The designation as one word: "I-80", "US-30", "TURNPIKE", "1000" (no class).
std::string roadText(int routeCode);

}  // namespace tv
