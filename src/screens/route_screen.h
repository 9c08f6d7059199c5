// The route result screen: heading, leg pages, output choice box, scroll box, and its
// key and mouse loop.
#pragma once

#include <chrono>

#include "state/app.h"

namespace tv {

// How long a left press waits for its release before a click acts while still held.
inline constexpr auto kClickDelay = std::chrono::milliseconds(500);
// The pace at which a held button keeps acting after the click delay, so that holding
// it never spins the loop.
inline constexpr auto kHeldRepeat = std::chrono::milliseconds(50);

// How long the feedback line after a printout or a save stays when no key comes.
inline constexpr auto kFeedbackTime = std::chrono::seconds(4);

// The line shown in place of the legs when the search found no route.
inline constexpr const char* kNoRouteText = "No road connects these two cities.";

// Where a paged list says which legs are in view ("legs 13-24 of 55") on row 25; the
// feedback line after printing or saving gives that part of the row back.
inline constexpr int kLegsInViewColumn = 58;

// Builds the leg list, draws the whole screen and runs routeKeys. Returns where the
// main flow goes next (NewRoute after the space bar).
Next showRoute(App& app);
// Draws the visible legs, the separator, the total row and, when paged, the scroll box.
void drawRoutePage(App& app);
// The key and mouse loop; returns when a command leaves the screen.
Next routeKeys(App& app);

}  // namespace tv
