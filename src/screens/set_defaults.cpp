#include "screens/set_defaults.h"

#include <exception>
#include <string>
#include <string_view>

#include "config/config.h"
#include "screens/rebuild_screen.h"
#include "textio/textio.h"

namespace tv {

namespace {

constexpr char kBar = '\xCD';
constexpr const char* kContinue =
    "            << Press any key or the left mouse button to continue >>";

struct PrinterType {
  int code;
  const char* name;    // as saved in the file
  const char* choice;  // the line of the list
};
constexpr PrinterType kPrinterTypes[] = {
    {1, "IBM Proprinter (or compatible)", "1)  IBM Proprinter (or Compatible)"},
    {2, "Epson dot matrix (or compatible)", "2)  Epson Dot Matrix (or Epson Compatible)"},
    {1, "Laser or Inkjet", "3)  Laser or InkJet printer"},
    {0, "Daisy Wheel", "4)  Any daisy wheel printer"},
    {0, "Other (non-specific printer type)", "5)  Other"},
};
// The printer type list and the main items: one row each, and a click on a row
// chooses it, so the rows drawn are the rows tested.
constexpr int kFirstPrinterRow = 6;
constexpr int kPrinterChoices = 5;
constexpr int kFirstMainRow = 7;
constexpr int kMainItems = 7;

// The screen's own copy of the file and what this visit changed.
struct Visit {
  ConfigFile copy;
  bool settingsChanged = false;
  bool speedsChanged = false;
};

void blanksAt(Screen& s, int row, int col, int n) {
  printAt(s, row, col, std::string(size_t(n), ' '));
}

// Every screen of Set Defaults starts cleared in the normal colours.
void beginScreen(App& app) {
  setScreenColors(app, 15, 1);
  clearScreen(app.tui.screen);
}

void heading(Screen& s) {
  printAt(s, 1, 1, "Set Defaults");
  printAt(s, 2, 1, std::string(12, kBar));
}

// A key, or the left button pressed and released; the pointer is shown while waiting.
void waitKeyOrClickShown(Tui& t) {
  mouseShow(t);
  EventWait w;
  w.keysFirst = true;
  if (waitEvent(t, w).kind != EventKind::Press) return;
  mouseHide(t);
  waitRelease(t);
}

// Prints text from the print position in lines of at most 80 columns, broken at blanks.
void printWrapped(Screen& s, std::string_view text) {
  while (text.size() > size_t(kCols)) {
    size_t cut = text.rfind(' ', size_t(kCols));
    if (cut == 0 || cut == std::string_view::npos) cut = size_t(kCols);
    printLine(s, text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  printLine(s, text);
}

// A failure of a file step, on its own screen until a key or a click.
void reportFailure(App& app, const std::string& what, const char* outcome) {
  Screen& s = app.tui.screen;
  beginScreen(app);
  heading(s);
  locate(s, 4, 1);
  printWrapped(s, what);
  newLine(s);
  printWrapped(s, outcome);
  printAt(s, 24, 1, kContinue);
  waitKeyOrClickShown(app.tui);
}

void drawMain(App& app, const Visit& v) {
  Screen& s = app.tui.screen;
  beginScreen(app);
  heading(s);
  printAt(s, 4, 1, "Please select defaults for your Talvorin PC. These defaults will be");
  printAt(s, 5, 1, "used any time you run Talvorin PC and can be changed any time you wish");
  const std::string items[kMainItems] = {
      "1 - Printer type ------- currently " + v.copy.printerName,
      "2 - Display type ------- currently " + v.copy.displayName,
      "3 - City datafile name - currently " + v.copy.dataFileName,
      "4 - Change default speed used to figure driving times",
      "5 - Go back to Talvorin PC",
      "6 - Re-Start Talvorin PC",
      "7 - Get help",
  };
  for (int i = 0; i < kMainItems; ++i) printAt(s, kFirstMainRow + i, 5, items[i]);
  printAt(s, 15, 5, "Change which item?");
  mouseShow(app.tui);
}

// The next choice of the main screen: the digit of the item row clicked, or a key.
std::string mainChoice(Tui& t) {
  for (;;) {
    locate(t.screen, 15, 24);
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Key) return e.key;
    waitRelease(t);
    mouseHide(t);
    const int row = t.mouse.row;
    if (row >= kFirstMainRow && row < kFirstMainRow + kMainItems)
      return std::string(1, char('1' + row - kFirstMainRow));
  }
}

void printerType(App& app, Visit& v) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  v.settingsChanged = true;
  beginScreen(app);
  heading(s);
  printAt(s, 4, 1, "Please select a printer type:");
  for (int i = 0; i < kPrinterChoices; ++i)
    printAt(s, kFirstPrinterRow + i, 1, kPrinterTypes[i].choice);
  for (;;) {
    locate(s, 4, 30);
    mouseShow(t);
    EventWait w;
    w.keysFirst = true;
    const InputEvent e = waitEvent(t, w);
    std::string key = e.key;
    if (e.kind == EventKind::Press) {
      const MouseState m = waitRelease(t);
      if (m.row < kFirstPrinterRow || m.row >= kFirstPrinterRow + kPrinterChoices) continue;
      key = std::string(1, char('1' + m.row - kFirstPrinterRow));
    }
    const int choice = key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
    blanksAt(s, 24, 1, 75);
    if (choice >= 1 && choice <= 5) {
      v.copy.printerCode = kPrinterTypes[choice - 1].code;
      v.copy.printerName = kPrinterTypes[choice - 1].name;
      return;
    }
    beep(t);
    printAt(s, 24, 1, "Please enter a number between 1 and 5 only...");
    blanksAt(s, 4, 30, 4);
  }
}

// A Y or N reply to the question already on the screen, asked at row, col; anything
// else rings the bell, blanks the reply and asks again.
bool yesNo(Tui& t, int row, int col, int blanks) {
  for (;;) {
    locate(t.screen, row, col);
    const std::string reply = upperCase(promptLine(t, "", true));
    if (reply == "Y") return true;
    if (reply == "N") return false;
    beep(t);
    blanksAt(t.screen, row, col, blanks);
  }
}

void displayType(App& app, Visit& v) {
  Tui& t = app.tui;
  v.settingsChanged = true;
  beginScreen(app);
  printAt(t.screen, 2, 1, "Do you have a color monitor (Y/N)");
  if (yesNo(t, 2, 34, 4)) {
    v.copy.displayCode = 0;
    v.copy.displayName = "Color";
    return;
  }
  printAt(t.screen, 4, 1, "Do you have a Hercules graphics card");
  if (yesNo(t, 4, 37, 5)) {
    v.copy.displayCode = 2;
    v.copy.displayName = "Hercules";
  } else {
    v.copy.displayCode = 1;
    v.copy.displayName = "Monochrome";
  }
}

void dataFileName(App& app, Visit& v) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  v.settingsChanged = true;
  beginScreen(app);
  printAt(s, 2, 1, "The city datafile name is the name of the file where all the city and");
  printAt(s, 3, 1, "routing information is stored.  Pressing <enter> here will select the");
  printAt(s, 4, 1, "default datafile (TALVORIN.DAT).  If you wish to enter the name of another");
  printAt(s, 5, 1, "existing datafile, you may do so now.  Remember, all datafiles MUST have");
  printAt(s, 6, 1, "extension .DAT (i.e.- TALVORIN.DAT).");
  printAt(s, 8, 1, "What datafile do you want to use (<enter>=TALVORIN.DAT)");
  for (;;) {
    locate(s, 8, 56);
    std::string reply = upperCase(promptLine(t, "", true));
    if (reply.empty()) {
      v.copy.dataFileName = "TALVORIN";
      return;
    }
    const size_t dot = reply.find('.');
    const size_t stem = dot == std::string::npos ? reply.size() : dot;
    // A double quote would make the file's reader take the rest of the file as the
    // name, so it is refused like an over-long name rather than written.
    const bool quote = reply.find('"') != std::string::npos;
    if (stem > 8 || quote) {
      beep(t);
      blanksAt(s, 23, 1, 54);
      printAt(s, 23, 1,
              quote ? "Filenames cannot contain a double quote.  Try again..."
                    : "Filenames are limited to 8 characters.  Try again...");
      blanksAt(s, 8, 56, 30);
      continue;
    }
    if (dot != std::string::npos) {
      // The extension goes; the name keeps its length.
      for (size_t i = dot; i < reply.size() && i < dot + 4; ++i) reply[i] = ' ';
    }
    v.copy.dataFileName = reply;
    return;
  }
}

// A speed reply: digits only, 1 to 32767 (a speed of 0 would divide every driving time
// by zero, and the file keeps speeds as 16-bit integers).
bool speedValue(const std::string& reply, int& value) {
  if (reply.empty()) return false;
  long long v = 0;
  for (char c : reply) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 32767) return false;
  }
  if (v < 1) return false;
  value = int(v);
  return true;
}

int askSpeed(Tui& t, int row, const char* prompt, const char* byDefault) {
  for (;;) {
    locate(t.screen, row, 1);
    std::string reply = promptLine(t, prompt, false);
    if (reply.empty()) reply = byDefault;
    int value = 0;
    if (speedValue(reply, value)) {
      printAt(t.screen, row, 66, reply);
      return value;
    }
    beep(t);
    blanksAt(t.screen, row, 64, 16);
  }
}

void speeds(App& app, Visit& v) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  const int wasInterstate = v.copy.interstateMph;
  const int wasOther = v.copy.otherMph;
  beginScreen(app);
  heading(s);
  locate(s, 4, 1);
  printLine(s, "    Talvorin PC uses two different speeds to calculate the estimated driving");
  printLine(s, "times.  By default, Talvorin uses 55 miles per hour for any roads that have");
  printLine(s, "a 65 mile per hour speed limit, and 45 mile per hour average for roads");
  printLine(s, "with a 55 mile per hour speed limit.");
  printLine(s, "");
  printLine(s, "    You may choose to use the defaults or enter your own.  To use the");
  printLine(s, "defaults, you may just hit <ENTER> to the next two selections.  If you");
  printLine(s, "want to change the speeds, just type in the speeds you wish to use.");
  printLine(s, "    The currently selected speeds are" + numberImage((long long)wasInterstate) +
                   "mph for 65mph areas and");
  printLine(s, "and" + numberImage((long long)wasOther) + "mph for 55mph areas.");
  v.copy.interstateMph =
      askSpeed(t, 16, "What is the average speed you wish for 65mph areas (<ENTER>=55)? ", "55");
  v.copy.otherMph =
      askSpeed(t, 18, "What is the average speed you wish for 55mph areas (<ENTER>=45)? ", "45");
  if (v.copy.interstateMph != wasInterstate || v.copy.otherMph != wasOther) v.speedsChanged = true;
}

void help(App& app) {
  Screen& s = app.tui.screen;
  beginScreen(app);
  printAt(s, 1, 1, "Set Defaults - Help Screen");
  printAt(s, 2, 1, std::string(26, kBar));
  static constexpr const char* kLines[] = {
      "    Use the Set Defaults screens to change the way Talvorin PC works.",
      "",
      "Printer Type  - This option lets you choose the printer that most closely",
      "                matches your printer type.  Choose the one that is closest to",
      "                yours.",
      "",
      "Display Type  - Here you can choose the type of display you have.  If you",
      "                have any type of color display and video board, choose",
      "                the color option.  If you have a monochrome or Hercules",
      "                display, you must not choose color.",
      "",
      "City DATAFILE - Here is where you can choose a different datafile than the",
      "                default datafile, TALVORIN.DAT.",
      "",
      "Default Speed - Set the default speeds used to calculate driving times.",
      "",
      "NOTE:  If you change any of the above information, you must re-start",
      "       Talvorin PC in order for your changes to take effect.  This is",
      "       done with option number 6.  Options 5 and 7 are self-explanatory.",
      "",
  };
  locate(s, 4, 1);
  for (const char* line : kLines) printLine(s, line);
  printAt(s, 24, 1, "          <<<<< Press any key or left Mouse button to continue >>>>>");
  waitKeyOrClickShown(app.tui);
}

// A report of a file that was saved but whose folder could not be flushed.
void reportNotFlushed(App& app, const std::string& note, const char* outcome) {
  reportFailure(app, "Saved: " + note + ".", outcome);
}

// Writes the copy; false (after the report) when the file could not be written, in
// which case the old file is unchanged.
bool save(App& app, const Visit& v) {
  ConfigFile out = v.copy;
  // The file's reader drops blanks around a name (the blanks left where an extension
  // was), so they are dropped here too: written as they are, the writer would quote
  // them and the next start would look for a name with blanks in it.
  std::string& name = out.dataFileName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  try {
    const std::string note = writeConfigFile(app.dir / kConfigFile, out);
    if (!note.empty()) reportNotFlushed(app, note, "The new settings are saved.");
    return true;
  } catch (const std::exception& e) {
    reportFailure(app, e.what(), "Nothing has been changed.");
    return false;
  }
}

// The driving-time file of the running data file, from the speeds just saved.
void rebuild(App& app, Visit& v) {
  clearScreen(app.tui.screen);
  bool quiet = false;  // with its screen
  try {
    const std::string note = rebuildDrivingTimes(app.tui, app.dir, app.settings.dataFileName,
                                                 v.copy.interstateMph, v.copy.otherMph, quiet);
    if (!note.empty()) reportNotFlushed(app, note, "The new driving-time file is in place.");
  } catch (const std::exception& e) {
    reportFailure(app, std::string("The driving times could not be re-calculated: ") + e.what(),
                  "The new settings are saved; the old driving-time file is kept.");
  }
}

void goBack(App& app, Visit& v) {
  clearScreen(app.tui.screen);
  if (v.settingsChanged || v.speedsChanged) {
    if (!save(app, v)) return;
  }
  if (v.speedsChanged) rebuild(app, v);
  clearScreen(app.tui.screen);
}

void restart(App& app, Visit& v, StartAnewFn startAnew) {
  Screen& s = app.tui.screen;
  beginScreen(app);
  heading(s);
  locate(s, 4, 1);
  printLine(s, "I am going to save the changes you have made to the TALVORIN.CFG file to");
  printLine(s, "make sure any changes are used when Talvorin PC runs.  Please stand by for");
  printLine(s, "a few moments...");
  if (!save(app, v)) return;
  if (v.speedsChanged) rebuild(app, v);
  printLine(s, "");
  printText(s, "< Ok, all done!  Press any key or left mouse button to re-start Talvorin PC. >");
  waitKeyOrClickShown(app.tui);
  clearScreen(s);
  printAt(s, 1, 1, "Loading Talvorin PC ...");
  startAnew(app);
}

}  // namespace

void setDefaults(App& app, StartAnewFn startAnew) {
  beginScreen(app);
  Visit v;
  try {
    v.copy = readConfigFile(app.dir / kConfigFile, false);
  } catch (const std::exception& e) {
    reportFailure(app, e.what(), "The settings cannot be changed until the file is mended.");
    return;
  }
  drawMain(app, v);
  for (;;) {
    const std::string key = mainChoice(app.tui);
    if (key == "1") {
      printerType(app, v);
    } else if (key == "2") {
      displayType(app, v);
    } else if (key == "3") {
      dataFileName(app, v);
    } else if (key == "4") {
      speeds(app, v);
    } else if (key == "5") {
      goBack(app, v);
      return;
    } else if (key == "6") {
      restart(app, v, startAnew);
      return;
    } else if (key == "7") {
      help(app);
    }
    drawMain(app, v);
  }
}

}  // namespace tv
