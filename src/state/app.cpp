#include "state/app.h"

namespace tv {

void setScreenColors(App& a, int fgSlot, int bgSlot) {
  setColor(a.tui.screen, slotColor(a, fgSlot), slotColor(a, bgSlot), slotColor(a, 0));
}

std::string searchModeTitle(const App& a) {
  if (a.searchMode == SearchMode::Time) return "Shortest Time    ";
  return a.searchToggled ? "Shortest Mileage" : "Shortest Distance";
}

std::vector<std::string> shownListing(App& a, const ListingOptions& options) {
  if (tripShown(a))
    return tripListing(a.network, a.trip.parts, a.route.avoid, a.legCursor, options);
  return routeListing(a.network, a.route, a.legCursor, options);
}

void endProgram(App& app) {
  mouseInit(app.tui);
  setScreenColors(app, 7, 0);
  clearScreen(app.tui.screen);
  throw ProgramEnd{0};
}

}  // namespace tv
