// The title screen shown while the network loads, and its two load counters.
#pragma once

#include "network/network.h"
#include "state/app.h"

namespace tv {

// Column of a start-up position: the 40-column value, or 20 further right when the
// screen stays at 80 columns (the Hercules layout).
int startupColumn(const App& app, int col40);

// Clears the screen in the current colours and draws rows 2 to 19 of the title screen.
void drawTitleScreen(App& app);
// Rows 20 and 21: "Counting to:" and "City Number:", each number as a number image,
// each ending its line.
void drawLoadCounters(App& app, int n, int number);

// What loadNetwork calls back: after the header the 40-column switch unless the
// Hercules layout is set (FortyColumnsRefused when the console cannot), the normal colours,
// the "Shortest Distance" title and the title screen; after each city the counters,
// shown on the terminal at a throttled rate.
LoadObserver titleScreenObserver(App& app);

}  // namespace tv
