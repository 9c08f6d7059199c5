#include "screens/rebuild_screen.h"

#include <string>

#include "config/config.h"
#include "network/network.h"

namespace tv {

namespace {

// Leaves the middle of the small box, row 22 column 40, blank for the spinner.
void drawRebuildScreen(Screen& s) {
  clearScreen(s);
  locate(s, 1, 1);
  printText(s, "Set Defaults");
  locate(s, 2, 1);
  printText(s, std::string(12, '\xCD'));
  locate(s, 4, 1);
  printText(s, "Stand by while I re-calculate driving times with your new speeds...");
  putCell(s, 21, 39, 201);
  putCell(s, 21, 40, 205);
  putCell(s, 21, 41, 187);
  putCell(s, 22, 39, 186);
  putCell(s, 22, 40, ' ');
  putCell(s, 22, 41, 186);
  putCell(s, 23, 39, 200);
  putCell(s, 23, 40, 205);
  putCell(s, 23, 41, 188);
}

}  // namespace

std::string rebuildDrivingTimes(Tui& t, const std::filesystem::path& dir, const std::string& base,
                                int& interstateMph, int& otherMph, bool& quietRebuild) {
  // The flag only ever applies to one rebuild, whichever way it ends.
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clearFlag{quietRebuild};
  const bool quiet = quietRebuild;
  if (!quiet) {
    drawRebuildScreen(t.screen);
    presentScreen(t, true);
  }
  const ConfigFile config = readConfigFile(dir / kConfigFile);
  interstateMph = config.interstateMph;
  otherMph = config.otherMph;

  RebuildObserver observer;
  observer.onSpinner = [&t](int, int ch) {
    putCell(t.screen, 22, 40, uint8_t(ch));
    presentScreen(t, false);
  };
  const std::string note = writeDrivingTimes(dir, base, interstateMph, otherMph, observer);
  if (quiet) {
    presentScreen(t, true);
    return note;
  }
  locate(t.screen, 6, 1);
  printText(t.screen,
            "Remember that in order to use these new mileages, you must re-load Talvorin PC.");
  locate(t.screen, 24, 1);
  printText(t.screen, "            << Press any key or the left mouse button to continue >>");
  waitKeyOrClick(t);
  return note;
}

}  // namespace tv
