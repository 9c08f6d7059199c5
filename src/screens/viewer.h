// The route viewer (File menu, "Retrieve a route"): lists the route files of a
// location, shows one a page at a time, and prints it on request.
#pragma once

#include "output/printer.h"
#include "state/app.h"

namespace tv {

// The viewer on the printer named by TALVORIN_PRINTER.
void routeViewer(App& app);
// The viewer on the given printer port (tests supply their own).
void routeViewerWith(App& app, PrinterPort& port);

}  // namespace tv
