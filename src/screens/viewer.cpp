// The route viewer: lists the route files of a location, shows one a page at a time,
// and prints it on request.
#include "screens/viewer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "output/route_bytes.h"
#include "screens/print_route.h"
#include "textio/textio.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

constexpr int kPageLines = 20;
constexpr int kListColumnWidth = 15;  // five names to a line

// Loop outcome of one viewer step.
enum class Go { Location, End };

void locationError(Screen& s) {
  locate(s, 21, 1);
  printText(s, "The path you entered is not a valid route file location.  Please try again,");
  locate(s, 22, 1);
  printText(s, "or press 'R' <enter> to return to the city selection screen ...            ");
  locate(s, 1, 50);
  printText(s, std::string(25, ' '));
}

void fileError(Screen& s) {
  locate(s, 21, 1);
  printText(s, "The file could not be found.  Please recheck the filename and re-enter     ");
  locate(s, 22, 1);
  printText(s, "it or press 'R' <enter> to return to the city selection screen ...         ");
  locate(s, 1, 50);
  printText(s, std::string(25, ' '));
}

// The whole file, or false when it is not a readable regular file.
bool readWhole(const fs::path& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  return readFileBytes(path, bytes);
}

// The route files of dir, sorted; false when dir cannot be listed or holds none.
bool listRouteFiles(const fs::path& dir, std::vector<std::string>& names) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return false;
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (name.size() > 4 && name.ends_with(".TLV")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return !names.empty();
}

// What a click on the choice box does.
enum class Choice { Print, More, Return };

// The choice box's mouse areas on row 23, drawn from this list (labels separated by
// ", ", the first letter highlighted) and tested against it. An area covers only the
// first word of its label.
struct ChoiceArea {
  int left, right;  // columns on row 23
  Choice choice;
  const char* label;
};
constexpr int kChoiceRow = 23;
constexpr ChoiceArea kChoiceAreas[] = {
    {21, 25, Choice::Print, "PRINT"},
    {28, 31, Choice::More, "MORE"},
    {34, 39, Choice::Return, "RETURN TO Talvorin PC MAIN"},
};

void drawChoiceBox(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  locate(s, 22, 14);
  printText(s, char(201) + std::string(48, char(205)) + char(187));
  locate(s, kChoiceRow, 14);
  printText(s, std::string(1, char(186)) + std::string(6, ' '));
  for (const ChoiceArea& a : kChoiceAreas) {
    if (&a != kChoiceAreas) printText(s, ", ");
    setScreenColors(app, 10, 1);
    printText(s, std::string(1, a.label[0]));
    setScreenColors(app, 15, 1);
    printText(s, a.label + 1);
  }
  printText(s, "   " + std::string(1, char(186)));
  locate(s, 24, 14);
  printText(s, char(200) + std::string(48, char(205)) + char(188));
}

struct ViewerMessage {
  int column;
  const char* text;
  const char* key;
};

const ViewerMessage* viewerMessage(PrinterCondition c) {
  static const ViewerMessage offOrNotOnLine{16, " Your Printer is either off or not on line ",
                                            "'P'      "};
  static const ViewerMessage paper{23, " Your Printer is out of paper. ", "'P'       "};
  static const ViewerMessage offLine{26, " Your Printer is off Line. ", "'P'       "};
  static const ViewerMessage noSpooler{23, " The lp command is not installed ", "'P'       "};
  switch (c) {
    case PrinterCondition::NoSpooler:
      return &noSpooler;
    case PrinterCondition::TimeOut:
    case PrinterCondition::Fault:
      return &offOrNotOnLine;
    case PrinterCondition::OutOfPaper:
      return &paper;
    case PrinterCondition::Unavailable:
      return &offLine;
    default:
      return nullptr;
  }
}

// Copies the file to the printer, line by line with CR LF and a form feed line, with no
// control bytes; on a printer failure offers a retry of the whole file or ESC.
void printFile(App& app, PrinterPort& port, const fs::path& path) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  for (;;) {
    std::string bytes;
    PrinterCondition c = PrinterCondition::Other;  // a file gone since it was shown
    port.reason = "the route file can no longer be read";
    if (readWhole(path, bytes)) {
      std::string out;
      for (const std::string& line : routeFileLines(bytes)) out += line + "\r\n";
      out += "\x0c\r\n";
      c = printerSend(port, out);
    }
    if (c == PrinterCondition::None) return;
    if (const ViewerMessage* m = viewerMessage(c)) {
      beep(t);
      beep(t);
      setScreenColors(app, 15, 1);
      locate(s, 22, m->column);
      printText(s, m->text);
      locate(s, 23, 15);
      printText(s, "       Correct the problem and press ");
      setScreenColors(app, 10, 1);
      printText(s, m->key);
      setScreenColors(app, 15, 1);
      locate(s, 24, 22);
      printText(s, " or press ESC to cancel printing ");
    } else {
      showPrintFailure(app, port, c);
    }
    for (;;) {
      const std::string k = upperCase(waitKey(t));
      if (k == "P") {
        drawChoiceBox(app);
        break;
      }
      if (k == "\x1b") {
        drawChoiceBox(app);
        return;
      }
    }
  }
}

// Shows the file from row 1, pausing every kPageLines lines.
void showFile(App& app, const std::vector<std::string>& lines) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  int counter = 0;
  for (const std::string& line : lines) {
    ++counter;
    printLine(s, line);
    if (counter == kPageLines) {
      locate(s, 22, 5);
      printText(s, "Press any key to continue...");
      waitKey(t);
      clearScreen(s);
      counter = 0;
    }
  }
}

// The choice box and its loop; Location for MORE, End for RETURN.
Go choiceLoop(App& app, PrinterPort& port, const fs::path& path) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  drawChoiceBox(app);
  for (;;) {
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      const MouseState m = waitRelease(t);
      for (const ChoiceArea& a : kChoiceAreas) {
        if (m.row != kChoiceRow || m.col < a.left || m.col > a.right) continue;
        if (a.choice == Choice::Print) {
          printFile(app, port, path);
        } else if (a.choice == Choice::More) {
          clearScreen(s);
          return Go::Location;
        } else {
          setScreenColors(app, 15, 1);
          clearScreen(s);
          return Go::End;
        }
      }
      continue;
    }
    const std::string k = upperCase(e.key);
    if (k == "M") {
      clearScreen(s);
      return Go::Location;
    } else if (k == "P") {
      printFile(app, port, path);
    } else if (k == "R") {
      setScreenColors(app, 15, 1);
      clearScreen(s);
      mouseHide(t);
      return Go::End;
    }
  }
}

// One pass from the location question to the end of the choice loop.
Go viewOnce(App& app, PrinterPort& port) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  for (;;) {
    locate(s, 1, 1);
    // Esc on an empty reply leaves as R does (the first Esc clears what was typed).
    const std::optional<std::string> asked =
        promptLineOrEsc(t, "What drive and path do you want (ENTER = current)", true, true);
    const std::string location = asked.value_or("R");
    if (upperCase(location) == "R") {
      clearScreen(s);
      return Go::End;
    }
    std::error_code ec;
    const fs::path dir = location.empty()                   ? app.dir
                         : fs::path(location).is_absolute() ? fs::path(location)
                                                            : app.dir / location;
    std::vector<std::string> names;
    if (!listRouteFiles(dir, names)) {
      locationError(s);
      continue;
    }
    fs::path shown = fs::absolute(dir, ec).lexically_normal();
    if (!shown.has_filename() && shown.has_parent_path() && shown != shown.root_path())
      shown = shown.parent_path();
    printLine(s, ec ? dir.string() : shown.string());
    std::string row;
    for (const std::string& n : names) {
      std::string cell = n;
      if (cell.size() < size_t(kListColumnWidth)) cell.resize(size_t(kListColumnWidth), ' ');
      if (!row.empty() && row.size() + cell.size() > 75) {
        printLine(s, row);
        row.clear();
      }
      row += cell;
    }
    if (!row.empty()) printLine(s, row);
    const fs::space_info space = fs::space(dir, ec);
    printLine(s, numberString(static_cast<long long>(ec ? 0 : space.available)) + " Bytes free");

    const std::string file =
        promptLineOrEsc(t, "What file do you want to view", true, true).value_or("R");
    if (upperCase(file) == "R") {
      clearScreen(s);
      return Go::End;
    }
    // With an extension the answer is the whole file path, used without the
    // location.
    const fs::path path = file.find('.') == std::string::npos ? typedFilePath(dir, file, ".TLV")
                                                              : typedFilePath(app.dir, file, "");
    clearScreen(s);
    std::string bytes;
    if (path.empty() || !readWhole(path, bytes)) {
      fileError(s);
      continue;
    }
    showFile(app, routeFileLines(bytes));
    return choiceLoop(app, port, path);
  }
}

}  // namespace

void routeViewerWith(App& app, PrinterPort& port) {
  const WheelAsKeys wheel(app.tui);
  setScreenColors(app, 15, 1);
  clearScreen(app.tui.screen);
  while (viewOnce(app, port) == Go::Location) {
  }
  mouseHide(app.tui);
}

void routeViewer(App& app) {
  PrinterPort port = printerFromEnvironment();
  routeViewerWith(app, port);
}

}  // namespace tv
