#include "screens/sort_screen.h"

#include <string>

#include "cities/index.h"
#include "textio/textio.h"
#include "ui/terminal_codec.h"

namespace tv {

void sortCityIndexes(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  setWidth(s, 80);
  setScreenColors(app, 15, 1);
  clearScreen(s);
  locate(s, 1, 15);
  printLine(s, "CITY-SORTER");
  locate(s, 3, 1);
  printLine(s, "LOADING CITIES...");
  const unsigned char frame[3][3] = {{201, 205, 187}, {186, 32, 186}, {200, 205, 188}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) putCell(s, 21 + r, 39 + c, frame[r][c]);
  presentScreen(t);

  auto at = [&](int row, const char* text) {
    locate(s, row, 1);
    printLine(s, text);
    presentScreen(t);
  };
  SortObserver obs;
  int savedRow = 0;
  obs.onStep = [&](SortStep step) {
    switch (step) {
      case SortStep::SortingByCity:
        at(5, "SORTING BY CITY...");
        break;
      case SortStep::SortingByState:
        at(7, "SORTING BY STATE...");
        break;
      case SortStep::SavingCity:
      case SortStep::SavingState:
        savedRow = 10;
        at(savedRow, "Saving the file to disk ...");
        break;
      case SortStep::Saved:
        at(savedRow, std::string(35, ' ').c_str());
        break;
      case SortStep::CreatingTimes:
        at(12, "Stand-by while I create the time datafile");
        break;
    }
  };
  obs.onPass = [&](int ch) {
    putCell(s, 22, 40, static_cast<uint8_t>(ch));
    presentScreen(t, false);
  };
  obs.onTimeSpinner = [&](int, int ch) {
    putCell(s, 22, 40, static_cast<uint8_t>(ch));
    presentScreen(t, false);
  };
  const std::string note = writeCityIndexes(app.dir, app.settings.dataFileName, obs);
  presentScreen(t);
  if (note.empty()) return;
  // The files are in place; what went wrong after (a folder that could not be flushed,
  // a second link that could not be removed) the user is told.
  int row = 14;
  for (const std::string& line : term::wrapText("Saved: " + note + ".", kCols - 1))
    if (row < 20) at(row++, line.c_str());
  at(row + 1, "Press any key to continue...");
  waitKeyOrClick(t);
}

}  // namespace tv
