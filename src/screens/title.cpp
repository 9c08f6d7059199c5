#include "screens/title.h"

#include <memory>

#include "screens/reports.h"
#include "textio/textio.h"

namespace tv {

int startupColumn(const App& app, int col40) {
  return app.tui.screen.width == 40 ? col40 : col40 + 20;
}

namespace {

// A line at a start-up position (see startupColumn).
void printLineAt(App& app, int row, int col40, std::string_view text) {
  locate(app.tui.screen, row, startupColumn(app, col40));
  printLine(app.tui.screen, text);
}

}  // namespace

void drawTitleScreen(App& app) {
  clearScreen(app.tui.screen);
  const bool color = app.settings.displayCode == 0;
  setScreenColors(app, 12, 1);
  printLineAt(app, 2, 15, "TALVORIN PC");
  if (color) setScreenColors(app, 15, 1);
  printLineAt(app, 4, 15, "RELEASE 3.1e");
  printLineAt(app, 5, 13, "December 22, 1992");
  if (color) setScreenColors(app, 15, 1);
  printLineAt(app, 19, 11, "Reading in Distances");
}

void drawLoadCounters(App& app, int n, int number) {
  printLineAt(app, 20, 13, "Counting to:" + numberImage(static_cast<long long>(n)));
  printLineAt(app, 21, 13, "City Number:" + numberImage(static_cast<long long>(number)));
}

LoadObserver titleScreenObserver(App& app) {
  LoadObserver o;
  o.onHeader = [&app](int, int) {
    Tui& t = app.tui;
    if (!app.settings.hercules) {
      // Start-up answers this with the display rewrite to the Hercules layout.
      if (t.console != nullptr && !t.console->supports40Columns()) throw FortyColumnsRefused{};
      setWidth(t.screen, 40);
    }
    setScreenColors(app, 15, 1);
    app.searchMode = SearchMode::Mileage;  // titled "Shortest Distance"
    app.searchToggled = false;
    drawTitleScreen(app);
    presentScreen(t, true);
  };
  // The counters are formatted only for a screen that is shown: the first city, every
  // 64th when a present is due (the clock is read no more often), and the last one.
  auto calls = std::make_shared<unsigned>(0);
  o.onCity = [&app, calls](int n, int number) {
    const unsigned call = ++*calls;
    if (call == 1 || number == n || (call % 64 == 0 && presentDue(app.tui))) {
      drawLoadCounters(app, n, number);
      presentScreen(app.tui, false);
    }
  };
  return o;
}

}  // namespace tv
