// INSTALL: writes TALVORIN.CFG in the working directory, then starts talvorin in its
// place.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "install/installer.h"

namespace fs = std::filesystem;

// Exit status 2 means bad arguments and 1 any other stop, cancelling included; success has no
// status of its own, since execv then replaces this process.
int main(int argc, char** argv) {
  // Skips the program name; with argc 0 the range is empty instead of starting past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const tv::InstallArgs parsed = tv::parseInstallArgs(args);
  if (!parsed.error.empty()) {
    std::cerr << "INSTALL: " << parsed.error
              << "\nUsage: INSTALL [--program PATH] [-- ARGUMENTS...]" << std::endl;
    return 2;
  }
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the working directory stands in for the installer's own directory.
  const fs::path here = ec ? fs::current_path(ec) : self.parent_path();

  tv::InstallPlaces places;
  // A successful call clears ec, so an earlier failed readlink does not count as an error below.
  places.workDir = fs::current_path(ec);
  if (ec) {
    std::cerr << "INSTALL: the working directory cannot be read: " << ec.message() << std::endl;
    return 1;
  }
  places.sampleDir = tv::findSampleNetwork(here, fs::path(TALVORIN_SOURCE_DIR) / "data");

  std::unique_ptr<tv::Console> console;
  try {
    console = tv::makeTerminalConsole();
  } catch (const std::exception& e) {
    std::cerr << "INSTALL cannot start: " << e.what() << std::endl;
    return 1;
  }
  tv::InstallOutcome outcome = tv::InstallOutcome::Failed;
  {
    // t borrows the console that the unique_ptr owns; this block ends t before the shutdown below.
    tv::Tui t;
    t.console = console.get();
    try {
      outcome = tv::runInstaller(t, places);
    } catch (const tv::TerminalQuit&) {
      outcome = tv::InstallOutcome::Cancelled;  // Q on the notice of a too small terminal
    } catch (const std::exception& e) {
      // The console is shut down before the message is printed, as on the normal path.
      console->shutdown();
      std::cerr << "INSTALL stopped: " << e.what() << std::endl;
      return 1;
    }
  }
  console->shutdown();
  if (outcome == tv::InstallOutcome::Cancelled) {
    std::cerr << "INSTALL: left without writing anything." << std::endl;
    return 1;
  }
  if (outcome == tv::InstallOutcome::Failed) return 1;

  const std::optional<fs::path> program = tv::programToStart(here, parsed.startedBy);
  if (!program) {
    std::cerr << "INSTALL: " << tv::kConfigFile
              << " is written, but the program talvorin was not found beside INSTALL; "
                 "start it in this directory."
              << std::endl;
    return 1;
  }
  std::vector<std::string> programArgs = {program->string()};
  programArgs.insert(programArgs.end(), parsed.programArgs.begin(), parsed.programArgs.end());
  std::vector<char*> ptrs;
  // execv takes non-const pointers and a closing null; these point into programArgs, which must
  // not change from here on.
  for (std::string& a : programArgs) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  ::execv(program->c_str(), ptrs.data());
  // Reached only when execv fails, with errno still its own; the configuration stays written.
  std::cerr << "INSTALL: " << program->string() << " could not be started: " << std::strerror(errno)
            << std::endl;
  return 1;
}
