// Route printing, route files and the route viewer. The entry points the screens call
// (printRoute, saveRoute, routeViewer) are declared in tools/commands.h; these take the
// printer port and the date so that tests can supply their own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app.h"
#include "output/printer.h"

namespace tv {

// Today as mm-dd-yyyy.
std::string todayText();

// The whole printout of the current route: the control bytes for printer code 2, the
// title block, the route listing and the form feed line. Sets the rule characters for
// code 2, and leaves the leg cursor (and with the mileage flag, routeCost) at the route's
// final totals.
std::string printoutBytes(App& app, std::string_view date);
// Print route with the printer-error recovery on rows 22 to 24.
void printRouteTo(App& app, PrinterPort& port, std::string_view date);
// Rows 22 to 24 of the route screen after a printer message.
void redrawPrintBox(App& app);

// The route file's bytes: the listing lines with CR LF; recomputes routeCost with the
// mileage flag.
std::string routeFileBytes(App& app);
// The file a typed name stands for: its name part upper-cased followed by `extension`,
// in the directory the user typed before the last "/" (kept as typed, since the file
// system tells cases apart), else in base; a relative directory is taken from base.
// Empty when the name part is empty.
std::filesystem::path typedFilePath(const std::filesystem::path& base, const std::string& typed,
                                    std::string_view extension);

void routeViewerWith(App& app, PrinterPort& port);

}  // namespace tv
