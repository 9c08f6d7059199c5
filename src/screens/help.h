// The help windows of the selection and route screens, and the dialog loop of a
// window with a CLOSE button that other pop-ups share.
#pragma once

#include <string>

#include "state/app.h"
#include "ui/tui.h"

namespace tv {

// The dialog loop of a window with a CLOSE button: a press of it, the close box, Enter
// or the space bar closes the current window, until none is left; Escape ends the loop
// at once; a click in another window makes that one current.
void closeButtonDialog(Tui& t);

// The selection screen's key list (menu Help, "Shortcut Keys", or the right button).
void selectionHelp(App& app, const std::string& key);
// The route screen's key list.
void routeHelp(App& app);

}  // namespace tv
