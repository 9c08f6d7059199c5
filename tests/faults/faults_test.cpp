// Every writer, with each system call on its write path failing in turn: the old files
// stay byte for byte, no temporary file is left, and the failure is reported. The calls
// fail through the preloaded fault library (fault_shim.cpp).
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "textio/textio.h"

extern char** environ;

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return out;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Outcome {
  int status = -1;
  std::string err, out;
  long firedAt = 0;  // the call that failed, 0 when the fault was not reached
  std::string call;
};

// Runs a program of the build in dir with the Nth write-path call failing with err.
enum class FaultMode { Fail, Kill, Unlink };

// With Kill, the process is killed at that call instead (as by kill -9); with Unlink,
// the Nth removal of a file fails and nothing else.
Outcome runUnderFaults(const fs::path& dir, std::vector<std::string> args, long n, int err,
                       FaultMode mode = FaultMode::Fail) {
  const fs::path log = dir.parent_path() / (dir.filename().string() + ".faults");
  const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
  fs::remove(log);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("TALVORIN_FAULT_") || v.starts_with("LD_PRELOAD=") ||
        v.starts_with("ASAN_OPTIONS="))
      continue;
    env.emplace_back(v);
  }
  const char* asan = getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
  env.push_back(std::string("LD_PRELOAD=") + TALVORIN_FAULT_SHIM);
  env.push_back("TALVORIN_FAULT_AT=" + std::to_string(n));
  env.push_back("TALVORIN_FAULT_ERRNO=" + std::to_string(err));
  env.push_back("TALVORIN_FAULT_LOG=" + log.string());
  if (mode == FaultMode::Kill) env.push_back("TALVORIN_FAULT_KILL=1");
  if (mode == FaultMode::Unlink) env.push_back("TALVORIN_FAULT_UNLINK=1");
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string bin = std::string(TALVORIN_BINARY_DIR) + "/" + args[0];
  args[0] = bin;
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const fs::path outFile = dir.parent_path() / (dir.filename().string() + ".stdout");
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome r;
  if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0) {
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.err = slurp(errFile);
  r.out = slurp(outFile);
  std::ifstream in(log);
  in >> r.firedAt >> r.call;
  return r;
}

// Whether the failed call is the folder's flush after the renames (its open or fsync):
// the new files are then in place, and a power cut may undo them.
bool folderFlush(const Outcome& r) {
  return r.call == "open(folder)" || r.call == "fsync(folder)";
}

constexpr int kErrnos[] = {ENOSPC, EIO, EACCES, EDQUOT};

// A folder with the sample network, its configuration and derived files that differ
// from what the writers build, so that a replaced file shows.
void sampleFolder(const ScratchDir& d) {
  const fs::path data = fs::path(TALVORIN_SOURCE_DIR) / "data";
  for (const char* f : {"TALVORIN.DAT", "TALVORIN.CFG"}) fs::copy_file(data / f, d.path / f);
  for (const char* f : {"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM"})
    d.write(f, std::string("old ") + f + "\r\n");
}

struct CompanionCase {
  const char* command;
  std::vector<const char*> written;  // the files the command replaces
};

TEST(FaultInjection, CompanionWritersKeepTheOldFilesAtEveryFailedCall) {
  const std::vector<CompanionCase> cases = {
      {"times", {"TALVORIN.TIM"}},
      {"index", {"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM", "TALVORIN.JNL"}},
  };
  for (const CompanionCase& c : cases) {
    SCOPED_TRACE(c.command);
    // What a run without faults writes.
    std::map<std::string, std::string> expected;
    {
      ScratchDir d;
      sampleFolder(d);
      const Outcome clean = runUnderFaults(d.path, {"talvorin-cli", c.command}, 0, 0);
      ASSERT_EQ(clean.status, 0) << clean.err;
      expected = snapshot(d.path);
    }
    long n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 500) << "the fault never stopped firing";
      const int err = kErrnos[n % 4];
      SCOPED_TRACE("call " + std::to_string(n) + " failing with " + std::strerror(err));
      ScratchDir d;
      sampleFolder(d);
      const auto before = snapshot(d.path);
      const Outcome r = runUnderFaults(d.path, {"talvorin-cli", c.command}, n, err);
      const auto after = snapshot(d.path);
      if (r.firedAt == 0) {
        // Past the last counted call: the run is a clean one.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(after, expected);
        break;
      }
      SCOPED_TRACE(r.call);
      EXPECT_EQ(r.status, 4) << r.err;
      EXPECT_NE(r.err.find(std::strerror(err)), std::string::npos) << r.err;
      if (r.err.find(kPowerCutMayUndo) != std::string::npos) {
        // The folder could not be flushed after the renames: the new files are in place,
        // and the report says so.
        EXPECT_TRUE(folderFlush(r));
        EXPECT_EQ(after, expected);
      } else {
        EXPECT_EQ(after, before) << r.err;
        bool named = false;
        for (const char* f : c.written) named |= r.err.find(f) != std::string::npos;
        EXPECT_TRUE(named) << r.err;
      }
    }
    std::printf("[ faults   ] talvorin-cli %s: %ld write-path calls, each failed once\n", c.command,
                n - 1);
  }
}

// talvorin-cli index killed at every call of its write path in turn: the three files
// are all old, all new, or the journal says the set may be mixed. Then the companion's
// other commands refuse the set and name the way out, and its index makes it whole.
TEST(FaultInjection, AnIndexStoppedBetweenItsRenamesLeavesItsJournal) {
  const char* kSet[] = {"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM"};
  std::map<std::string, std::string> expected;
  {
    ScratchDir d;
    sampleFolder(d);
    ASSERT_EQ(runUnderFaults(d.path, {"talvorin-cli", "index"}, 0, 0).status, 0);
    expected = snapshot(d.path);
  }
  long n = 1, mixed = 0;
  for (;; ++n) {
    ASSERT_LT(n, 500) << "the kill never stopped firing";
    SCOPED_TRACE("killed at call " + std::to_string(n));
    ScratchDir d;
    sampleFolder(d);
    const auto before = snapshot(d.path);
    const Outcome r = runUnderFaults(d.path, {"talvorin-cli", "index"}, n, 0, FaultMode::Kill);
    if (r.firedAt == 0) break;
    SCOPED_TRACE(r.call);
    EXPECT_EQ(r.status, 128 + SIGKILL);
    const auto after = snapshot(d.path);
    int old = 0, fresh = 0;
    for (const char* f : kSet) {
      old += after.at(f) == before.at(f);
      fresh += after.at(f) == expected.at(f);
    }
    const bool journal = after.count("TALVORIN.JNL") != 0;
    EXPECT_TRUE(old == 3 || fresh == 3 || journal) << "a mixed set without its journal";
    if (!journal) continue;
    ++mixed;
    const Outcome cities = runUnderFaults(d.path, {"talvorin-cli", "cities", "A"}, 0, 0);
    EXPECT_EQ(cities.status, 4);
    EXPECT_NE(cities.err.find("Run 'talvorin-cli index' to finish it."), std::string::npos)
        << cities.err;
    ASSERT_EQ(runUnderFaults(d.path, {"talvorin-cli", "index"}, 0, 0).status, 0);
    const auto mended = snapshot(d.path);
    for (const char* f : kSet) EXPECT_EQ(mended.at(f), expected.at(f)) << f;
    EXPECT_EQ(mended.count("TALVORIN.JNL"), 0u);
  }
  EXPECT_GT(mixed, 0) << "no kill fell between the renames";
  std::printf(
      "[ faults   ] talvorin-cli index: killed at each of %ld calls, %ld left the journal\n", n - 1,
      mixed);
}

// talvorin-cli index with each removal of a file failing in turn: whatever it leaves
// behind (a second link to an old file, its journal) is reported, with a failing exit
// status, and the new files are in place.
TEST(FaultInjection, WhatIndexCannotRemoveIsReported) {
  std::map<std::string, std::string> expected;
  {
    ScratchDir d;
    sampleFolder(d);
    ASSERT_EQ(runUnderFaults(d.path, {"talvorin-cli", "index"}, 0, 0).status, 0);
    expected = snapshot(d.path);
  }
  long n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 100) << "the fault never stopped firing";
    SCOPED_TRACE("removal " + std::to_string(n) + " failing");
    ScratchDir d;
    sampleFolder(d);
    const Outcome r =
        runUnderFaults(d.path, {"talvorin-cli", "index"}, n, EPERM, FaultMode::Unlink);
    if (r.firedAt == 0) break;
    const auto after = snapshot(d.path);
    std::vector<std::string> left;
    for (const auto& [name, bytes] : after)
      if (!expected.count(name)) left.push_back(name);
    for (const auto& [name, bytes] : expected) EXPECT_EQ(after.at(name), bytes) << name;
    for (const std::string& name : left) {
      EXPECT_EQ(r.status, 4) << name << " was left unreported";
      EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    }
  }
  std::printf("[ faults   ] talvorin-cli index: %ld removals, each failed once\n", n - 1);
}

// The program's own writers, each run on the headless console by fault_writer: the
// configuration (Set Defaults, Mileage Calculations, the display rewrite), the driving
// times after new speeds, the route file and the sorter. Each writer saves its files in
// steps; at every failed call each step's files are either all as they were, with the
// step's failure shown, or all as a run without faults writes them, without it. A save
// whose folder could not be flushed has its files in place, says so, and what follows it
// runs.
TEST(FaultInjection, ProgramWritersKeepOrReplaceWholeFilesAndReport) {
  struct Step {
    std::vector<const char*> files;  // saved together
    const char* failed;              // what the writer shows when they were not saved
    bool fullDiskInWords = false;    // a full disk is "no space left on the disk"
  };
  struct WriterCase {
    const char* writer;
    std::vector<Step> steps;  // in order; a failed step stops the ones after it
    bool bare = false;        // a folder with only the configuration
  };
  const std::vector<WriterCase> cases = {
      {"set-defaults",
       {{{"TALVORIN.CFG"}, "Nothing has been changed."},
        {{"TALVORIN.TIM"}, "the old driving-time file is kept"}}},
      {"mileage", {{{"TALVORIN.CFG"}, "Not saved to disk"}}},
      {"display-rewrite", {{{"TALVORIN.CFG"}, "thrown: The configuration could not be saved"}}},
      {"route-file", {{{"TRIP.TLV"}, "The route was not saved ("}}},
      {"sorter", {{{"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM"}, "thrown: "}}},
      {"install",
       {{{"TALVORIN.CFG"}, "could not be saved"},
        // The copy names the file that failed (with its folder, unlike the question).
        {{"TALVORIN.DAT"}, "/TALVORIN.DAT", true},
        {{"TALVORIN.CTY"}, "/TALVORIN.CTY", true},
        {{"TALVORIN.STA"}, "/TALVORIN.STA", true},
        {{"TALVORIN.GEO"}, "/TALVORIN.GEO", true},
        {{"TALVORIN.TIM"}, "TALVORIN.TIM could not be made", true}},
       true},
  };
  auto folder = [](const ScratchDir& d, const WriterCase& c) {
    sampleFolder(d);
    if (c.bare)
      for (const char* ext : {".DAT", ".CTY", ".STA", ".TIM"})
        fs::remove(d.path / (std::string("TALVORIN") + ext));
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.writer);
    std::map<std::string, std::string> expected;
    {
      ScratchDir d;
      folder(d, c);
      const auto fresh = snapshot(d.path);
      const Outcome clean = runUnderFaults(d.path, {"fault_writer", c.writer, d.path}, 0, 0);
      ASSERT_EQ(clean.status, 0) << clean.err;
      expected = snapshot(d.path);
      ASSERT_NE(expected, fresh) << "the writer wrote nothing:\n" << clean.out;
      EXPECT_EQ(clean.out.find(kPowerCutMayUndo), std::string::npos) << clean.out;
    }
    long n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 500) << "the fault never stopped firing";
      const int err = kErrnos[n % 4];
      SCOPED_TRACE("call " + std::to_string(n) + " failing with " + std::strerror(err));
      ScratchDir d;
      folder(d, c);
      const auto before = snapshot(d.path);
      const Outcome r = runUnderFaults(d.path, {"fault_writer", c.writer, d.path}, n, err);
      const auto after = snapshot(d.path);
      ASSERT_EQ(r.status, 0) << r.err;
      if (r.firedAt == 0) {
        EXPECT_EQ(after, expected) << r.out;
        break;
      }
      SCOPED_TRACE(r.call);
      // The screens' text with the rows joined, as reports wrap at blanks.
      std::string shown = r.out;
      std::replace(shown.begin(), shown.end(), '\n', ' ');
      auto state = [&](const char* name, const std::map<std::string, std::string>& of) {
        return of.count(name) ? std::optional(of.at(name)) : std::nullopt;
      };
      bool stopped = false;  // an earlier step failed: nothing after it was saved
      for (const Step& step : c.steps) {
        int saved = 0, kept = 0;
        for (const char* f : step.files) {
          saved += state(f, after) == state(f, expected);
          kept += state(f, after) == state(f, before);
        }
        const int all = int(step.files.size());
        EXPECT_TRUE(saved == all || kept == all)
            << step.files[0] << ": some files of the step are new and some old\n"
            << r.out;
        const bool shownFailed = shown.find(step.failed) != std::string::npos;
        if (kept == all) {
          EXPECT_TRUE(stopped || shownFailed) << step.files[0] << " was not saved:\n" << r.out;
          if (!stopped && step.fullDiskInWords && (err == ENOSPC || err == EDQUOT)) {
            EXPECT_NE(shown.find("no space left on the disk"), std::string::npos) << r.out;
          }
          stopped = true;
        } else {
          EXPECT_FALSE(stopped) << step.files[0] << " was saved after a failed step";
          EXPECT_FALSE(shownFailed) << step.files[0] << " is saved, but the screen says not:\n"
                                    << r.out;
        }
      }
      // The note of a save that a power cut may undo comes only from a failed flush
      // after the renames, and then nothing is reported as not saved.
      if (shown.find(kPowerCutMayUndo) != std::string::npos) {
        EXPECT_TRUE(folderFlush(r)) << r.out;
        EXPECT_FALSE(stopped) << r.out;
      } else {
        EXPECT_TRUE(stopped || !folderFlush(r)) << "a flush failed unreported:\n" << r.out;
      }
    }
    std::printf("[ faults   ] %s: %ld write-path calls, each failed once\n", c.writer, n - 1);
  }
}

}  // namespace
}  // namespace tv
