// Runs one of the program's interactive writers on the headless console in a folder,
// for the fault-injection test: fault_writer WRITER FOLDER. Prints every screen that
// waited for input, the screen it ends on (and the message of anything thrown) to
// standard output, so that every report the writer showed can be read.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "app/configuration.h"
#include "install/installer.h"
#include "screens/mileage.h"
#include "screens/output_fixture.h"
#include "screens/save_dialog.h"
#include "screens/set_defaults.h"
#include "screens/sort_screen.h"

namespace tv {
namespace {

// The headless console that keeps each screen a blocking wait found.
struct LoggingConsole : HeadlessConsole {
  const testing::RouteFixture* f = nullptr;
  std::string shown;
  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    if (!timeout || *timeout > Clock::duration::zero()) {
      std::string text;
      for (int r = 1; r <= kRows; ++r) text += f->row(r) + "\n";
      if (!shown.ends_with(text)) shown += text + "--\n";
    }
    HeadlessConsole::pollInput(q, timeout);
  }
};

[[noreturn]] void noRestart(App&) {
  throw ProgramEnd{0};
}

void run(const std::string& writer, testing::RouteFixture& f, HeadlessConsole& c) {
  App& app = f.app;
  if (writer == "set-defaults") {
    // New speeds: the configuration is saved, then the driving times are rebuilt.
    for (const char* k : {"4", "65"}) typeText(c, k);
    pressKey(c, "Enter");
    typeText(c, "50");
    pressKey(c, "Enter");
    typeText(c, "5");
    // Past a report of each file (then the screen waits on what it shows).
    // A pause before each key, so that the report's own wait takes it.
    for (int i = 0; i < 3; ++i) {
      pauseFor(c, std::chrono::milliseconds(1));
      pressKey(c, "Enter");
    }
    setDefaults(app, noRestart);
  } else if (writer == "mileage") {
    typeText(c, "2.5");
    pressKey(c, "Enter");
    typeText(c, "Y");
    mileageCalculations(app);
  } else if (writer == "display-rewrite") {
    const std::string note = rewriteDisplayCode(app);
    if (!note.empty()) std::printf("note: %s\n", note.c_str());
  } else if (writer == "route-file") {
    testing::searchChain(f, {30, 40});
    typeText(c, "trip");
    pressKey(c, "Enter");
    saveRoute(app);
  } else if (writer == "sorter") {
    sortCityIndexes(app);
  } else if (writer == "install") {
    // Other speeds than the sample's, and the sample network copied.
    for (const char* k : {"", "", "", "", "65", "50", ""}) {
      typeText(c, k);
      pressKey(c, "Enter");
    }
    InstallPlaces places;
    places.workDir = app.dir;
    places.sampleDir = std::filesystem::path(TALVORIN_SOURCE_DIR) / "data";
    runInstaller(app.tui, places);
  }
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  tv::testing::RouteFixture f;
  tv::LoggingConsole logged;
  logged.f = &f;
  f.app.tui.console = &logged;
  f.app.dir = argv[2];
  f.app.settings.dataFileName = "TALVORIN";
  std::string thrown;
  try {
    tv::testing::runUntilIdle([&] { tv::run(argv[1], f, logged); });
  } catch (const tv::ProgramEnd&) {
  } catch (const std::exception& e) {
    thrown = e.what();
  }
  std::fputs(logged.shown.c_str(), stdout);
  for (int r = 1; r <= tv::kRows; ++r) std::printf("%s\n", f.row(r).c_str());
  if (!thrown.empty()) std::printf("thrown: %s\n", thrown.c_str());
  return 0;
}
