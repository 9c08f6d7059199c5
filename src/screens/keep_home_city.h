// After the home city is set or cleared for this run: the question whether later runs
// keep it, answered on row 2 of the selection page, and the home city file it writes.
#pragma once

#include "state/app.h"

namespace tv {

// "Keep <Name, ST> as the home city for later runs (Y/N)?" for the home city now in
// force; Y writes DEFCIT.DAT with it.
void offerToKeepHomeCity(App& app);
// After the home city was cleared: when DEFCIT.DAT holds a home city for this network,
// "Remove <Name, ST> as the home city for later runs (Y/N)?"; Y writes it with none.
void offerToForgetHomeCity(App& app);

}  // namespace tv
