// The start-up failure reports, reached through the whole start-up sequence on the
// headless console: the rows each one shows while it waits, its keys, and what follows.
#include "screens/reports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "app/startup.h"
#include "cities/index.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using namespace std::chrono_literals;
using testing::crlf;
using testing::ScratchDir;

// Runs the whole start-up sequence against files in a scratch directory and checks the report
// shown for each kind of broken set-up. The fixture writes a complete working set, and a test then
// damages one part of it before calling run. With no key left, run stops at the waiting screen and
// hands back a copy of it; the test then scripts a key and calls run again to see what follows.
// The directory and the console last for the whole test, so a later run sees files changed by an
// earlier one, and leftover keys or logged beeps must be cleared where they would count.
std::string config(std::string_view dataFile = "TALVORIN", std::string_view speed65 = "55",
                   std::string_view speed55 = "45") {
  return crlf({" 0 ", "Color", " 0 ", "Daisy Wheel", " 0 ", dataFile,
               " " + std::string(speed65) + " ", " " + std::string(speed55) + " "});
}

// Cities 1..n in a chain, each joined to the next by 10 miles of I-90.
struct Chain {
  // dat holds a header, then two lines for each city: its record and its connections. tim holds
  // one line for each city, with one time for each connection in the same order.
  std::string dat, tim;
};
// For n = 3, city 2 gets the record " 2 ,CityC,NY, 2 ", the connections " 1 , 90 , 10 , 3 , 90 ,
// 10 " and the times " 11 , 11 ". The letter is 'A' plus the number, so city 1 is CityB.
Chain chain(int n) {
  Chain c;
  c.dat = " " + std::to_string(n) + " , 2 \r\n";
  for (int i = 1; i <= n; ++i) {
    std::string conns, times;
    for (int j : {i - 1, i + 1}) {
      // The first city has no neighbour before it and the last has none after it.
      if (j < 1 || j > n) continue;
      conns += (conns.empty() ? " " : ", ") + std::to_string(j) + " , 90 , 10 ";
      times += times.empty() ? " 11 " : ", 11 ";
    }
    // Adds two conditions as 0 or 1: 1 at either end of the chain, 2 in between. It must match the
    // connections written above, because the record announces how many follow.
    const int count = (i > 1) + (i < n);
    c.dat += " " + std::to_string(i) + " ,City" + char('A' + i) + ",NY, " + std::to_string(count) +
             " \r\n" + conns + "\r\n";
    c.tim += times + "\r\n";
  }
  return c;
}

// A console whose bell can act on the world, to break things while a report is up.
struct ReportConsole : HeadlessConsole {
  // Called after the beep is logged, and may be left empty.
  std::function<void()> onBeep;
  void beep() override {
    HeadlessConsole::beep();
    if (onBeep) onBeep();
  }
  // Counts over the whole log, so beeps from earlier runs are included unless the log is cleared
  // first.
  int beeps() const { return int(std::count(log.begin(), log.end(), "beep")); }
};

// A waiting run and a finished one both end through ProgramEnd, so the waiting flag is what tells
// them apart.
struct Outcome {
  RunOutcome out;
  int starts = 0;
  bool waiting = false;  // the last screen waited for a key the script did not have
  Screen screen;         // as it stood then, or at the end of the run
  std::string row(int r) const { return rowTextTrimmed(screen, r); }
};

struct ReportFixture : ::testing::Test {
  ScratchDir dir;
  ReportConsole console;

  void SetUp() override {
    const Chain c = chain(3);
    dir.write(kConfigFile, config());
    dir.write("TALVORIN.DAT", c.dat);
    dir.write("TALVORIN.TIM", c.tim);
    // The indexes are built from the data file, so they come after it is written.
    writeCityIndexes(dir.path, "TALVORIN");
  }

  Outcome run(std::vector<std::string> args) {
    Outcome o;
    StartInputs in{std::move(args), [] { return std::optional<std::string>{}; }, dir.path};
    // The lambda is called once for each start, so a restart shows up as a count of 2. The screen
    // is copied inside the handlers because the app is not in reach after runStarts returns. An
    // exhausted script is turned into an end with status 0, which differs from the 1 that the
    // reports give. Other exceptions pass through to runStarts.
    o.out = runStarts(console, in, [&](App& app, RunMemory& memory) {
      ++o.starts;
      try {
        startupSequence(app, memory);
      } catch (const ScriptExhausted&) {
        o.waiting = true;
        o.screen = app.tui.screen;
        throw ProgramEnd{0};
      } catch (const ProgramEnd&) {
        o.screen = app.tui.screen;
        throw;
      }
    });
    return o;
  }
};

void expectRows(const Outcome& o, const std::vector<std::string>& rows) {
  // Checks the listed rows only. An empty string at the end of a list therefore checks that the
  // row below the text is blank.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(o.row(int(i) + 1), rows[i]) << "row " << i + 1;
}

// The end of every report but the configuration one: colour 7 on 0, border 0, a clear
// screen, a failure status.
void expectEndedCleared(const Outcome& o) {
  EXPECT_FALSE(o.waiting);
  // Status 1 also shows that the key was accepted, since a run stopped for lack of keys ends with
  // 0.
  EXPECT_EQ(o.out.exitCode, 1);
  EXPECT_EQ(o.out.message, "");
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(o.row(r), "") << r;
  EXPECT_EQ(cellAt(o.screen, 1, 1).fg, 7);
  EXPECT_EQ(cellAt(o.screen, 1, 1).bg, 0);
  EXPECT_EQ(o.screen.border, 0);
}

const std::vector<std::string> kConfigurationMissing = {
    "Since the configuration file was not found, it is assumed this is the",
    "first time you have run this program.  You must run INSTALL before you can",
    "use Talvorin PC.  If you wish to run INSTALL at this time, press <enter>,",
    "otherwise, press ESC to exit back to DOS...", ""};

TEST_F(ReportFixture, ConfigurationMissingWaitsForEnterOrEsc) {
  struct Case {
    const char* what;
    // A file that stops too early has to give the same report as one that is absent.
    std::optional<std::string> file;  // nullopt: no configuration file
    std::vector<std::string> keys;
    bool waiting;
  } cases[] = {
      {"no file", std::nullopt, {}, true},
      {"cut off after field 7",
       crlf({" 0 ", "Color", " 0 ", "Daisy Wheel", " 0 ", "TALVORIN"}),
       {},
       true},
      {"Q and F1 are ignored", std::nullopt, {"q", "Q", "F1"}, true},
      // Esc ends at once: the report stays on the screen.
      {"Esc", std::nullopt, {"x", "Esc"}, false},
  };
  for (const Case& c : cases) {
    if (c.file)
      dir.write(kConfigFile, *c.file);
    else
      std::filesystem::remove(dir.path / kConfigFile);
    // Drops keys an earlier case did not use, which would otherwise answer this one.
    console.script.clear();
    for (const auto& k : c.keys) pressKey(console, k);
    Outcome o = run({"talvorin", "/C"});
    EXPECT_EQ(o.waiting, c.waiting) << c.what;
    EXPECT_EQ(o.out.exitCode, c.waiting ? 0 : 1) << c.what;
    EXPECT_EQ(o.starts, 1) << c.what;
    expectRows(o, kConfigurationMissing);
  }
}

TEST_F(ReportFixture, EnterOnTheConfigurationReportStartsInstall) {
  std::filesystem::remove(dir.path / kConfigFile);
  // The stream is a temporary and closes at the end of this statement, so the script is completely
  // written before it is made executable and started.
  std::ofstream(dir.path / "INSTALL") << "#!/bin/sh\nexit 7\n";
  ::chmod((dir.path / "INSTALL").c_str(), 0755);
  pressKey(console, "Enter");
  // EXPECT_EXIT runs the call in a child process, so the test program survives when INSTALL takes
  // over. Status 7 is the script's own, distinct from the 0 and 1 used elsewhere here.
  EXPECT_EXIT(run({"talvorin", "/C"}), ::testing::ExitedWithCode(7), "");
}

TEST_F(ReportFixture, RefusedSpeedIsNamedInsteadOfOfferingInstall) {
  struct Case {
    const char* speed65;
    const char* speed55;
    std::string line;
  } cases[] = {
      {"0", "45", "field 8, the average speed for roads in 65 mph areas, is 0."},
      {"55", "-5", "field 9, the average speed for roads in 55 mph areas, is -5."},
  };
  for (const Case& c : cases) {
    const std::string bytes = config("TALVORIN", c.speed65, c.speed55);
    dir.write(kConfigFile, bytes);
    console.script.clear();
    Outcome shown = run({"talvorin", "/C"});
    EXPECT_TRUE(shown.waiting) << c.line;
    expectRows(shown,
               {"The configuration file TALVORIN.CFG was found, but Talvorin PC cannot use it:",
                c.line, "Every driving time is worked out from this speed, so it must be at least",
                "1 mile per hour.  Correct the speed in TALVORIN.CFG, or run INSTALL again.", "",
                "Press any key to exit Talvorin PC......"});

    pressKey(console, "Enter");  // not the installer
    expectEndedCleared(run({"talvorin", "/C"}));
    // The bad speed must stay in the file as the user wrote it: the report explains the problem
    // and changes nothing.
    EXPECT_EQ(dir.read(kConfigFile), bytes);
  }
}

TEST_F(ReportFixture, DataFileNotFoundNamesTalvorinDatWhateverTheName) {
  // TALVORIN.DAT is still in the directory; the file that is missing is MAPS.DAT. The report names
  // TALVORIN.DAT all the same.
  dir.write(kConfigFile, config("MAPS"));
  Outcome shown = run({"talvorin", "/C"});
  EXPECT_TRUE(shown.waiting);
  EXPECT_EQ(shown.screen.width, 80);
  EXPECT_EQ(console.beeps(), 1);
  expectRows(shown, {"The data file TALVORIN.DAT was not found.  You should check to make sure",
                     "that you entered the correct filename in the INSTALL program.", "",
                     "Press any key to quit ...", ""});

  pressKey(console, "Space");
  expectEndedCleared(run({"talvorin", "/C"}));
}

TEST_F(ReportFixture, MissingSortedFileIsBuiltAfterAKeyAndStartUpRunsAgain) {
  std::filesystem::remove(dir.path / "TALVORIN.STA");
  Outcome shown = run({"talvorin"});
  EXPECT_TRUE(shown.waiting);
  EXPECT_EQ(shown.starts, 1);
  expectRows(shown, {"THE SORTED DATA FILE(s) WERE NOT FOUND",
                     "Press any key to create them from the TALVORIN.DAT file...", ""});
  // Nothing may be built before the key is pressed.
  EXPECT_FALSE(std::filesystem::exists(dir.path / "TALVORIN.STA"));

  pressKey(console, "x");
  // The first start finds the file missing, takes the x and builds the indexes; the second start
  // passes the check and reaches the title screen. That screen takes no key from the script, so
  // the run stops there waiting.
  Outcome again = run({"talvorin"});
  EXPECT_EQ(again.starts, 2);
  EXPECT_TRUE(again.waiting);  // at the display-order question of the title screen
  EXPECT_EQ(again.screen.width, 40);
  EXPECT_EQ(again.row(2), std::string(14, ' ') + "TALVORIN PC");
  EXPECT_EQ(again.row(22), "   Sort Display by City or by State?");
  EXPECT_TRUE(std::filesystem::exists(dir.path / "TALVORIN.STA"));
}

// n is the number with a blank on either side, such as " 5 ", and it goes into the second and
// fourth rows. The text adds its own blank in front, so two blanks show before the number.
std::vector<std::string> dataErrorRows(const std::string& n) {
  return {"    The main datafile TALVORIN.DAT appears to have an error in it.  The error",
          "occurred while loading the data at city number " + n + ".  This is",
          "usually the result of an entry error while adding cities.  Take a look at",
          "the city listing with special emphasis on city number " + n + " and the",
          "cities right around it.",
          "    Until this is fixed, Talvorin PC will not run.  If all else fails, re-",
          "copy the original datafile to your working disk or sub-directory, or re-run",
          "the INSTALL program.",
          "",
          "Press any key to exit Talvorin PC......",
          ""};
}

TEST_F(ReportFixture, DataErrorNamesTheLastCityNumberRead) {
  const Chain six = chain(6);
  // Everything up to the fifth city record, without the record's connections.
  const std::string fifth = six.dat.substr(0, six.dat.find(" 5 ,CityF,NY, 2 \r\n") + 18);
  struct Case {
    const char* what;
    std::string dat, tim;
    const char* image;
  } cases[] = {
      {"fifth record followed by a missing item", fifth, six.tim, " 5 "},
      {"unreadable header", "three cities\r\n", six.tim, " 0 "},
      {"driving times cut short", six.dat, " 11 \r\n", " 2 "},
  };
  for (const Case& c : cases) {
    // Both files are written for every case, so damage from the case before does not carry over.
    dir.write("TALVORIN.DAT", c.dat);
    dir.write("TALVORIN.TIM", c.tim);
    console.script.clear();
    // The beep count is checked for each case, so the log has to start empty.
    console.log.clear();
    Outcome shown = run({"talvorin", "/C"});
    EXPECT_TRUE(shown.waiting) << c.what;
    EXPECT_EQ(shown.screen.width, 80) << c.what;
    EXPECT_EQ(console.beeps(), 1) << c.what;
    // Column 5 is the first letter of the report, after its four blanks of indent.
    EXPECT_EQ(cellAt(shown.screen, 1, 5).fg, 15) << c.what;
    EXPECT_EQ(cellAt(shown.screen, 1, 5).bg, 1) << c.what;
    expectRows(shown, dataErrorRows(c.image));

    pressKey(console, "Esc");
    expectEndedCleared(run({"talvorin", "/C"}));
  }
}

const std::vector<std::string> kSortedDataError = {
    "    It appears there is an error in the sorted datafiles.  To fix this,",
    "you will have to either re-create the datafiles (start Talvorin with",
    "the /I switch) or locate the problem in the main datafile.  These options",
    "are most often needed after adding a city to the main datafile.  Look for",
    "errors in entry and make sure the data is in the correct sequence in the",
    "lines you entered.",
    "    If you have not added any city data to your datafile, then something has",
    "probably corrupted one or more of the datafiles.  I suggest you try running",
    "Talvorin with the /I command line option and if it still doesn't work,",
    "re-copy the files from your original disk to your working disk.",
    "",
    "Press any key to exit Talvorin PC ......",
    ""};

TEST_F(ReportFixture, SortedDataErrorFromTheListOrTheIndexBuilderEndsTheRun) {
  struct Case {
    const char* what;
    std::function<void(ScratchDir&)> arrange;
    const char* tail;
  } cases[] = {
      {"index file with fewer records",
       [](ScratchDir& d) {
         // Two records for a network of three cities.
         d.write("TALVORIN.CTY", crlf({" 2 ,CityC,NY", " 1 ,CityB,NY"}));
       },
       "/C"},
      {"/I on a network the sorter cannot read",
       [](ScratchDir& d) { d.write("TALVORIN.DAT", " 3 , 2 \r\n 1 ,CityB\r\n"); }, "/I"},
      // Last: the directory left behind would stop the next SetUp.
      {"index file missing at the question",
       [](ScratchDir& d) {
         // Present at the check of step 8, gone when the order is chosen.
         std::filesystem::remove(d.path / "TALVORIN.STA");
         // A directory under the index file's name passes a check for existence but cannot be read
         // as a file, so the failure comes later, when the list is loaded.
         std::filesystem::create_directory(d.path / "TALVORIN.STA");
       },
       "/S"},
  };
  for (const Case& c : cases) {
    // Puts the complete set of files back before the next case damages it; the test framework has
    // called this only once for the whole test.
    SetUp();
    c.arrange(dir);
    console.script.clear();
    Outcome shown = run({"talvorin", c.tail});
    EXPECT_TRUE(shown.waiting) << c.what;
    EXPECT_EQ(shown.screen.width, 80) << c.what;
    expectRows(shown, kSortedDataError);

    pressKey(console, "Space");
    // Runs against the same damaged files, so the report comes up again and the key now ends it.
    expectEndedCleared(run({"talvorin", c.tail}));
  }
}

// The configuration holds a mileage rate and a further line, both kept by the rewrite.
const std::string kRateConfig = crlf({" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)",
                                      " 1 ", " .24 ", "TALVORIN", " 60 ", " 50 ", "extra"});

TEST_F(ReportFixture, ConsoleWithout40ColumnsRewritesTheDisplayCodeAfterTwoSeconds) {
  // The console refuses the 40-column display that the configuration's colour setting leads to,
  // which is what sets off the rewrite.
  console.can40 = false;
  dir.write(kConfigFile, kRateConfig);
  Outcome shown = run({"talvorin", "/C"});
  EXPECT_TRUE(shown.waiting);  // "Please press any key to continue..."
  EXPECT_EQ(console.beeps(), 2);
  // The console keeps its own clock, read here as the time passed since its zero point. The upper
  // limit shows that the pause is taken once and that little else adds to it.
  const auto waited = console.clock - Clock::time_point{};
  EXPECT_GT(waited, 2s);
  EXPECT_LT(waited, 2100ms);
  EXPECT_EQ(shown.screen.width, 80);
  EXPECT_EQ(cellAt(shown.screen, 1, 1).bg, 1);
  expectRows(shown, {"It appears that your monitor is actually MDA or Hercules monochrome.  Please",
                     "stand-by for a few seconds while I re-write the configuration file so that",
                     "Talvorin PC will work with your monitor/video adapter card.", "", "",
                     "Ok!  The configuration file is updated!  Talvorin should now run.", ""});
  EXPECT_EQ(shown.row(20), "   Please press any key to continue...");
  // Only the display code and its name change. The rate, the speeds and the line after the last
  // known field come back as they were.
  EXPECT_EQ(dir.read(kConfigFile), crlf({" 2 ", "Hercules", " 1 ", "IBM Proprinter (or compatible)",
                                         " 1 ", " .24 ", "TALVORIN", " 60 ", " 50 ", "extra"}));
}

TEST_F(ReportFixture, DisplayRewriteGoesOnFromTheConfigurationInTheHerculesLayout) {
  console.can40 = false;
  pressKey(console, "x");  // typed during the pause: it answers the key prompt after it
  // The x must survive the two-second pause, or the run would stop at the key prompt instead of
  // going on to the title screen.
  Outcome o = run({"talvorin"});
  EXPECT_GT(console.clock - Clock::time_point{}, 2s);
  EXPECT_EQ(o.starts, 1);  // configuration re-entry, not a restart
  EXPECT_TRUE(o.waiting);  // at the display-order question
  EXPECT_EQ(o.screen.width, 80);
  // The title is centred for 80 columns here, with 34 blanks in front, where the 40-column layout
  // has 14.
  EXPECT_EQ(o.row(2), std::string(34, ' ') + "TALVORIN PC");
  EXPECT_EQ(o.row(21), std::string(32, ' ') + "City Number: 3");
  EXPECT_EQ(o.row(22), std::string(23, ' ') + "Sort Display by City or by State?");
  EXPECT_EQ(dir.read(kConfigFile),
            crlf({" 2 ", "Hercules", " 0 ", "Daisy Wheel", " 0 ", "TALVORIN", " 55 ", " 45 "}));
}

TEST_F(ReportFixture, FailedDisplayRewriteEndsWithAPlainMessage) {
  console.can40 = false;
  // Start-up has read the configuration by the time the bell sounds, so the file disappears
  // between that reading and the rewrite. A second beep would find nothing to remove, which does
  // no harm.
  console.onBeep = [this] { std::filesystem::remove(dir.path / kConfigFile); };
  pressKey(console, "x");
  Outcome o = run({"talvorin", "/C"});
  EXPECT_FALSE(o.waiting);
  EXPECT_EQ(o.starts, 1);
  EXPECT_NE(o.out.exitCode, 0);
  // Unlike the reports that wait for a key, this failure is handed back as message text with the
  // exit code.
  EXPECT_NE(o.out.message.find("could not be rewritten"), std::string::npos) << o.out.message;
  // A failed rewrite must not leave a new or partial configuration behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path / kConfigFile));
}

}  // namespace
}  // namespace tv
