// Loading, rebuilding the driving times of and checking a 32,767-city network, with a
// plain `wc -l` of the same network file as the yardstick for the load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "network/check.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "support/network_fixtures.h"
#include "textio/textio.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct BigNetwork {
  fs::path dir;
  tv::fixtures::NetworkText text;
  BigNetwork() {
    dir = fs::temp_directory_path() / "tv_network_bench";
    fs::create_directories(dir);
    text = tv::fixtures::generateNetwork({.cities = 32767, .seed = 1, .deletedEvery = 100});
    std::ofstream(dir / "TALVORIN.DAT", std::ios::binary) << text.dat;
    std::ofstream(dir / "TALVORIN.TIM", std::ios::binary) << text.tim;
  }
  ~BigNetwork() { fs::remove_all(dir); }
};

BigNetwork& big() {
  static BigNetwork b;
  return b;
}

// The program loads once, into empty tables: each load starts from an empty network,
// and freeing the one before is left out of the time.
void BM_LoadNetwork32767(benchmark::State& state) {
  BigNetwork& b = big();
  size_t connections = 0;
  for (auto _ : state) {
    tv::RoadNetwork net;
    tv::loadNetwork(net, b.dir, "TALVORIN");
    benchmark::DoNotOptimize(net.conns.data());
    connections = net.conns.size();
    state.PauseTiming();
    net = tv::RoadNetwork{};
    state.ResumeTiming();
  }
  state.counters["connections"] = double(connections);
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(b.text.dat.size() + b.text.tim.size()));
}
BENCHMARK(BM_LoadNetwork32767)->Unit(benchmark::kMillisecond);

// The same load through the generic item reader alone: what the inline reads save.
void BM_LoadNetwork32767GenericReader(benchmark::State& state) {
  BigNetwork& b = big();
  tv::RoadNetwork net;
  for (auto _ : state) {
    tv::ItemReader dat = tv::openItemReader(b.dir / "TALVORIN.DAT");
    tv::ItemReader tim = tv::openItemReader(b.dir / "TALVORIN.TIM");
    tv::loadNetworkItems(net, dat, &tim, {}, "dat", "tim", tv::ItemPath::Generic);
    benchmark::DoNotOptimize(net.conns.data());
  }
}
BENCHMARK(BM_LoadNetwork32767GenericReader)->Unit(benchmark::kMillisecond);

// `wc -l TALVORIN.DAT` as a user would time it: the process included.
void BM_WcLineCountOfNetworkFile(benchmark::State& state) {
  BigNetwork& b = big();
  const std::string file = (b.dir / "TALVORIN.DAT").string();
  std::string wc = "wc", flag = "-l", path = file;
  char* argv[] = {wc.data(), flag.data(), path.data(), nullptr};
  for (auto _ : state) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "wc", &fa, nullptr, argv, environ) != 0) {
      state.SkipWithError("wc could not be started");
      posix_spawn_file_actions_destroy(&fa);
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&fa);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.text.dat.size()));
}
BENCHMARK(BM_WcLineCountOfNetworkFile)->Unit(benchmark::kMillisecond);

// The rebuild's work in memory, and the whole rebuild with its atomic file write.
void BM_DrivingTimeBytes32767(benchmark::State& state) {
  BigNetwork& b = big();
  for (auto _ : state) benchmark::DoNotOptimize(tv::drivingTimeBytes(b.text.dat, 55, 45));
}
BENCHMARK(BM_DrivingTimeBytes32767)->Unit(benchmark::kMillisecond);

void BM_WriteDrivingTimes32767(benchmark::State& state) {
  BigNetwork& b = big();
  for (auto _ : state) tv::writeDrivingTimes(b.dir, "TALVORIN", 55, 45);
}
BENCHMARK(BM_WriteDrivingTimes32767)->Unit(benchmark::kMillisecond);

void BM_CheckNetwork32767(benchmark::State& state) {
  BigNetwork& b = big();
  size_t findings = 0;
  for (auto _ : state) {
    auto f = tv::checkNetwork(b.text.dat);
    findings = f.size();
    benchmark::DoNotOptimize(f.data());
  }
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckNetwork32767)->Unit(benchmark::kMillisecond);

}  // namespace
