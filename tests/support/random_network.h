// In-memory road networks for tests and benchmarks: a builder from per-city lists, a
// random generator for differential tests, and a grid of road-like cities.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "network/network.h"

namespace tv::testnet {

struct CitySpec {
  std::string name;
  std::string state;
  std::vector<Connection> roads;  // in list order
};

// Cities 1..cities.size() in the given order.
inline RoadNetwork buildNetwork(const std::vector<CitySpec>& cities) {
  RoadNetwork net;
  net.n = static_cast<int>(cities.size());
  net.name.assign(net.n + 1, "");
  net.state.assign(net.n + 1, "");
  net.count.assign(net.n + 1, 0);
  net.first.assign(net.n + 2, 0);
  for (int i = 1; i <= net.n; ++i) {
    const CitySpec& s = cities[i - 1];
    net.name[i] = s.name;
    net.state[i] = s.state;
    net.count[i] = static_cast<int16_t>(s.roads.size());
    net.m = std::max(net.m, static_cast<int>(s.roads.size()));
    net.first[i] = static_cast<int32_t>(net.conns.size());
    net.conns.insert(net.conns.end(), s.roads.begin(), s.roads.end());
  }
  net.first[net.n + 1] = static_cast<int32_t>(net.conns.size());
  return net;
}

inline Connection road(int to, int code, int miles, int minutes) {
  return {static_cast<int16_t>(to), static_cast<int16_t>(code), static_cast<int16_t>(miles),
          static_cast<int16_t>(minutes)};
}

// Shapes that exercise the search's ordering rules. Weights are drawn from
// [minWeight, maxWeight] (a narrow range gives many ties); the fractions pick some
// connections for special values and some cities for special shapes.
struct RandomOptions {
  int n = 40;
  int maxDegree = 4;
  int minWeight = 0;
  int maxWeight = 6;
  double oneWay = 0.2;     // a road listed by one of its cities only
  double duplicate = 0.1;  // a second entry for the same neighbour
  double large = 0.05;     // a weight of 9000..32767 (seeds above the ceiling)
  double negative = 0.0;   // a weight below zero
  double selfLoop = 0.02;
  double deleted = 0.1;  // a city with no connections
};

inline RoadNetwork randomNetwork(const RandomOptions& o, uint32_t seed) {
  std::mt19937 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto weight = [&]() {
    if (chance(o.large)) return pick(9000, 32767);
    if (chance(o.negative)) return pick(-40, -1);
    return pick(o.minWeight, o.maxWeight);
  };
  std::vector<CitySpec> cities(o.n);
  std::vector<bool> deleted(o.n + 1, false);
  for (int i = 1; i <= o.n; ++i) deleted[i] = chance(o.deleted);
  for (int i = 1; i <= o.n; ++i) {
    cities[i - 1].name = "City" + std::to_string(i);
    cities[i - 1].state = chance(0.3) ? "NJ" : "OH";
    if (deleted[i] || o.n < 2) continue;
    int degree = pick(1, o.maxDegree);
    for (int d = 0; d < degree; ++d) {
      int to = chance(o.selfLoop) ? i : pick(1, o.n);
      int code = pick(-99, 3999);
      int miles = weight(), minutes = weight();
      cities[i - 1].roads.push_back(road(to, code, miles, minutes));
      if (chance(o.duplicate)) cities[i - 1].roads.push_back(road(to, code, weight(), weight()));
      if (to != i && !deleted[to] && !chance(o.oneWay)) {
        cities[to - 1].roads.push_back(
            road(i, code, chance(0.7) ? miles : weight(), chance(0.5) ? minutes : weight()));
      }
    }
  }
  return buildNetwork(cities);
}

// Cities on a square grid, each joined to its right and lower neighbours in both
// directions and now and then to a diagonal one; miles 5..60, minutes from 50 mph
// with a small direction-dependent difference, as hand-made road data looks.
inline RoadNetwork gridNetwork(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int side = 1;
  while (side * side < n) ++side;
  std::vector<CitySpec> cities(n);
  for (int i = 1; i <= n; ++i) {
    cities[i - 1].name = "City" + std::to_string(i);
    cities[i - 1].state = (i % 7 == 0) ? "PA" : "OH";
  }
  auto join = [&](int a, int b) {
    int miles = pick(5, 60);
    int code = pick(1, 3) == 1 ? pick(1, 999) : -pick(1, 99);
    int minutes = miles * 60 / 50;
    cities[a - 1].roads.push_back(road(b, code, miles, minutes + pick(0, 1)));
    cities[b - 1].roads.push_back(road(a, code, miles, minutes + pick(0, 1)));
  };
  for (int i = 1; i <= n; ++i) {
    int row = (i - 1) / side, col = (i - 1) % side;
    if (col + 1 < side && i + 1 <= n) join(i, i + 1);
    if (i + side <= n) join(i, i + side);
    if (row % 3 == 0 && col + 1 < side && i + side + 1 <= n && pick(0, 3) == 0) {
      join(i, i + side + 1);
    }
  }
  return buildNetwork(cities);
}

}  // namespace tv::testnet
