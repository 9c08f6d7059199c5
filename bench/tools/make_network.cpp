// talvorin-bench-network DIR [--padded]: writes the benchmarks' 32,767-city network
// (TALVORIN.DAT, TALVORIN.TIM) and a default TALVORIN.CFG into DIR. --padded names the
// cities City00001.. so that their name order is their number order.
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
  std::ofstream(dir / "TALVORIN.DAT", std::ios::binary) << text.dat;
  std::ofstream(dir / "TALVORIN.TIM", std::ios::binary) << text.tim;
  std::ofstream(dir / tv::kConfigFile, std::ios::binary) << tv::configFileBytes(tv::ConfigFile{});
  return 0;
}
