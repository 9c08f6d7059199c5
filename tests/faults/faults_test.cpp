// Every writer, with each system call on its write path failing in turn: the old files
// stay byte for byte, no temporary file is left, and the failure is reported. The calls
// fail through the preloaded fault library (fault_shim.cpp).
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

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
  std::string err;
  long firedAt = 0;  // the call that failed, 0 when the fault was not reached
  std::string call;
};

// Runs the companion in dir with the Nth write-path call failing with err.
Outcome runCompanion(const fs::path& dir, const std::string& command, long n, int err) {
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
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  const std::string bin = std::string(TALVORIN_BINARY_DIR) + "/talvorin-cli";
  std::vector<std::string> args = {bin, command};
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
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
  std::ifstream in(log);
  in >> r.firedAt >> r.call;
  return r;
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
      {"index", {"TALVORIN.CTY", "TALVORIN.STA", "TALVORIN.TIM"}},
  };
  for (const CompanionCase& c : cases) {
    SCOPED_TRACE(c.command);
    // What a run without faults writes.
    std::map<std::string, std::string> expected;
    {
      ScratchDir d;
      sampleFolder(d);
      const Outcome clean = runCompanion(d.path, c.command, 0, 0);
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
      const Outcome r = runCompanion(d.path, c.command, n, err);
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
      if (r.err.find("could not be flushed") != std::string::npos) {
        // The folder could not be flushed after the renames: the new files are in place.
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

}  // namespace
}  // namespace tv
