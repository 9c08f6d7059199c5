// The road network tables, the network file loader and the driving-time file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct Connection {
  int16_t neighbour = 0;
  int16_t routeCode = 0;
  int16_t miles = 0;
  int16_t minutes = 0;
};

// Cities 1..n; index 0 exists and is never used. Connections are stored city after
// city (first[i] is the offset of city i's connection 1), which gives the same direct
// (city, k) access as rectangular tables without sizing them by the capacity m.
struct RoadNetwork {
  int n = 0;                       // city count from the header
  int m = 0;                       // connection capacity from the header
  std::vector<std::string> name;   // 0..n
  std::vector<std::string> state;  // 0..n
  std::vector<int16_t> count;      // 0..n
  std::vector<int32_t> first;      // 0..n+1
  std::vector<Connection> conns;

  // Connection k (1-based) of city i.
  const Connection& conn(int i, int k) const { return conns[first[i] + k - 1]; }
  Connection& conn(int i, int k) { return conns[first[i] + k - 1]; }
};

// A failed load: the last city number read (0 before the first city record) and why.
struct LoadError : std::runtime_error {
  int lastCity = 0;
  LoadError(int city, const std::string& why) : std::runtime_error(why), lastCity(city) {}
};

// What loadNetwork reports while it reads: the header once (n, m), then each city
// record's number field as it is read. Either may be empty.
struct LoadObserver {
  std::function<void(int n, int m)> onHeader;
  std::function<void(int n, int number)> onCity;
};

// How a large network file is read: by two readers at once, its halves side by side
// (the least waiting, for the program's start), or by one (the least CPU time and memory
// in all: the second reader's records are copied over and take pages of their own).
enum class LoadReaders { Two, One };

// Loads base + ".DAT" and base + ".TIM" from dir. Throws LoadError; on failure net is
// left empty.
void loadNetwork(RoadNetwork& net, const std::filesystem::path& dir, const std::string& base,
                 const LoadObserver& observer = {}, LoadReaders readers = LoadReaders::Two);
// The same load from the two files' bytes (network file, driving-time file).
void loadNetworkFromBytes(RoadNetwork& net, std::string datBytes, std::string timBytes,
                          const LoadObserver& observer = {});

// Reads a network file's bytes with every check of the loader, without the
// driving-time file: the writers of derived files refuse what the program refuses.
// Throws LoadError naming datName, the record and its city number; gives the network
// with every minutes value 0.
RoadNetwork checkNetworkFile(const std::string& datBytes, std::string_view datName);

// The nine states whose interstate and "TP-" legs use the lower speed.
bool isReducedSpeedState(const std::string& state);

// Minutes of one connection as the driving-time file holds them.
int fileMinutes(const std::string& state, const std::string& routeText, int miles,
                int interstateMph, int otherMph);

// What rebuildDrivingTimes reports while it works (may be empty): the spinner
// character (25, 26 or 27) at every 5th city.
struct RebuildObserver {
  std::function<void(int city, int spinnerChar)> onSpinner;
};

// Rewrites base + ".TIM" in dir from base + ".DAT" with the given speeds; the new file
// replaces the old one only when it was written completely. Throws std::runtime_error
// with a message naming what failed; the old file then survives.
// Returns "" or, when the new file is in place but its folder could not be flushed to
// disk, the note that says so (see writeFileAtomically).
std::string writeDrivingTimes(const std::filesystem::path& dir, const std::string& base,
                              int interstateMph, int otherMph,
                              const RebuildObserver& observer = {});

}  // namespace tv
