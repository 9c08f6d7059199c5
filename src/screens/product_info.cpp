/*
 * Paints one fixed page of text and waits for a key or a click, then returns with the page still
 * drawn and the mouse hidden.
 */
#include "screens/product_info.h"

#include <string>

namespace tv {

void showProductInfo(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  setScreenColors(app, 15, 1);
  clearScreen(s);
  auto centre = [&](int row, const std::string& text) {
    // The half width rounds up: the 11 characters of "TALVORIN PC" start at 41 - 6 = 35 and end at
    // column 45, centred on column 40.
    locate(s, row, 41 - int(text.size() + 1) / 2);
    printText(s, text);
  };
  setScreenColors(app, 14, 1);
  centre(3, "TALVORIN PC");
  setScreenColors(app, 15, 1);
  centre(5, "Road route planner");
  const char* lines[] = {
      "Pick a starting city and an ending city from the city lists, and",
      "Talvorin PC finds the cheapest road route between them, either by",
      "distance (Shortest Mileage) or by driving time (Shortest Time).",
      "",
      "The route is shown leg by leg: the city where each leg begins, the",
      "road taken, the leg distance and time, and the running totals.",
      "From the route screen it can be printed, saved to disk and costed",
      "at a mileage rate.",
      "",
      "The menu bar on the city selection screen switches the search mode,",
      "sets a home (starting) city, re-runs the last route, changes the",
      "mileage rate and the default settings, and retrieves saved routes.",
  };
  int row = 8;
  for (const char* line : lines) {
    locate(s, row++, 8);
    printText(s, line);
  }
  setScreenColors(app, 10, 1);
  centre(23, "Press any key or click to continue");
  setScreenColors(app, 15, 1);
  mouseShow(t);
  // A click is waited out until its release, so that the button is not still down when the caller
  // goes on.
  if (waitEvent(t).kind == EventKind::Press) waitRelease(t);
  mouseHide(t);
}

}  // namespace tv
