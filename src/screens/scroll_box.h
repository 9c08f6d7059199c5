// The Scroll Up / Scroll Down box on rows 20 to 22 of a paged route screen, also
// redrawn by the save dialogue, which writes over its top rows.
#pragma once

#include "state/app.h"

namespace tv {

// The box's two mouse areas on row 21, between its bars; the route screen tests clicks
// against the same list the box is drawn from.
struct ScrollArea {
  int left, right;    // columns on row 21
  bool down;          // Scroll Down, else Scroll Up
  const char* label;  // exactly right - left + 1 characters
  int keyAt;          // index of the key letter in label
};
inline constexpr int kScrollRow = 21;
inline constexpr ScrollArea kScrollAreas[] = {
    {26, 38, false, "  Scroll Up  ", 9},
    {40, 52, true, " Scroll Down ", 8},
};

void drawScrollBox(App& app);

}  // namespace tv
