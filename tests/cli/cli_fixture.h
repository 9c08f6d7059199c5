// The built talvorin-cli run in a scratch directory: its exit status, standard output
// and standard error, with chosen standard input.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"

extern char** environ;

namespace tv::testing {

namespace fs = std::filesystem;

struct CliResult {
  int exit = -1;
  std::string out, err;
};

inline std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

inline std::string lf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

inline std::string repeated(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
// The route screen's rules as route text shows them: 72 of U+2550 and of U+2500.
inline const std::string kHeavyText = repeated("\u2550", 72);
inline const std::string kLightText = repeated("\u2500", 72);

// Springfield - Decatur - Effingham - Vandalia in Illinois (I-72, US-51, TURNPIKE)
// and a direct I-55; I-70 on to Trenton, NJ (a reduced-speed state, so the leg's time
// depends on its direction), SR-30 to Camden, TP-1 and RR-5 to Montreal, QC (written
// with CP437's e acute), and a road of no class (4000) from Decatur to Montreal. Ghost
// is deleted; Hilo and Kona are a group of their own; Terre Haute hangs off Effingham.
const std::string kTrips = crlf({
    "11,3",
    "1,Springfield,IL,2",
    "2,72,39,4,55,120",
    "2,Decatur,IL,3",
    "1,72,39,3,-51,70,7,4000,400",
    "3,Effingham,IL,3",
    "2,-51,70,4,0,8,11,70,50",
    "4,Vandalia,IL,3",
    "3,0,8,1,55,120,5,70,100",
    "5,Trenton,NJ,3",
    "4,70,100,6,1030,10,7,3005,20",
    "6,Camden,NJ,2",
    "5,1030,10,7,2001,300",
    "7,Montr\x82"
    "al,QC,3",
    "6,2001,300,5,3005,20,2,4000,400",
    "8,Ghost,IL,0",
    "9,Hilo,HI,1",
    "10,11,40",
    "10,Kona,HI,1",
    "9,11,40",
    "11,Terre Haute,IN,1",
    "3,70,50",
});

struct CliFixture : ::testing::Test {
  fs::path root, dir;

  // A scratch directory holding the network file dat, its driving times and a
  // configuration with the given printer and mileage settings.
  void prepare(const std::string& dat) {
    // A fresh directory per run: test runs of other checkouts may be going on at once.
    std::string templ = (fs::temp_directory_path() / "tv-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root = templ;
    dir = root / "work";
    fs::create_directories(dir);
    writeConfig(0, 0, 0);
    writeFile(dir / "TALVORIN.DAT", dat);
    ASSERT_EQ(run({"times"}).exit, 0);
  }
  void TearDown() override {
    if (!root.empty()) fs::remove_all(root);
  }

  void writeConfig(int printerCode, int mileageFlag, float rate) {
    ConfigFile c;
    c.printerCode = printerCode;
    c.mileageFlag = mileageFlag;
    c.mileageRate = rate;
    writeFile(dir / kConfigFile, configFileBytes(c));
  }

  // Runs the program in the scratch directory (or in cwd), input as its standard input
  // and its standard output sent to outPath when one is given.
  CliResult run(const std::vector<std::string>& args, const std::string& input = "",
                const fs::path& cwd = {}, const fs::path& outPath = {}) {
    const std::string bin = TALVORIN_BINARY_DIR "/talvorin-cli";
    std::vector<std::string> argv = {bin};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const fs::path in = root / "stdin", out = outPath.empty() ? root / "stdout" : outPath,
                   err = root / "stderr";
    writeFile(in, input);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path where = cwd.empty() ? dir : cwd;
    posix_spawn_file_actions_addchdir_np(&fa, where.c_str());
    pid_t pid = 0;
    CliResult r;
    if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, cargv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    if (outPath.empty()) r.out = readAll(out);
    r.err = readAll(err);
    return r;
  }
};

}  // namespace tv::testing
