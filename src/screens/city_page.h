// The page of the city selection screen: its frames, boxes and list rows, drawn for
// the starting-city, ending-city and home-city modes. The selection loop
// (screens/selection.cpp) and the Set Home City command both draw it.
#pragma once

#include <string>
#include <string_view>

#include "state/app.h"
#include "ui/toolkit_draw.h"

namespace tv {

// Redraws the current page (after a menu command that covered the screen).
void drawCityPage(App& app);
// Sets home-city mode and redraws the page.
void enterHomeCityMode(App& app);

// The pieces the selection loop redraws as the cursor and the pages move.
namespace page {

// The page's mouse areas; the buttons are drawn on these rectangles and clicks are
// tested against them.
inline constexpr tk::Rect kNoHomeCity{2, 35, 2, 44};  // "0 for none" of the home-city prompt
inline constexpr tk::Rect kReRunButton{15, 58, 17, 67};
// "F2 End the trip here" on a trip's stop list, and its key.
inline constexpr tk::Rect kEndTripHere{12, 36, 12, 55};
inline constexpr std::string_view kEndTripKey{"\0<", 2};
inline constexpr tk::Rect kNextPageButton{19, 49, 21, 60};
inline constexpr tk::Rect kPreviousPageButton{19, 62, 21, 77};

inline constexpr int kListWidth = 21;
inline constexpr int kPageRows = 22;
inline constexpr int kFirstListRow = 4;

void normalColors(App& app);
// Whether the list is one of a trip's stop lists, where F2 ends the trip.
bool pickingStop(const App& app);
// The entry text of display position p, cut to the list width.
std::string entryText(const App& app, int p);
// Page count, page 1, 80 columns, a cleared screen.
void setUpPaging(App& app);
bool listEmpty(const App& app);
void drawRowPlain(App& app, int offset);
// The cursor row highlighted, the menu bar, the pointer and the search-mode title.
void highlightRow(App& app);

}  // namespace page
}  // namespace tv
