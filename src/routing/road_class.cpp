#include "routing/road_class.h"

#include <vector>

namespace tv {
namespace {

// Must stay in the order of RoadClass, since both lookups convert between index and enumerator.
constexpr const char* kNames[kRoadClassCount] = {"interstate", "us",   "state",
                                                 "turnpike",   "ramp", "other"};

constexpr const char* kWords[kRoadClassCount] = {"Interstates", "US routes", "state routes",
                                                 "turnpikes",   "ramps",     "other roads"};

std::string_view trimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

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

const char* roadClassWords(RoadClass c) {
  return kWords[static_cast<int>(c)];
}

std::string avoidedText(RoadClasses set) {
  std::vector<const char*> words;
  for (int i = 0; i < kRoadClassCount; ++i)
    if (set & classBit(RoadClass(i))) words.push_back(kWords[i]);
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

std::string classList(RoadClasses set) {
  std::string list;
  for (int i = 0; i < kRoadClassCount; ++i)
    if (set & classBit(RoadClass(i))) list += (list.empty() ? "" : ", ") + std::string(kNames[i]);
  return list;
}

bool parseClassList(std::string_view list, RoadClasses& out, std::string* unknown) {
  if (trimBlanks(list) == "none") {
    out = 0;
    return true;
  }
  RoadClasses set = 0;
  for (;;) {
    const size_t comma = list.find(',');
    RoadClass c;
    const std::string_view name = trimBlanks(list.substr(0, comma));
    if (!roadClassFromName(name, c)) {
      if (unknown) *unknown = name;
      return false;
    }
    set |= classBit(c);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  out = set;
  return true;
}

std::string roadText(int code) {
  const Designation d = designationOf(code);
  const int number = code - d.offset;
  // Only code 0 gives 0 here; 1045 becomes SR-45 and -30 becomes US-30.
  if (number == 0) return d.prefix;
  return d.prefix + std::to_string(number < 0 ? -number : number);
}

}  // namespace tv
