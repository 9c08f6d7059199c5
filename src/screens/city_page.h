// The page of the city selection screen: its frames, boxes and list rows, drawn for
// the starting-city, ending-city and home-city modes. The selection loop
// (screens/selection.cpp) and the Set Home City command both draw it.
#pragma once

#include <string>

#include "app/app.h"

namespace tv {

// Redraws the current page (after a menu command that covered the screen).
void drawCityPage(App& app);
// Sets home-city mode and redraws the page.
void enterHomeCityMode(App& app);

// The pieces the selection loop redraws as the cursor and the pages move.
namespace page {

inline constexpr int kListWidth = 21;
inline constexpr int kPageRows = 22;
inline constexpr int kFirstListRow = 4;

void normalColors(App& app);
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
