// A distance table of 100 cities against one whole route, both as talvorin-cli
// processes on the same 32,767-city network; and the table of every city of it, with
// its time and the peak memory of the process. Each iteration runs the route and the
// table one after the other and reports both times and their ratio, by wall clock and
// by CPU time (user + system of the process). Each of the table's searches settles the
// whole network, so its cost hardly depends on which cities it lists.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/network_fixtures.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kCities = 32767;
constexpr int kTableCities = 100;

struct Workplace {
  fs::path dir;
  std::vector<std::string> tableCities;  // every tenth city of the first thousand
  std::string from, to;                  // the route between the first and the last of them
  Workplace() {
    std::string templ = (fs::temp_directory_path() / "tv-table-bench-XXXXXX").string();
    dir = ::mkdtemp(templ.data());
    const auto text =
        tv::fixtures::generateNetwork({.cities = kCities, .seed = 1, .deletedEvery = 100});
    std::ofstream(dir / "TALVORIN.DAT", std::ios::binary) << text.dat;
    std::ofstream(dir / "TALVORIN.TIM", std::ios::binary) << text.tim;
    std::ofstream(dir / tv::kConfigFile, std::ios::binary) << tv::configFileBytes(tv::ConfigFile{});
    // Cities near one another, as a regional table has them: every entry is a route
    // (routes end at 9999 miles, and the generated roads average 150 miles).
    for (int c = 1; int(tableCities.size()) < kTableCities; c += 10)
      tableCities.push_back(std::to_string(c % 100 == 0 ? c + 1 : c));
    from = tableCities.front();
    to = tableCities.back();
  }
  ~Workplace() { fs::remove_all(dir); }
};

Workplace& work() {
  static Workplace w;
  return w;
}

struct Run {
  bool ok = false;
  double wall = 0, cpu = 0;  // seconds
  long peakKb = 0;           // the largest resident set of the process
};

Run runCli(const std::vector<std::string>& args) {
  std::vector<std::string> copy = {TALVORIN_BINARY_DIR "/talvorin-cli"};
  copy.insert(copy.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, work().dir.c_str());
  Run r;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (started != 0) return r;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.peakKb = usage.ru_maxrss;
  return r;
}

void tableAgainstRoute(benchmark::State& state, bool byTime) {
  Workplace& w = work();
  std::vector<std::string> route = {"route"}, table = {"table", "--format", "csv"};
  if (byTime) {
    route.push_back("--time");
    table.push_back("--time");
  }
  route.insert(route.end(), {w.from, w.to});
  table.insert(table.end(), w.tableCities.begin(), w.tableCities.end());
  double routeWall = 0, routeCpu = 0, tableWall = 0, tableCpu = 0;
  for (auto _ : state) {
    const Run r = runCli(route), t = runCli(table);
    if (!r.ok || !t.ok) {
      state.SkipWithError("talvorin-cli failed");
      return;
    }
    routeWall += r.wall;
    routeCpu += r.cpu;
    tableWall += t.wall;
    tableCpu += t.cpu;
  }
  const double n = double(state.iterations());
  state.counters["route_ms"] = routeWall / n * 1e3;
  state.counters["table_ms"] = tableWall / n * 1e3;
  state.counters["ratio"] = tableWall / routeWall;
  state.counters["route_cpu_ms"] = routeCpu / n * 1e3;
  state.counters["table_cpu_ms"] = tableCpu / n * 1e3;
  state.counters["cpu_ratio"] = tableCpu / routeCpu;
}

void BM_Table100AgainstRoute32767(benchmark::State& state) {
  tableAgainstRoute(state, false);
}
BENCHMARK(BM_Table100AgainstRoute32767)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Table100AgainstRoute32767ByTime(benchmark::State& state) {
  tableAgainstRoute(state, true);
}
BENCHMARK(BM_Table100AgainstRoute32767ByTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every live city of the network (32,443 of them). By miles (the generated roads are
// the same both ways) each row is written as its search ends, so the memory is that of
// the network; by time every pair's figures are kept, so it is that of the figures.
void tableAll(benchmark::State& state, bool byTime) {
  std::vector<std::string> table = {"table", "--all", "--format", "csv"};
  if (byTime) table.push_back("--time");
  work();
  double wall = 0;
  long peak = 0;
  for (auto _ : state) {
    const Run t = runCli(table);
    if (!t.ok) {
      state.SkipWithError("talvorin-cli failed (or refused the table on this machine)");
      return;
    }
    wall += t.wall;
    peak = std::max(peak, t.peakKb);
  }
  state.counters["table_s"] = wall / double(state.iterations());
  state.counters["peak_mb"] = double(peak) / 1024.0;
}

void BM_TableAll32767(benchmark::State& state) {
  tableAll(state, false);
}
BENCHMARK(BM_TableAll32767)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_TableAll32767ByTime(benchmark::State& state) {
  tableAll(state, true);
}
BENCHMARK(BM_TableAll32767ByTime)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
