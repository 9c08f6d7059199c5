// The whole jobs against minimal versions of the same work, as CPU time (user + system)
// on a 32,767-city network: wall-clock ratios swing on a shared machine, CPU ratios do
// not. Each benchmark runs the job and its yardstick alternately and reports both
// times per run (cpu_ms, ref_ms) and their ratio; the yardstick of a whole process is
// talvorin-minimal, which writes the same bytes (checked before timing).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cities/index.h"
#include "config/config.h"
#include "network/check.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "reference_sort.h"
#include "support/network_fixtures.h"
#include "support/scratch_dir.h"
#include "textio/textio.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kCities = 32767;

// Two copies of the same network with its configuration and sorted files: one for the
// real jobs, one for the yardsticks, so that the files each writes can be compared.
struct Workplace {
  tv::testing::ScratchDir real, minimal;
  tv::fixtures::NetworkText text;
  Workplace() {
    text = tv::fixtures::generateNetwork({.cities = kCities, .seed = 1, .deletedEvery = 100});
    for (const auto* d : {&real, &minimal}) {
      d->write("TALVORIN.DAT", text.dat);
      d->write("TALVORIN.TIM", text.tim);
      d->write(tv::kConfigFile, tv::configFileBytes(tv::ConfigFile{}));
    }
    tv::writeCityIndexes(real.path, "TALVORIN");
    tv::writeCityIndexes(minimal.path, "TALVORIN");
  }
};

Workplace& work() {
  static Workplace w;
  return w;
}

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs a program in dir with its output discarded; returns its CPU time (user +
// system) in seconds, or a negative value when it could not run or failed. faults, when
// given, gets its page faults (minor and major).
double processCpu(const std::vector<std::string>& args, const fs::path& dir, int okStatus = 0,
                  double* faults = nullptr) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (started != 0) return -1;
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != okStatus) return -1;
  if (faults) *faults = double(ru.ru_minflt + ru.ru_majflt);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return secs(ru.ru_utime) + secs(ru.ru_stime);
}

std::string binary(const char* name) {
  return (fs::path(TALVORIN_BINARY_DIR) / name).string();
}

// Reports the two CPU times per run and their ratio.
void report(benchmark::State& state, double subject, double reference) {
  const double runs = double(state.iterations());
  state.counters["cpu_ms"] = subject / runs * 1e3;
  state.counters["ref_ms"] = reference / runs * 1e3;
  state.counters["ratio"] = reference > 0 ? subject / reference : 0;
}

// A whole process against its yardstick; the files named in `written` must come out
// byte-identical in the two places.
void compareProcesses(benchmark::State& state, const std::vector<std::string>& subject,
                      const std::vector<std::string>& reference,
                      const std::vector<std::string>& written, int okStatus = 0) {
  Workplace& w = work();
  double a = 0, b = 0, faultsA = 0, faultsB = 0;
  bool checked = false;
  for (auto _ : state) {
    const double x = processCpu(subject, w.real.path, okStatus, &faultsA);
    const double y = processCpu(reference, w.minimal.path, okStatus, &faultsB);
    if (x < 0 || y < 0) {
      state.SkipWithError("a program failed");
      return;
    }
    if (!checked) {
      for (const std::string& f : written)
        if (w.real.read(f) != w.minimal.read(f)) {
          state.SkipWithError(("the two programs wrote different " + f).c_str());
          return;
        }
      checked = true;
    }
    a += x;
    b += y;
  }
  report(state, a, b);
  // The page faults of the last run of each: the pages a job touches.
  state.counters["faults"] = faultsA;
  state.counters["ref_faults"] = faultsB;
}

void BM_IndexProcess(benchmark::State& state) {
  compareProcesses(state, {binary("talvorin-cli"), "index"},
                   {binary("talvorin-minimal"), "index", "TALVORIN", "55", "45"},
                   {"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM"});
}
BENCHMARK(BM_IndexProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TimesProcess(benchmark::State& state) {
  compareProcesses(state, {binary("talvorin-cli"), "times"},
                   {binary("talvorin-minimal"), "times", "TALVORIN", "55", "45"}, {"TALVORIN.TIM"});
}
BENCHMARK(BM_TimesProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

// A Time route from city 1 to city 5601, 9,992 minutes apart: nearly the 9,999 that a
// route may cost, so that the search settles nearly every city it can reach.
void BM_RouteProcess(benchmark::State& state) {
  compareProcesses(state, {binary("talvorin-cli"), "route", "--time", "1", "5601"},
                   {binary("talvorin-minimal"), "route", "TALVORIN", "1", "5601"}, {});
}
BENCHMARK(BM_RouteProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CheckProcess(benchmark::State& state) {
  compareProcesses(state, {binary("talvorin-cli"), "check"},
                   {binary("talvorin-minimal"), "check", "TALVORIN.DAT"}, {});
}
BENCHMARK(BM_CheckProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

// The sample network with its coordinates, in a directory of its own.
const fs::path& sampleNetwork() {
  static tv::testing::ScratchDir dir;
  static const bool copied = [] {
    for (const char* ext : {".DAT", ".TIM", ".CFG", ".GEO"})
      fs::copy_file(fs::path(TALVORIN_SOURCE_DIR) / "data" / (std::string("TALVORIN") + ext),
                    dir.path / (std::string("TALVORIN") + ext));
    return true;
  }();
  (void)copied;
  return dir.path;
}

// A format of the longest trip of the sample network (Crescent City, CA to Presque Isle,
// ME, 3,821 miles through 57 cities) against the JSON of the same trip, both as processes.
void compareWithJson(benchmark::State& state, const char* format) {
  std::vector<std::string> subject = {binary("talvorin-cli"), "route",           "--format", format,
                                      "Crescent City, CA",    "Presque Isle, ME"};
  std::vector<std::string> json = subject;
  json[3] = "json";
  double a = 0, b = 0;
  for (auto _ : state) {
    const double x = processCpu(subject, sampleNetwork());
    const double y = processCpu(json, sampleNetwork());
    if (x < 0 || y < 0) {
      state.SkipWithError("a program failed");
      return;
    }
    a += x;
    b += y;
  }
  report(state, a, b);
}

// The GeoJSON reads the coordinates file as well and writes every city's position.
void BM_GeojsonVsJsonProcess(benchmark::State& state) {
  compareWithJson(state, "geojson");
}
BENCHMARK(BM_GeojsonVsJsonProcess)->Unit(benchmark::kMillisecond)->Iterations(40);

// The picture draws the state outlines and every road of the network besides the route.
void BM_SvgVsJsonProcess(benchmark::State& state) {
  compareWithJson(state, "svg");
}
BENCHMARK(BM_SvgVsJsonProcess)->Unit(benchmark::kMillisecond)->Iterations(40);

// In-process jobs against another in-process job, each from its files on disk.
// excluded: CPU time within the subject that its figure leaves out (reported beside it).
void compareInProcess(benchmark::State& state, const std::function<void()>& subject,
                      const std::function<void()>& reference, const double* excluded = nullptr) {
  double a = 0, b = 0;
  for (auto _ : state) {
    const double t0 = processCpuSeconds();
    subject();
    const double t1 = processCpuSeconds();
    reference();
    const double t2 = processCpuSeconds();
    a += t1 - t0;
    b += t2 - t1;
  }
  if (!excluded) {
    report(state, a, b);
    return;
  }
  report(state, a - *excluded, b);
  state.counters["read_ms"] = *excluded / double(state.iterations()) * 1e3;
  state.counters["ratio_with_read"] = b > 0 ? a / b : 0;
}

// One load as the program does it, the tables freed outside the measured time.
std::function<void()> oneLoad(std::vector<tv::RoadNetwork>& keep) {
  return [&keep] {
    keep.emplace_back();
    tv::loadNetwork(keep.back(), work().real.path, "TALVORIN");
  };
}

// The check of the file's bytes in memory against one load (from the files on disk);
// ratio_with_read counts the check's own read of the file too.
void BM_CheckVsLoad(benchmark::State& state) {
  Workplace& w = work();
  std::vector<tv::RoadNetwork> keep;
  keep.reserve(size_t(state.max_iterations) + 1);
  size_t findings = 0;
  double reading = 0;
  std::string bytes;
  compareInProcess(
      state,
      [&] {
        const double t0 = processCpuSeconds();
        bytes.clear();
        tv::readFileBytes(w.real.path / "TALVORIN.DAT", bytes);
        reading += processCpuSeconds() - t0;
        findings = tv::checkNetwork(bytes).size();
      },
      oneLoad(keep), &reading);
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckVsLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RebuildVsLoad(benchmark::State& state) {
  Workplace& w = work();
  std::vector<tv::RoadNetwork> keep;
  keep.reserve(size_t(state.max_iterations) + 1);
  compareInProcess(
      state, [&] { tv::writeDrivingTimes(w.real.path, "TALVORIN", 55, 45); }, oneLoad(keep));
}
BENCHMARK(BM_RebuildVsLoad)->Unit(benchmark::kMillisecond)->Iterations(30);

// The sorter's gap sort of the city names against the same passes on integer ranks.
void BM_SortVsRanks(benchmark::State& state) {
  Workplace& w = work();
  std::vector<std::string> names(1);
  tv::ItemReader r = tv::itemReaderFromBytes(w.text.dat);
  const int n = tv::readInteger(r);
  tv::readInteger(r);
  for (int i = 1; i <= n; ++i) {
    tv::readInteger(r);
    names.push_back(tv::readText(r));
    tv::readText(r);
    if (tv::readInteger(r) != 0) tv::readLine(r);
  }
  const std::vector<std::string_view> keys(names.begin(), names.end());
  size_t passes = 0;
  compareInProcess(
      state, [&] { benchmark::DoNotOptimize(tv::gapSortOrder(keys, [&](int) { ++passes; })); },
      [&] { benchmark::DoNotOptimize(tv::reference::gapSortByRank(keys, [] {})); });
  state.counters["passes"] = double(passes) / double(state.iterations());
}
BENCHMARK(BM_SortVsRanks)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
