// talvorin-bench-network DIR [--padded]: writes the benchmarks' 32,767-city network
// (TALVORIN.DAT, TALVORIN.TIM) and a default TALVORIN.CFG into DIR. --padded names the
// cities City00001.. so that their name order is their number order, except city 7001,
// 9,944 miles from city 1 (nearly the 9,999 that a route may cost, so that a search
// between them settles nearly every city it can reach), named Zone07001 so that it is
// the last in the list.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/config.h"
#include "support/network_fixtures.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--padded")) {
    std::fputs("usage: talvorin-bench-network DIR [--padded]\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const auto text = tv::fixtures::generateNetwork(
      {.cities = 32767, .seed = 1, .deletedEvery = 100, .paddedNames = argc == 3});
  std::string dat = text.dat;
  if (argc == 3) {
    const size_t at = dat.find(" ,City07001,");
    if (at != std::string::npos) dat.replace(at + 2, 4, "Zone");
  }
  std::ofstream(dir / "TALVORIN.DAT", std::ios::binary) << dat;
  std::ofstream(dir / "TALVORIN.TIM", std::ios::binary) << text.tim;
  std::ofstream(dir / tv::kConfigFile, std::ios::binary) << tv::configFileBytes(tv::ConfigFile{});
  return 0;
}
