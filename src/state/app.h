// The one record that holds the program's state for a run, passed by reference.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cities/cities.h"
#include "config/config.h"
#include "network/network.h"
#include "routing/legs.h"
#include "routing/listing.h"
#include "routing/search.h"
#include "ui/tui.h"

namespace tv {

// Route result screen state.
struct RouteScreenState {
  int scrollOffset = 0;
  bool multiPage = false;  // more legs than one page: scrolled, with the scroll box
  int rowsShown = 0;
  bool clickHeld = false;  // a left press has passed its click delay and still acts
  // While the feedback line after a printout or a save is on row 25: when the speeds
  // line comes back (or the next key, whichever is first).
  std::optional<Clock::time_point> feedbackUntil;
};

// A trip with stops: the cities chosen, and the parts its search found.
struct TripState {
  std::vector<int16_t> cities;  // start, stops, end; empty while the last route is a plain one
  TripParts parts;              // each part's cities, from the last search of the trip
  int failedPart = -1;          // the first part the search found no route for, else -1
  // While a trip's stops are picked: the cities chosen so far, the starting city first.
  std::vector<int16_t> picking;
};

struct StartupState {
  std::string commandTail;  // trimmed, capitals, up to the first carriage return
  std::array<std::string, 3> envLetters;
  std::vector<std::string> argv;  // as the program was started, for a fresh start
};

struct App;

// What the selection loop does after a menu command returns.
enum class CommandResult {
  Continue,  // go on with the loop, no redraw
  Redraw,    // redraw the selection page (drawCityPage) and go on
  ReRun,     // leave the selection screen for the search with the current start and end
  NewRoute,  // leave the selection screen and start the route flow again
  NewTrip,   // leave the selection screen and pick the cities of a trip with stops
};
// Runs the menu command picked from the bar (menu and item numbered from 1); lastKey is
// the key last read by the screen, for the help window.
using MenuCommandFn = CommandResult (*)(App&, int menu, int item, const std::string& lastKey);

struct App {
  Tui tui;
  std::filesystem::path dir = ".";  // where the data and configuration files are
  StartupState startup;
  Settings settings;
  RoadNetwork network;
  RouteState route;
  TripState trip;
  SearchMode searchMode = SearchMode::Mileage;
  // Set by the first toggle of the search mode: from then on the distance search is
  // titled "Shortest Mileage" instead of "Shortest Distance".
  bool searchToggled = false;
  LegCursor legCursor;
  LegList legList;
  Money routeCost = 0;
  DisplayList displayList;
  SelectionState selection;
  RouteScreenState routeScreen;
  // What replaces the running program: starting it anew and running INSTALL. Unset,
  // the program file is executed; tests that must stay in their process set their own.
  void (*startAnew)(App&) = nullptr;
  void (*runInstaller)(App&) = nullptr;
  // The menu command table's runner, set with the menu bar (buildMenuBar) so that the
  // screens can run a command without calling up into the program's command table.
  MenuCommandFn menuCommand = nullptr;
};

// Where the main flow goes next; each screen's loop returns one.
enum class Next { NewRoute, NewTrip, Search, ShowRoute, Quit, Restart };

// Unwinds to main to end the run (the quit question, the end of a report) so that the
// terminal is restored on the way out.
struct ProgramEnd {
  int exitCode = 0;
};
// Unwinds to main to run the start-up sequence again in the same process.
struct RestartRequest {};
// A start-up failure that ends the run with a plain message on standard error once the
// terminal is restored.
struct StartupFailure : std::runtime_error {
  int exitCode = 1;
  explicit StartupFailure(const std::string& why, int code = 1)
      : std::runtime_error(why), exitCode(code) {}
};

// The text colour that a screen colour slot stands for (the colour map of display code).
inline int slotColor(const App& a, int slot) {
  return a.settings.colorMap[slot & 15];
}
// The search mode's title: "Shortest Distance" until the mode is first toggled, then
// "Shortest Mileage"; "Shortest Time    " (as wide as "Shortest Distance") for Time.
std::string searchModeTitle(const App& a);
// Whether the last route is a trip with stops.
inline bool tripShown(const App& a) {
  return a.trip.cities.size() > 2;
}
// The listing of the route or trip last searched (routeListing or tripListing).
std::vector<std::string> shownListing(App& a, const ListingOptions& options);
// Sets screen colours (slots of the colour map) fg on bg with border slot 0.
void setScreenColors(App& a, int fgSlot, int bgSlot);
// Resets the mouse, sets colour 7 on 0, clears the screen and ends the run (throws
// ProgramEnd so that main restores the terminal).
[[noreturn]] void endProgram(App& app);

}  // namespace tv
