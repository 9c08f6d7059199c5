// Small fixtures for the city index tests: a scratch directory with a network file and
// configuration, and a few cities.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "network/network.h"
#include "support/scratch_dir.h"

namespace tv::testing {

// A scratch directory holding a default configuration.
struct CityDir : ScratchDir {
  CityDir() { write(kConfigFile, configFileBytes(ConfigFile{})); }
};

// One city of a fixture network: name, state and whether it still has a road.
struct FixtureCity {
  std::string name;
  std::string state;
  bool deleted = false;
};

// A network file in the hand-edited layout: each live city has one connection to its
// neighbour (the next city, or the previous one for the last); names holding a comma are
// quoted.
inline std::string networkFile(const std::vector<FixtureCity>& cities) {
  const int n = static_cast<int>(cities.size());
  std::string out = " " + std::to_string(n) + " , 1 \r\n";
  for (int i = 1; i <= n; ++i) {
    const FixtureCity& c = cities[i - 1];
    auto item = [](const std::string& s) {
      return s.find(',') == std::string::npos ? s : "\"" + s + "\"";
    };
    out += " " + std::to_string(i) + " ," + item(c.name) + "," + item(c.state) + "," +
           (c.deleted ? " 0 " : " 1 ") + "\r\n";
    if (!c.deleted) {
      int other = i < n ? i + 1 : (i > 1 ? i - 1 : 1);
      out += " " + std::to_string(other) + " , 95 , 60 \r\n";
    }
  }
  return out;
}

// "City 01" .. in state "ST".
inline std::vector<FixtureCity> numberedCities(int n) {
  std::vector<FixtureCity> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({std::string("City ") + (i < 10 ? "0" : "") + std::to_string(i), "ST"});
  return out;
}

}  // namespace tv::testing
