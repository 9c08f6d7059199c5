// Start-up reading of TALVORIN.CFG and DEFCIT.DAT into the settings of the run, and
// the display-code rewrite.
#pragma once

#include <array>

#include "app.h"
#include "startup/config.h"

namespace tv {

// Slot -> text colour for display code 0 (Color) and 1 (Monochrome).
inline constexpr std::array<int, 16> kColorMap = {0, 1, 2,  3,  4,  5,  6,  7,
                                                  8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<int, 16> kMonochromeMap = {0, 0, 7,  7, 6,  7, 0, 7,
                                                       7, 7, 15, 7, 15, 7, 7, 1};

// The settings a configuration file gives (home city untouched). A display code of 2
// sets the Hercules layout and reads as 0; an unknown code leaves every slot 0.
void applyConfigFile(Settings& s, const ConfigFile& c);

// Clears the screen, reads TALVORIN.CFG from app.dir into app.settings and builds the
// menu bar. Throws ConfigError when the file is missing or broken, or when a speed is
// 0 or less (the message names the field).
void readConfiguration(App& app);

// Presets the home city from DEFCIT.DAT in app.dir. Never fails: a missing or broken
// file, flag 0 or another data file's name leave no home city in force.
void readHomeCity(App& app);

// Rewrites TALVORIN.CFG with display code 2 and "Hercules", every other field as it
// was. Throws ConfigError when the file cannot be read or written (the old one stays).
void rewriteDisplayCode(App& app);

}  // namespace tv
