// The Set Defaults screen: edits TALVORIN.CFG and, on request, starts the program anew.
#pragma once

#include "state/app.h"

namespace tv {

// What "Re-Start Talvorin PC" calls once the file is saved: startProgramAnew in the
// program. Should it return (a stand-in in the tests), Set Defaults returns.
using StartAnewFn = void (*)(App&);

// The menu command runs it with startProgramAnew.
void setDefaults(App& app, StartAnewFn startAnew);

}  // namespace tv
