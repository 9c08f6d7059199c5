// Start-up reading of TALVORIN.CFG and DEFCIT.DAT into the settings of the run, and
// the display-code rewrite.
#pragma once

#include "config/config.h"
#include "state/app.h"

namespace tv {

// Clears the screen, reads TALVORIN.CFG from app.dir into app.settings and builds the
// menu bar. Throws ConfigError when the file is missing or broken, or when a speed is
// 0 or less (the message names the field).
void readConfiguration(App& app);

// Presets the home city from DEFCIT.DAT in app.dir. Never fails: a missing or broken
// file, flag 0 or another data file's name leave no home city in force.
void readHomeCity(App& app);

// Rewrites TALVORIN.CFG with display code 2 and "Hercules", every other field as it
// was. Throws ConfigError when the file cannot be read or written (the old one stays).
// Returns "" or the note of a file saved whose folder could not be flushed.
std::string rewriteDisplayCode(App& app);

}  // namespace tv
