#include "screens/reports.h"

#include <chrono>
#include <initializer_list>
#include <string_view>

#include "cities/index.h"
#include "screens/sort_screen.h"
#include "textio/textio.h"

namespace tv {

namespace {

void printLines(Screen& s, std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) printLine(s, l);
}

// The common end of a report: a key, then colour 7 on 0 with border 0 and a clear screen.
[[noreturn]] void endAfterKey(App& app) {
  Tui& t = app.tui;
  waitKey(t);
  setColor(t.screen, 7, 0, 0);
  clearScreen(t.screen);
  // Presented here because the throw leaves without another wait that could show the cleared
  // screen.
  presentScreen(t, true);
  throw ProgramEnd{1};
}

// Normal colours, 80 columns, a cleared screen.
void normalScreen(App& app) {
  setScreenColors(app, 15, 1);
  setWidth(app.tui.screen, 80);
  clearScreen(app.tui.screen);
}

// Keys other than Enter and Esc are ignored. The loop also keeps the noreturn promise: if handOver
// came back, the next key would simply be awaited.
[[noreturn]] void reportConfigurationMissing(App& app, HandOverFn handOver) {
  Tui& t = app.tui;
  clearScreen(t.screen);
  printLines(t.screen,
             {"Since the configuration file was not found, it is assumed this is the",
              "first time you have run this program.  You must run INSTALL before you can",
              "use Talvorin PC.  If you wish to run INSTALL at this time, press <enter>,",
              "otherwise, press ESC to exit back to DOS..."});
  for (;;) {
    const std::string k = waitKey(t);
    if (k == "\r") handOver(app);
    if (k == "\x1b") {
      presentScreen(t, true);
      throw ProgramEnd{1};
    }
  }
}

// INSTALL would write a fresh file over one that is merely wrong in one place, so a
// refused speed is named instead and the user corrects it.
[[noreturn]] void reportSpeedRefused(App& app, int field, int mph) {
  Tui& t = app.tui;
  clearScreen(t.screen);
  // Field 8 is the interstate speed; the other field passed here is 9, for all other roads.
  const char* area = field == 8 ? "65" : "55";
  printLines(t.screen,
             {"The configuration file TALVORIN.CFG was found, but Talvorin PC cannot use it:",
              "field " + std::to_string(field) + ", the average speed for roads in " + area +
                  " mph areas, is " + std::to_string(mph) + ".",
              "Every driving time is worked out from this speed, so it must be at least",
              "1 mile per hour.  Correct the speed in TALVORIN.CFG, or run INSTALL again.", "",
              "Press any key to exit Talvorin PC......"});
  endAfterKey(app);
}

}  // namespace

// Reads the file a second time only to choose the message. A file that cannot be read, or one
// whose speeds are both positive, ends in the "configuration missing" report.
void reportConfigurationFailure(App& app, HandOverFn handOver) {
  // The speeds are the only check a complete file can fail.
  ConfigFile c;
  // Stays false when the read throws, so the default speeds in c are not mistaken for values from
  // the file.
  bool complete = false;
  try {
    // A refused speed must come back as a value here and not as an exception, or the two tests
    // below could not name its field.
    c = readConfigFile(app.dir / kConfigFile, false);
    complete = true;
  } catch (const std::exception&) {
  }
  // Field 8 goes first and its report does not return. With both speeds at 0 the user sees field 8
  // now and field 9 on the next start, once the first is corrected.
  if (complete && c.interstateMph <= 0) reportSpeedRefused(app, 8, c.interstateMph);
  if (complete && c.otherMph <= 0) reportSpeedRefused(app, 9, c.otherMph);
  reportConfigurationMissing(app, handOver);
}

void reportDataFileNotFound(App& app) {
  Tui& t = app.tui;
  // The text lines are about 70 characters long and need the 80-column width, whatever width
  // start-up had reached.
  setWidth(t.screen, 80);
  clearScreen(t.screen);
  beep(t);
  printLines(t.screen, {"The data file TALVORIN.DAT was not found.  You should check to make sure",
                        "that you entered the correct filename in the INSTALL program.", "",
                        "Press any key to quit ..."});
  endAfterKey(app);
}

// Does not end the run: any key returns to the caller, so this report must not go through
// endAfterKey.
void reportSortedFilesMissing(App& app) {
  Tui& t = app.tui;
  setWidth(t.screen, 80);
  printLines(t.screen, {"THE SORTED DATA FILE(s) WERE NOT FOUND",
                        "Press any key to create them from the TALVORIN.DAT file..."});
  waitKey(t);
}

void reportDisplayRewrite(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  normalScreen(app);
  beep(t);
  beep(t);
  printLines(s, {"It appears that your monitor is actually MDA or Hercules monochrome.  Please",
                 "stand-by for a few seconds while I re-write the configuration file so that",
                 "Talvorin PC will work with your monitor/video adapter card."});

  // Keys typed during the pause stay queued for the key prompt after it and do not end
  // the wait; the mouse only updates its state.
  const Clock::time_point deadline = now(t) + std::chrono::seconds(2);
  EventWait pause;
  pause.mouseOnly = true;
  pause.changes = true;
  while (now(t) <= deadline) {
    pause.timeout = deadline - now(t) + Clock::duration(1);
    waitEvent(t, pause);
  }

  std::string note;
  try {
    note = writeHerculesDisplay(app.dir / kConfigFile);
  } catch (const std::exception& e) {
    throw StartupFailure(std::string("The configuration could not be rewritten for a "
                                     "monochrome display: ") +
                         e.what());
  }
  printLines(s, {"", "", "Ok!  The configuration file is updated!  Talvorin should now run."});
  if (!note.empty()) printLines(s, {kSavedNotFlushed});
  locate(s, 20, 4);
  printText(s, "Please press any key to continue...");
  waitKey(t);
}

void reportDataError(App& app, int lastCity) {
  Tui& t = app.tui;
  normalScreen(app);
  beep(t);
  // The number appears twice in the text: the loading stopped at this city, but the bad entry may
  // be a neighbour, which is why the message sends the user to the lines around it.
  const std::string n = numberImage(static_cast<long long>(lastCity));
  printLines(t.screen,
             {"    The main datafile TALVORIN.DAT appears to have an error in it.  The error",
              "occurred while loading the data at city number " + n + ".  This is",
              "usually the result of an entry error while adding cities.  Take a look at",
              "the city listing with special emphasis on city number " + n + " and the",
              "cities right around it.",
              "    Until this is fixed, Talvorin PC will not run.  If all else fails, re-",
              "copy the original datafile to your working disk or sub-directory, or re-run",
              "the INSTALL program.", "", "Press any key to exit Talvorin PC......"});
  endAfterKey(app);
}

void reportSortedDataError(App& app, bool switchTo80Columns) {
  Screen& s = app.tui.screen;
  // Must come before the clear and the text, which is laid out for 80 columns.
  if (switchTo80Columns) setWidth(s, 80);
  clearScreen(s);
  printLines(s, {"    It appears there is an error in the sorted datafiles.  To fix this,",
                 "you will have to either re-create the datafiles (start Talvorin with",
                 "the /I switch) or locate the problem in the main datafile.  These options",
                 "are most often needed after adding a city to the main datafile.  Look for",
                 "errors in entry and make sure the data is in the correct sequence in the",
                 "lines you entered.",
                 "    If you have not added any city data to your datafile, then something has",
                 "probably corrupted one or more of the datafiles.  I suggest you try running",
                 "Talvorin with the /I command line option and if it still doesn't work,",
                 "re-copy the files from your original disk to your working disk.", "",
                 "Press any key to exit Talvorin PC ......"});
  endAfterKey(app);
}

// Returns only after a successful sort. The report throws ProgramEnd from inside the handler, so a
// caller can rely on the sorted files having been built.
void runIndexBuilder(App& app) {
  try {
    sortCityIndexes(app);
  } catch (const std::exception&) {
    reportSortedDataError(app, false);
  }
}

}  // namespace tv
