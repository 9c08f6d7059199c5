// Generates network files and their driving-time files for tests and benchmarks: a
// connected road network where every road is listed by both of its cities with the
// same code and miles, a mix of every route class, states in and out of the reduced
// speed list, and optionally deleted cities (count 0, referenced by nobody).
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "network/network.h"

namespace tv::fixtures {

struct NetworkSpec {
  int cities = 1000;
  unsigned seed = 1;
  int deletedEvery = 0;  // every k-th city is deleted (0: none)
  int extraRoads = 2;    // roads per city beyond the chain that keeps the network connected
  int interstateMph = 55;
  int otherMph = 45;
  bool paddedNames = false;  // "City00001" instead of "City1": name order is number order
};

struct Road {
  int a = 0, b = 0;
  int routeCode = 0;
  int miles = 0;
};

struct NetworkText {
  std::string dat;  // the network file
  std::string tim;  // its driving-time file for the shape's speeds
  int n = 0;
  int m = 0;
};

// The route code of a road: every class, in rough real-world proportions.
inline int generatedRouteCode(std::mt19937& rng) {
  int pick = int(rng() % 20);
  if (pick < 6) return -int(1 + rng() % 99);      // US-
  if (pick < 12) return int(1 + rng() % 99);      // I-
  if (pick < 15) return 1001 + int(rng() % 999);  // SR-
  if (pick < 17) return 2001 + int(rng() % 999);  // TP-
  if (pick < 19) return 3001 + int(rng() % 999);  // RR-
  return 0;                                       // TURNPIKE
}

inline NetworkText generateNetwork(const NetworkSpec& shape) {
  static const char* kStates[] = {"IL", "IN", "OH", "PA", "NY", "NJ", "CT", "MA", "MD", "VA",
                                  "NC", "TN", "KY", "MO", "IA", "WI", "MI", "TX", "CA", "OR"};
  const int n = shape.cities;
  std::mt19937 rng(shape.seed);
  std::vector<bool> live(size_t(n) + 1, true);
  live[0] = false;
  if (shape.deletedEvery > 0)
    for (int i = shape.deletedEvery; i <= n; i += shape.deletedEvery) live[size_t(i)] = false;
  std::vector<int> liveCities;
  for (int i = 1; i <= n; ++i)
    if (live[size_t(i)]) liveCities.push_back(i);

  std::vector<std::vector<Road>> lists(size_t(n) + 1);
  std::set<std::pair<int, int>> roads;
  auto addRoad = [&](int a, int b) {
    if (!roads.insert({std::min(a, b), std::max(a, b)}).second) return;
    Road r{a, b, generatedRouteCode(rng), int(1 + rng() % 300)};
    lists[size_t(a)].push_back(r);
    lists[size_t(b)].push_back(Road{b, a, r.routeCode, r.miles});
  };
  for (size_t j = 1; j < liveCities.size(); ++j) addRoad(liveCities[j - 1], liveCities[j]);
  for (size_t j = 0; j < liveCities.size() && liveCities.size() > 2; ++j)
    for (int e = 0; e < shape.extraRoads; ++e) {
      // Mostly nearby cities, as real roads are; never the city itself.
      size_t span = std::min<size_t>(liveCities.size() - 1, 60);
      size_t other = (j + 1 + rng() % span) % liveCities.size();
      if (other != j) addRoad(liveCities[j], liveCities[other]);
    }

  NetworkText out;
  out.n = n;
  for (int i = 1; i <= n; ++i) out.m = std::max<int>(out.m, int(lists[size_t(i)].size()));
  out.dat.reserve(size_t(n) * 64);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + to_string().
  out.dat.append(" ").append(std::to_string(n)).append(" , ").append(std::to_string(out.m));
  out.dat.append(" \r\n");
  out.tim.reserve(size_t(n) * 20);
  for (int i = 1; i <= n; ++i) {
    const std::string state = kStates[rng() % (sizeof kStates / sizeof *kStates)];
    const auto& list = lists[size_t(i)];
    std::string digits = std::to_string(i);
    if (shape.paddedNames && digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    out.dat.append(" ").append(std::to_string(i)).append(" ,City").append(digits);
    out.dat.append(",").append(state).append(", ").append(std::to_string(list.size()));
    out.dat.append(" \r\n");
    if (list.empty()) {
      out.tim += " 0 \r\n";
      continue;
    }
    std::string line, times;
    for (size_t k = 0; k < list.size(); ++k) {
      const Road& r = list[k];
      if (k) {
        line += ",";
        times += ",";
      }
      line.append(" ").append(std::to_string(r.b)).append(r.routeCode < 0 ? " ," : " , ");
      line.append(std::to_string(r.routeCode)).append(" , ").append(std::to_string(r.miles));
      line.append(" ");
      times += std::to_string(fileMinutes(state, std::to_string(r.routeCode), r.miles,
                                          shape.interstateMph, shape.otherMph));
    }
    out.dat += line + "\r\n";
    out.tim += times + "\r\n";
  }
  return out;
}

}  // namespace tv::fixtures
