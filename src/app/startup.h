// The start-up sequence and the main flow driver.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/app.h"

namespace tv {

// The whole program: switch help, start-up, the route set-up loop, restarts. Returns
// the exit code; the terminal is restored on every way out.
int runProgram(int argc, char** argv);

// How a run of starts ended: the exit code, and the message to print after the
// terminal is given back (empty for none).
struct RunOutcome {
  int exitCode = 0;
  std::string message;
};

// What every start reads afresh: the program's arguments (argv[0] first), the value of
// TALVORIN (nullopt when unset) and the working directory of the files.
struct StartInputs {
  std::vector<std::string> argv;
  std::function<std::optional<std::string>()> readEnvironment;
  std::filesystem::path dir = ".";
};

// Carried across restarts of one run (not program state): whether the index files were
// already rebuilt because they were missing, so a rebuild that cannot make them does
// not restart for ever.
struct RunMemory {
  bool indexRebuilt = false;
};

// Steps 1 to 3 on a fresh App: the command tail, the environment letters, argv.
void prepareStart(App& app, const StartInputs& in);

// Steps 4 to 13 on a prepared App whose tui.console is set.
void startupSequence(App& app, RunMemory& memory);

// Runs starts on one console until the run ends: each start gets a fresh App, and a
// RestartRequest begins again from step 1. ProgramEnd gives its exit code; start-up
// failures and other std::exceptions give a non-zero code and a message. Does not
// shut the console down.
using SequenceFn = std::function<void(App&, RunMemory&)>;
RunOutcome runStarts(Console& console, const StartInputs& in,
                     const SequenceFn& sequence = startupSequence);

// Prints "Loading Talvorin PC ..." at row 1, column 1, gives the terminal back and
// re-executes the running program file with the same arguments. When that fails: a
// message on standard error and ProgramEnd with a non-zero code.
[[noreturn]] void startProgramAnew(App& app);

// Gives the terminal back and runs the program INSTALL found beside the running
// program file, else in ../libexec/talvorin/ from it, else in app.dir, in place of this
// one, telling it this program and its arguments so that it can start it again. When
// there is none or it cannot be started: a message on standard error and ProgramEnd
// with a non-zero code.
[[noreturn]] void handOverToInstaller(App& app);
// Where handOverToInstaller finds INSTALL for a program file and a working directory.
std::optional<std::filesystem::path> findInstaller(const std::filesystem::path& programFile,
                                                   const std::filesystem::path& dir);

}  // namespace tv
