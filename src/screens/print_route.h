// Print route from the route screen: the printout of the current route and the
// recovery prompt on rows 22 to 24 when the printer fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output/printer.h"
#include "state/app.h"

namespace tv {

// The whole printout of the current route (printoutText of its listing). Sets the rule
// characters for printer code 2, and leaves the leg cursor (and with the mileage flag,
// routeCost) at the route's final totals.
std::string printoutBytes(App& app, std::string_view date);
// Print route with the printer-error recovery on rows 22 to 24. False when nothing was
// printed (no route, or printing was cancelled).
bool printRouteTo(App& app, PrinterPort& port, std::string_view date);
// Where a printout to the port went, in words for the route screen's feedback line:
// "Printed to TALVORIN.PRN", "Sent to the printer queue NAME", "Sent to /dev/usb/lp0".
std::string printedTo(const PrinterPort& port);
// Rows 22 to 24 of the route screen after a printer message.
void redrawPrintBox(App& app);
// A printer failure the printer messages have no words for (a time-out, a refused
// device, a file that cannot be written), shown on rows 22 to 24 with its reason and
// how to go on: P tries again, Esc gives up.
void showPrintFailure(App& app, const PrinterPort& port, PrinterCondition c);
// printRouteTo on the printer named by TALVORIN_PRINTER, with today's date; where the
// printout went (printedTo), or nullopt when nothing was printed.
std::optional<std::string> printRoute(App& app);

}  // namespace tv
