// The quit question, asked from the menu and the route screen.
#pragma once

#include "state/app.h"

namespace tv {

// Returns only when the user does not quit; a YES ends the run (endProgram).
void quitQuestion(App& app);

}  // namespace tv
