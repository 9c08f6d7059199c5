#include "app/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/configuration.h"
#include "app/route_flow.h"
#include "app/switches.h"
#include "cities/index.h"
#include "screens/display_order.h"
#include "screens/reports.h"
#include "screens/sort_screen.h"
#include "screens/title.h"
#include "textio/textio.h"

namespace tv {

namespace {

bool canOpenForReading(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return f.is_open();
}

std::string shownPath(const App& app, const std::string& name) {
  return (app.dir / name).lexically_normal().string();
}

void chooseAndLoadDisplayList(App& app) {
  const char preset = presetDisplayLetter(app.startup.commandTail, app.startup.envLetters);
  try {
    const char letter = chooseDisplayOrder(app, preset);
    loadDisplayList(app, letter);
  } catch (const std::exception&) {
    reportSortedDataError(app, true);
  }
}

// Step 10 under the load-phase handler. False when the display code was rewritten and
// start-up goes on from the configuration again.
bool loadUnderTitleScreen(App& app, const std::string& base) {
  int lastCity = 0;
  LoadObserver observer = titleScreenObserver(app);
  observer.onCity = [&lastCity, onCity = observer.onCity](int n, int number) {
    lastCity = number;
    onCity(n, number);
  };
  try {
    loadNetwork(app.network, app.dir, base, observer);
    return true;
  } catch (const FortyColumnsRefused&) {
  } catch (const LoadError& e) {
    reportDataError(app, e.lastCity);
  } catch (const std::exception&) {
    reportDataError(app, lastCity);
  }
  reportDisplayRewrite(app);
  return false;
}

// Gives the terminal back when the run leaves runProgram by any way.
struct ConsoleGuard {
  Console* console = nullptr;
  ~ConsoleGuard() {
    if (console) console->shutdown();
  }
};

std::vector<char*> argvPointers(std::vector<std::string>& args) {
  std::vector<char*> out;
  for (std::string& a : args) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

[[noreturn]] void failHandOver(const std::string& message) {
  std::fflush(stdout);
  std::cerr << message << std::endl;
  throw ProgramEnd{1};
}

void giveTerminalBack(App& app) {
  presentScreen(app.tui, true);
  if (app.tui.console) app.tui.console->shutdown();
  std::fflush(stdout);
}

bool isRunnable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// talvorin-cli beside this program file, or "" when it is not there.
std::string companionPath() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const std::filesystem::path cli = self.parent_path() / "talvorin-cli";
  return isRunnable(cli) ? cli.string() : "";
}

// Enter on the "configuration missing" report: the stand-in a test set, if any, then
// the hand-over to INSTALL.
void installFromReport(App& app) {
  if (app.runInstaller) app.runInstaller(app);
  handOverToInstaller(app);
}

}  // namespace

void prepareStart(App& app, const StartInputs& in) {
  app.dir = in.dir;
  app.startup.argv = in.argv;
  app.startup.commandTail = commandTail(in.argv);
  std::optional<std::string> env;
  if (in.readEnvironment) env = in.readEnvironment();
  app.startup.envLetters = envSwitchLetters(env.value_or(""));
}

void startupSequence(App& app, RunMemory& memory) {
  Tui& t = app.tui;
  Screen& s = t.screen;

  // 4: the menu, mouse and window services.
  menuInit(t);
  mouseInit(t);
  windowInit(t);
  mouseHide(t);

  // 5 to 13; the display rewrite resumes at 5 with the services as they are.
  for (;;) {
    // 5: configuration and home city.
    try {
      readConfiguration(app);
    } catch (const std::exception&) {
      reportConfigurationFailure(app, installFromReport);
    }
    readHomeCity(app);
    // A monochrome display looks monochrome on a colour terminal.
    if (t.console) t.console->showInGreys(app.settings.displayCode == 1);

    // 6 and 7: the network file must be there.
    setWidth(s, 80);
    const std::string base = app.settings.dataFileName;
    if (!canOpenForReading(app.dir / (base + ".DAT"))) reportDataFileNotFound(app);

    removeStaleLeftovers(app.dir, base);
    // The journal of an index rebuild that was stopped between its renames: the set
    // may be mixed, so it is rebuilt as /I does.
    if (indexSetInterrupted(app.dir, base) && !memory.indexRebuilt) {
      runIndexBuilder(app);
      memory.indexRebuilt = true;
      throw RestartRequest{};
    }

    // 8: the index and driving-time files; missing ones are built, then start-up begins
    // again. A second miss in the same run means the builder cannot make them.
    for (const char* ext : {".CTY", ".STA", ".TIM"}) {
      if (canOpenForReading(app.dir / (base + ext))) continue;
      if (memory.indexRebuilt)
        throw StartupFailure("The file " + shownPath(app, base + ext) +
                             " is still missing after the sorted files were built.");
      reportSortedFilesMissing(app);
      runIndexBuilder(app);
      memory.indexRebuilt = true;
      throw RestartRequest{};
    }

    // 9: "/I" rebuilds the sorted files first.
    if (app.startup.commandTail == "/I") {
      runIndexBuilder(app);
      setWidth(s, 80);
      clearScreen(s);
    }

    // 10: the network, under the title screen.
    if (loadUnderTitleScreen(app, base)) break;
  }
  presentScreen(t, true);
  // A home city file written for an older copy of the network may name a city this
  // one does not have; every screen uses it as a table index.
  Settings& set = app.settings;
  if (set.homeCityInForce && (set.homeCity < 1 || set.homeCity > app.network.n)) {
    set.homeCityInForce = false;
    set.homeCity = 0;
  }

  // 11 and 12: the display order and the city list.
  chooseAndLoadDisplayList(app);

  // 13: the main loop. From here on the terminal's "too small" notice asks the quit
  // question before it ends the run.
  if (app.tui.console) app.tui.console->startupOver();
  runRouteSetupLoop(app);
}

RunOutcome runStarts(Console& console, const StartInputs& in, const SequenceFn& sequence) {
  RunMemory memory;
  for (;;) {
    // Every start discards all state of the one before.
    auto app = std::make_unique<App>();
    app->tui.console = &console;
    try {
      prepareStart(*app, in);
      sequence(*app, memory);
      return {0, ""};
    } catch (const RestartRequest&) {
      continue;
    } catch (const ProgramEnd& e) {
      return {e.exitCode, ""};
    } catch (const TerminalQuit&) {
      return {0, ""};
    } catch (const StartupFailure& e) {
      return {e.exitCode, e.what()};
    } catch (const std::exception& e) {
      return {1, std::string("Talvorin PC stopped: ") + e.what()};
    }
  }
}

int runProgram(int argc, char** argv) {
  StartInputs in;
  for (int i = 0; i < argc; ++i) in.argv.emplace_back(argv[i] ? argv[i] : "");
  if (in.argv.empty()) in.argv.emplace_back("talvorin");
  in.readEnvironment = []() -> std::optional<std::string> {
    const char* v = std::getenv("TALVORIN");
    if (!v) return std::nullopt;
    return std::string(v);
  };

  // --help, -h and --version answer on standard output, without the screen.
  switch (unixSwitch(in.argv)) {
    case UnixSwitch::Help:
      std::cout << programUsage(companionPath());
      std::cout.flush();
      return std::cout ? 0 : 1;
    case UnixSwitch::Version:
      std::cout << kProgramVersion << '\n';
      std::cout.flush();
      return std::cout ? 0 : 1;
    case UnixSwitch::None:
      break;
  }

  // 2: the switch help needs neither a terminal nor a configuration.
  if (commandTail(in.argv) == "/?") {
    for (const char* line : kSwitchHelp) std::cout << line << '\n';
    std::cout.flush();
    return std::cout ? 0 : 1;
  }

  std::unique_ptr<Console> console;
  try {
    console = makeTerminalConsole();
  } catch (const std::exception& e) {
    std::cerr << "Talvorin PC cannot start: " << e.what() << std::endl;
    return 1;
  }

  RunOutcome out;
  {
    ConsoleGuard guard{console.get()};
    try {
      out = runStarts(*console, in);
    } catch (...) {
      out = {1, "Talvorin PC stopped on an unexpected error."};
    }
  }
  if (!out.message.empty()) std::cerr << out.message << std::endl;
  return out.exitCode;
}

[[noreturn]] void startProgramAnew(App& app) {
  Screen& s = app.tui.screen;
  locate(s, 1, 1);
  printText(s, "Loading Talvorin PC ...");
  giveTerminalBack(app);
  std::vector<std::string> args = app.startup.argv;
  if (args.empty()) args.emplace_back("talvorin");
  std::vector<char*> ptrs = argvPointers(args);
  ::execv("/proc/self/exe", ptrs.data());
  failHandOver(std::string("Talvorin PC could not be started anew: ") + std::strerror(errno));
}

std::optional<std::filesystem::path> findInstaller(const std::filesystem::path& programFile,
                                                   const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> places;
  if (!programFile.empty()) {
    places.push_back(programFile.parent_path() / "INSTALL");
    places.push_back(programFile.parent_path() / ".." / "libexec" / "talvorin" / "INSTALL");
  }
  std::error_code ec;
  places.push_back(std::filesystem::absolute(dir, ec) / "INSTALL");
  for (const auto& p : places)
    if (isRunnable(p)) return p.lexically_normal();
  return std::nullopt;
}

[[noreturn]] void handOverToInstaller(App& app) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self.clear();
  const std::filesystem::path program = findInstaller(self, app.dir).value_or("");
  giveTerminalBack(app);
  if (program.empty())
    failHandOver(
        "The installer INSTALL was not found beside the program, in ../libexec/talvorin/ "
        "from it, or in the working directory.");
  // The installer starts this program again when it is done, with the same arguments.
  std::vector<std::string> args = {program.string()};
  if (!self.empty()) args.insert(args.end(), {"--program", self.string()});
  args.emplace_back("--");
  if (app.startup.argv.size() > 1)
    args.insert(args.end(), app.startup.argv.begin() + 1, app.startup.argv.end());
  std::vector<char*> ptrs = argvPointers(args);
  ::execv(program.c_str(), ptrs.data());
  failHandOver("The installer " + program.string() +
               " could not be started: " + std::strerror(errno));
}

}  // namespace tv
