// Pieces shared by the pop-up windows of the tools.
#pragma once

#include "ui/tui.h"

namespace tv {

// The dialog loop of a window with a CLOSE button: a press of it, the close box, Enter
// or the space bar closes the current window, until none is left; Escape ends the loop
// at once; a click in another window makes that one current.
void closeButtonDialog(Tui& t);

}  // namespace tv
