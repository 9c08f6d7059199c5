// The sorter on a large network: both gap sorts, both index files and the driving-time
// rebuild, for random names (the usual case) and for names already in order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cities/index.h"
#include "config/config.h"

namespace {

// Owns a temporary directory for one benchmark; the destructor removes it with its files and takes
// an error_code so that a failed removal does not throw.
struct BenchDir {
  std::filesystem::path path;
  BenchDir() {
    // mkdtemp overwrites the X's in place, so it needs a writable string.
    std::string templ = (std::filesystem::temp_directory_path() / "tv-bench-XXXXXX").string();
    path = ::mkdtemp(templ.data());
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Writes a ring in which city i has one road to i + 1 and city n one back to 1. The fixed seed
// gives the same bytes for the same arguments.
void writeNetwork(const std::filesystem::path& dir, int n, bool ordered) {
  std::mt19937 rng(7);
  std::string out = " " + std::to_string(n) + " , 1 \r\n";
  for (int i = 1; i <= n; ++i) {
    std::string name;
    if (ordered) {
      // Adding 100000 keeps the numbers at six digits, so text order is number order: City100002
      // precedes City100010, whereas City2 would follow City10.
      name = "City" + std::to_string(100000 + i);
    } else {
      for (int k = 0; k < 8; ++k) name += char('A' + rng() % 26);
    }
    std::string state = {char('A' + rng() % 26), char('A' + rng() % 26)};
    out += " " + std::to_string(i) + " ," + name + "," + state + ", 1 \r\n";
    out += " " + std::to_string(i < n ? i + 1 : 1) + " , 95 , 60 \r\n";
  }
  std::ofstream(dir / "TALVORIN.DAT", std::ios::binary) << out;
  std::ofstream(dir / tv::kConfigFile, std::ios::binary) << tv::configFileBytes(tv::ConfigFile{});
}

void BM_SortCityIndexes(benchmark::State& state) {
  BenchDir dir;
  writeNetwork(dir.path, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) tv::writeCityIndexes(dir.path, "TALVORIN");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortCityIndexes)
    ->ArgsProduct({{1000, 8000, 32000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
