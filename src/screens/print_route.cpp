// Print route: the printout of the current route, and the recovery prompt when the
// printer fails.
#include "screens/print_route.h"

#include "output/route_bytes.h"
#include "routing/listing.h"
#include "textio/textio.h"
#include "ui/terminal_codec.h"

namespace tv {
namespace {

// column is where the text starts on row 22; shorter texts start further right.
struct PrinterMessage {
  int column;
  const char* text;
};

// The three conditions the route screen has its own words for.
const PrinterMessage* routeMessage(PrinterCondition c) {
  static const PrinterMessage fault{16, " Your Printer is either off or not on line "};
  static const PrinterMessage paper{23, " Your Printer is out of paper. "};
  static const PrinterMessage offLine{26, " Your Printer is off Line. "};
  static const PrinterMessage noSpooler{23, " The lp command is not installed "};
  switch (c) {
    case PrinterCondition::NoSpooler:
      return &noSpooler;
    case PrinterCondition::Fault:
      return &fault;
    case PrinterCondition::OutOfPaper:
      return &paper;
    case PrinterCondition::Unavailable:
      return &offLine;
    default:
      return nullptr;
  }
}

// Writes over rows 22 to 24, where the print box stands, so redrawPrintBox has to follow once the
// user has answered.
void showPrinterMessage(App& app, const PrinterMessage& m) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  beep(t);
  beep(t);
  setScreenColors(app, 15, 1);
  locate(s, 22, m.column);
  printText(s, m.text);
  locate(s, 23, 12);
  printText(s, "           Correct the problem and press ");
  setScreenColors(app, 10, 1);
  printText(s, "'P'        ");
  setScreenColors(app, 15, 1);
  locate(s, 24, 22);
  printText(s, " or press ESC to cancel printing ");
}

}  // namespace

void showPrintFailure(App& app, const PrinterPort& port, PrinterCondition c) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  std::string reason = port.reason;
  if (reason.empty())
    reason = c == PrinterCondition::TimeOut ? "the printer took nothing for 10 seconds"
                                            : "the reason is not known";
  beep(t);
  beep(t);
  setScreenColors(app, 15, 1);
  std::vector<std::string> lines =
      term::wrapText("The printout could not be written: " + reason + ".", kCols - 4);
  lines.resize(2);  // a reason too long for two rows is cut
  lines.push_back("Press 'P' to try again or Esc to give up");
  for (int i = 0; i < 3; ++i) {
    const std::string& line = lines[size_t(i)];
    locate(s, 22 + i, 1);
    printText(s, std::string(size_t(kCols), ' '));
    locate(s, 22 + i, 1 + (kCols - int(line.size())) / 2);
    printText(s, line);
  }
}

std::string printoutBytes(App& app, std::string_view date) {
  Settings& st = app.settings;
  if (st.printerCode == 2) {
    st.heavyRule = 205;
    st.lightRule = 196;
  }
  const ListingOptions opts{searchModeTitle(app), st.heavyRule,     st.lightRule, st.mileageFlag,
                            st.mileageRate,       st.interstateMph, st.otherMph};
  const std::vector<std::string> listing = shownListing(app, opts);
  if (st.mileageFlag == 1) app.routeCost = routeCostOf(app.legCursor.totalMiles, st.mileageRate);
  return printoutText(st.printerCode, date, listing);
}

void redrawPrintBox(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  locate(s, 22, 5);
  printText(s, char(201) + std::string(69, char(205)) + char(187));
  locate(s, 23, 5);
  printText(s, std::string(1, char(186)) + "   ");
  // Here the disk item highlights the D of DISK.
  const char* pieces[] = {"P", "RINT, ",
                          "D", "ISK OUTPUT, ",
                          "M", "ILEAGE CALC., ",
                          "Q", "UIT, ",
                          "S", "PACE BAR TO CONTINUE    "};
  // Even entries are the key letters, in the highlight colour. The ten pieces total 66 characters;
  // with the 3 blanks before them they fill the 69 cells between the bars, so reworded items must
  // keep that sum.
  for (int i = 0; i < 10; ++i) {
    setScreenColors(app, i % 2 == 0 ? 10 : 15, 1);
    printText(s, pieces[i]);
  }
  setScreenColors(app, 15, 1);
  printText(s, std::string(1, char(186)));
  locate(s, 24, 5);
  printText(s, char(200) + std::string(69, char(205)) + char(188));
}

std::string printedTo(const PrinterPort& port) {
  switch (port.kind) {
    case PrinterKind::Spooler:
      return port.target.empty() ? "Sent to the default printer queue"
                                 : "Sent to the printer queue " + port.target;
    case PrinterKind::Device:
      return "Sent to " + port.target;
    case PrinterKind::File:
    case PrinterKind::Invalid:
      break;
  }
  return "Printed to " + port.target;
}

bool printRouteTo(App& app, PrinterPort& port, std::string_view date) {
  // The route screen offers printing only for a found route.
  if (!app.route.found) return false;
  for (;;) {
    const PrinterCondition c = printerSend(port, printoutBytes(app, date));
    if (c == PrinterCondition::None) return true;
    if (const PrinterMessage* m = routeMessage(c))
      showPrinterMessage(app, *m);
    else
      showPrintFailure(app, port, c);
    for (;;) {
      const std::string k = upperCase(waitKey(app.tui));
      if (k == "P") {
        redrawPrintBox(app);
        break;  // the whole printout again
      }
      if (k == "\x1b") {
        redrawPrintBox(app);
        return false;
      }
    }
  }
}

std::optional<std::string> printRoute(App& app) {
  PrinterPort port = printerFromEnvironment();
  if (!printRouteTo(app, port, todayText())) return std::nullopt;
  return printedTo(port);
}

}  // namespace tv
