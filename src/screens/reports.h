// The full-screen reports of start-up failures. Each shows its text, waits for a key
// and then repairs and returns, or ends the run by throwing ProgramEnd (non-zero).
#pragma once

#include <string>

#include "state/app.h"

namespace tv {

// Thrown by the title screen's header step when the console cannot switch to 40
// columns; the load phase answers it with the display rewrite.
struct FortyColumnsRefused {};

// The configuration phase failed. A file that reads whole but holds a speed of 0 or
// less gets a message naming the field, then the end after a key; anything else is
// the "configuration missing" report: Enter calls handOver (the program's hand-over to
// INSTALL, which does not return), Esc ends at once.
using HandOverFn = void (*)(App&);
[[noreturn]] void reportConfigurationFailure(App& app, HandOverFn handOver);

// "The data file TALVORIN.DAT was not found." (whatever the data file name), a key, the end.
[[noreturn]] void reportDataFileNotFound(App& app);

// "THE SORTED DATA FILE(s) WERE NOT FOUND" and a key; the caller then builds the files
// and restarts.
void reportSortedFilesMissing(App& app);

// The console cannot show 40 columns: the report, a 2-second pause, the configuration
// rewritten for Hercules, then a key. Returns for the configuration re-entry. A failing
// rewrite ends the run with a plain message (StartupFailure).
void reportDisplayRewrite(App& app);

// A broken network or driving-time file at city number lastCity; a key, the end.
[[noreturn]] void reportDataError(App& app, int lastCity);

// The sorted files are in error. The start-up handler switches to 80 columns first,
// the index builder's does not.
[[noreturn]] void reportSortedDataError(App& app, bool switchTo80Columns);

// sortCityIndexes under the index builder's handler: any failure inside it is the
// sorted data error (without the 80-column switch).
void runIndexBuilder(App& app);

}  // namespace tv
