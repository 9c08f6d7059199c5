// Roads to Avoid: the window that chooses the road classes routes leave out.
#pragma once

#include <filesystem>
#include <string>

#include "state/app.h"
#include "ui/toolkit_draw.h"

namespace tv {

// The window and its mouse areas: one row per class from kAvoidFirstRow, and the two
// answers on kAvoidAnswerRow.
inline constexpr tk::Rect kAvoidWindow{7, 24, 18, 56};
inline constexpr int kAvoidFirstRow = 9;
inline constexpr int kAvoidAnswerRow = 16;
inline constexpr tk::Rect kAvoidKeep{kAvoidAnswerRow, 27, kAvoidAnswerRow, 36};  // "Enter Keep"
inline constexpr tk::Rect kAvoidDrop{kAvoidAnswerRow, 44, kAvoidAnswerRow, 51};  // "Esc Drop"

// Shows the window over the screen and gives the cells back when it closes. Enter (or a
// click on "Enter Keep") puts the choice in force and into TALVORIN.CFG; Esc (or "Esc
// Drop") leaves everything as it was.
void roadsToAvoid(App& app);

}  // namespace tv
