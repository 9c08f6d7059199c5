// The Scroll Up / Scroll Down box on rows 20 to 22 of a paged route screen, also
// redrawn by the save dialogue, which writes over its top rows.
#pragma once

#include "app/app.h"

namespace tv {

void drawScrollBox(App& app);

}  // namespace tv
