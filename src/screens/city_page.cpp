#include "screens/city_page.h"

#include <algorithm>
#include <string>

#include "routing/listing.h"
#include "routing/trip.h"

namespace tv {
namespace page {
namespace {

constexpr char kNoCities[] = "No cities to list";

bool mono(const App& app) {
  return app.settings.displayCode == 1;
}

void listColors(App& app) {
  setScreenColors(app, mono(app) ? 7 : 15, 1);
}

// The unsigned parameter lets codes above 127, such as 205, be passed as plain numbers. A negative
// count gives an empty string; converted to a size it would be enormous.
std::string repeat(unsigned char ch, int n) {
  return std::string(std::max(n, 0), char(ch));
}

void computePage(App& app) {
  SelectionState& sel = app.selection;
  const int count = app.displayList.displayCount;
  // A page outside 1..pageCount falls back to page 1. The max keeps page 1 valid when the list is
  // empty and pageCount is 0.
  if (sel.currentPage < 1 || sel.currentPage > std::max(sel.pageCount, 1)) sel.currentPage = 1;
  sel.firstOnPage = kPageRows * sel.currentPage - 21;
  // Offsets count from 0, so a full page ends at 21. With 30 entries, page 2 starts at entry 23
  // and ends at offset 7, entry 30.
  sel.lastOffset = sel.firstOnPage > count - 21 ? count - sel.firstOnPage : 21;
  if (count <= 0) sel.lastOffset = -1;  // nothing to list
}

}  // namespace

void normalColors(App& app) {
  setScreenColors(app, 15, 1);
}

bool pickingStop(const App& app) {
  const auto& picking = app.trip.picking;
  return !picking.empty() && int(picking.size()) <= kMaxTripStops && !app.selection.homeCityMode &&
         app.selection.citiesChosen > 0;
}

// The entry text of display position p, cut to the list width.
std::string entryText(const App& app, int p) {
  // Positions count from 1, and one outside the list gives an empty text. Only displayName's size
  // is tested, so displayState must be at least as long.
  const DisplayList& d = app.displayList;
  if (p < 1 || p > d.displayCount || p >= static_cast<int>(d.displayName.size())) return {};
  std::string text = d.displayOrder == 'S' ? d.displayState[p] + ", " + d.displayName[p]
                                           : d.displayName[p] + ", " + d.displayState[p];
  // drawRowPlain subtracts this length from kListWidth in unsigned arithmetic, so a longer text
  // would wrap its padding count around.
  if (text.size() > kListWidth) text.resize(kListWidth);
  return text;
}

void setUpPaging(App& app) {
  SelectionState& sel = app.selection;
  // Rounds up: 22 entries give one page, 23 give two and none give zero.
  sel.pageCount = (app.displayList.displayCount + 21) / kPageRows;
  sel.currentPage = 1;
  setWidth(app.tui.screen, 80);
  normalColors(app);
  clearScreen(app.tui.screen);
  sel.pageSetUp = true;
}

bool listEmpty(const App& app) {
  return app.selection.lastOffset < 0;
}

// Pads the entry to the full list width, which also wipes the highlight or a longer entry left on
// that row. Offset 0 is screen row 4 and offset 21 is row 25.
void drawRowPlain(App& app, int offset) {
  if (listEmpty(app)) return;
  std::string text = entryText(app, app.selection.firstOnPage + offset);
  listColors(app);
  printAt(app.tui.screen, offset + kFirstListRow, 1,
          text + std::string(kListWidth - text.size(), ' '));
}

// Swaps the list's two colours for the entry text alone, without padding. Moving the cursor takes
// a drawRowPlain on the old row first. The menu bar, pointer and title are shown even when the
// list is empty.
void highlightRow(App& app) {
  Tui& t = app.tui;
  SelectionState& sel = app.selection;
  if (!listEmpty(app)) {
    setScreenColors(app, 1, mono(app) ? 7 : 15);
    printAt(t.screen, sel.cursorRow + kFirstListRow, 1,
            entryText(app, sel.firstOnPage + sel.cursorRow));
  }
  listColors(app);
  menuShow(t);
  mouseShow(t);
  locate(t.screen, 1, 60);
  printLine(t.screen, searchModeTitle(app));
}

namespace {

void drawFrames(App& app) {
  Screen& s = app.tui.screen;
  auto shadow = [&](int row, int col, int n) {
    setScreenColors(app, 0, 1);
    printAt(s, row, col, repeat(178, n));
  };
  // Title box.
  setScreenColors(app, 4, 15);
  printAt(s, 5, 43, "\xC9" + repeat(205, 20) + "\xBB");
  printAt(s, 6, 43, "\xBA" + repeat(' ', 20) + "\xBA");
  shadow(6, 65, 2);
  setScreenColors(app, 4, 15);
  printAt(s, 7, 43, "\xC8" + repeat(205, 20) + "\xBC");
  shadow(7, 65, 2);
  shadow(8, 45, 22);

  // Re-Run button.
  const tk::Rect& rr = kReRunButton;
  // Both side bars lie on the rectangle's edges, so columns 58 to 67 leave 8 cells between them.
  // The label with its blanks fills exactly those 8, so a change of width needs a change of label.
  const int inner = rr.right - rr.left - 1;
  setScreenColors(app, 0, 15);
  printAt(s, rr.top, rr.left, "\xC9" + repeat(205, inner) + "\xBB");
  printAt(s, rr.top + 1, rr.left, "\xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "R");
  setScreenColors(app, 0, 15);
  printText(s, "e-Run \xBA");
  shadow(rr.top + 1, rr.right + 1, 2);
  setScreenColors(app, 0, 15);
  printAt(s, rr.bottom, rr.left, "\xC8" + repeat(205, inner) + "\xBC");
  shadow(rr.bottom, rr.right + 1, 2);
  shadow(rr.bottom + 1, rr.left + 2, inner + 2);

  // Page buttons: one box, the next-page half from its left bar, the previous-page half
  // to its right bar, with the join between them.
  const tk::Rect& np = kNextPageButton;
  const tk::Rect& pp = kPreviousPageButton;
  // Unlike the Re-Run button, each half has one bar on its rectangle, hence no minus one: 11 cells
  // at columns 50 to 60 and 15 at 62 to 76. The join falls on column 61, which belongs to neither
  // rectangle.
  const int nextWidth = np.right - np.left, previousWidth = pp.right - pp.left;
  setScreenColors(app, 0, 15);
  printAt(s, np.top, np.left,
          "\xC9" + repeat(205, nextWidth) + "\xCB" + repeat(205, previousWidth) + "\xBB");
  printAt(s, np.top + 1, np.left, "\xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "N");
  setScreenColors(app, 0, 15);
  printText(s, "EXT PAGE \xBA ");
  setScreenColors(app, 4, 15);
  printText(s, "P");
  setScreenColors(app, 0, 15);
  printText(s, "REVIOUS PAGE \xBA");
  shadow(np.top + 1, pp.right + 1, 2);
  setScreenColors(app, 0, 15);
  printAt(s, np.bottom, np.left,
          "\xC8" + repeat(205, nextWidth) + "\xCA" + repeat(205, previousWidth) + "\xBC");
  shadow(np.bottom, pp.right + 1, 2);
  shadow(np.bottom + 1, np.left + 2, pp.right - np.left + 1);
  normalColors(app);
}

// Writes inside the title box, so drawFrames must have run. The box holds 20 cells, which "Select
// Starting city" fills completely.
void drawTitle(App& app, const char* word, const char* ending) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 4, 15);
  printAt(s, 6, 44, "Select ");
  setScreenColors(app, 0, 15);
  printText(s, word);
  setScreenColors(app, 4, 15);
  printText(s, ending);
  normalColors(app);
}

void drawStartingCityBox(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  mouseHide(t);
  const bool m = mono(app);
  auto frame = [&] {
    if (m)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, 6, 8);
  };
  auto shade = [&] {
    if (m)
      setScreenColors(app, 4, 15);
    else
      setScreenColors(app, 0, 1);
  };
  frame();
  printAt(s, 9, 35, "\xC9" + repeat(205, 41) + "\xBB");
  for (int row = 10; row <= 12; ++row) {
    frame();
    printAt(s, row, 35, "\xBA" + repeat(' ', 41) + "\xBA");
    shade();
    printText(s, repeat(178, 2));
  }
  frame();
  printAt(s, 13, 35, "\xC8" + repeat(205, 41) + "\xBC");
  shade();
  printText(s, repeat(178, 2));
  printAt(s, 14, 37, repeat(178, 43));
  normalColors(app);

  const std::vector<int16_t>& trip = app.trip.picking;
  if (!trip.empty()) {
    // A trip's own cities: the route of the last search stays as it is.
    frame();
    printAt(s, 10, 36, "Starting City is " + routeCityText(app.network, trip.front()));
    if (trip.size() > 1)
      printAt(s, 11, 36,
              "Stop " + std::to_string(trip.size() - 1) + " is " +
                  routeCityText(app.network, trip.back()));
    if (pickingStop(app)) {
      const tk::Rect& f2 = kEndTripHere;
      setScreenColors(app, m ? 4 : 14, m ? 15 : 8);
      printAt(s, f2.top, f2.left, "F2");
      frame();
      printText(s, " End the trip here");
    }
    normalColors(app);
    mouseShow(t);
    return;
  }
  // A Time search may have left start and end exchanged; put the home city back first.
  // When the home city was set or changed after that search, neither of the two is the
  // home city, and the exchange alone would start the route from a city not asked for.
  RouteState& route = app.route;
  const Settings& set = app.settings;
  if (set.homeCityInForce && route.start != set.homeCity) {
    std::swap(route.start, route.end);
    if (route.start != set.homeCity) route.start = set.homeCity;
  }
  frame();
  locate(s, 10, 36);
  printLine(s, "Starting City is " + routeCityText(app.network, route.start));
  normalColors(app);
  mouseShow(t);
}

}  // namespace
}  // namespace page

using namespace page;

void drawCityPage(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  SelectionState& sel = app.selection;
  clearScreen(s);
  menuOn(t);
  normalColors(app);
  drawFrames(app);

  if (sel.homeCityMode) {
    normalColors(app);
    printAt(s, 2, 1, "Select the default starting city (0 for none)");
    drawTitle(app, "Default", " city");
  } else if (sel.citiesChosen == 0) {
    drawTitle(app, "Starting", " city");
  } else if (pickingStop(app)) {
    drawTitle(app, "Stop", (" " + std::to_string(app.trip.picking.size())).c_str());
    drawStartingCityBox(app);
  } else {
    drawTitle(app, "Ending", " city  ");
    drawStartingCityBox(app);
  }

  sel.cursorRow = 0;
  computePage(app);
  if (listEmpty(app)) {
    listColors(app);
    printAt(s, kFirstListRow, 1, kNoCities);
  }
  for (int o = 0; o <= sel.lastOffset; ++o) drawRowPlain(app, o);
  highlightRow(app);
}

void enterHomeCityMode(App& app) {
  normalColors(app);
  mouseHide(app.tui);
  app.selection.homeCityMode = true;
  drawCityPage(app);
}

}  // namespace tv
