// The Set Defaults screen on the headless console over a temporary directory holding
// TALVORIN.CFG and a three-city network: the items, their refusals, what is saved and
// when the driving times are rebuilt.
#include "screens/set_defaults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/config.h"
#include "network/network_bytes.h"
#include "ui/console.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Lines of TALVORIN.CFG as the program writes them.
std::string configBytes(const std::vector<std::string>& lines) {
  // Every line, the last one included, ends in CR LF, so the result can be compared byte for byte
  // with a saved file.
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The order is display code and name, printer code and name, mileage rate flag, data file name,
// interstate speed, other speed. The blanks around the numbers matter, because the item 6 tests
// expect exactly these bytes back.
const std::string kPlainConfig = configBytes(
    {" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 0 ", "TALVORIN", " 55 ", " 45 "});

// Alpha (IL) and Gamma (PA) joined by an interstate and a US route; Beta has no roads.
const std::string kDat =
    " 3 , 2 \r\n"
    " 1 ,Alpha,IL, 2 \r\n"
    " 3 , 95 , 60 , 3 ,-40 , 7 \r\n"
    " 2 ,Beta,IN, 0 \r\n"
    " 3 ,Gamma,PA, 2 \r\n"
    " 1 , 95 , 60 , 1 ,-40 , 7 \r\n";

struct Restarted {};
// Throwing keeps the promise not to return: the exception unwinds through setDefaults to run(),
// and the app and its screen stay as they were for the test to read.
[[noreturn]] void fakeStartAnew(App&) {
  throw Restarted{};
}

// The headless end with one action run when the screen first asks for input, after it
// has read the configuration.
struct HookConsole : HeadlessConsole {
  std::function<void()> onFirstPoll;
  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    // The exchange empties the member before the action is called, so it runs once and later polls
    // go straight to the headless console.
    if (onFirstPoll) std::exchange(onFirstPoll, nullptr)();
    HeadlessConsole::pollInput(q, timeout);
  }
};

// How a run ended: the screen returned to its caller, it called the start function, or the
// scripted input ran out while it still wanted more.
enum class Ended { Returned, Restarted, Waiting };

// One app on its own console and directory. Queue the keys and clicks first, then call run(), then
// look at the screen, the log and the files. The app points at the console, which is declared
// before it and so outlives it.
struct DefaultsFixture {
  HookConsole console;
  App app;
  fs::path dir;

  explicit DefaultsFixture(const std::string& config = kPlainConfig) {
    static int serial = 0;
    // The process id separates test processes running at once, and the serial separates fixtures
    // within one, such as the two that are alive together in the item 5 test.
    dir = fs::temp_directory_path() /
          ("tv_set_defaults_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    // A directory left by an earlier process with the same id could hold a TALVORIN.TIM, and the
    // checks that none was written would then fail.
    fs::remove_all(dir);
    fs::create_directories(dir);
    app.dir = dir;
    app.tui.console = &console;
    // With each slot mapped to its own number, the colours found in a cell are the slot numbers
    // themselves.
    for (int i = 0; i < 16; ++i) app.settings.colorMap[size_t(i)] = i;
    if (!config.empty()) write(kConfigFile, config);
    write("TALVORIN.DAT", kDat);
  }
  ~DefaultsFixture() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which would end the program from a
    // destructor. A directory that a test has moved away is no error here.
    fs::remove_all(dir, ec);
  }
  // A copy's app would still point at the first fixture's console, and both destructors would
  // remove the same directory.
  DefaultsFixture(const DefaultsFixture&) = delete;
  DefaultsFixture& operator=(const DefaultsFixture&) = delete;

  void write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps each CR LF as given, and the temporary stream closes at the end of the
    // statement, before the screen can read the file.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    // The marker tells a missing file from an empty one, which would come back as an empty string.
    if (!in) return "<none>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  ConfigFile config() const { return readConfigFile(dir / kConfigFile, false); }

  // Each entry is typed key by key; "Enter" presses Enter.
  void keys(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
      if (e == "Enter")
        pressKey(console, "Enter");
      else
        typeText(console, e);
    }
  }
  // Keys and mouse events wait in separate queues; the pauses keep a click in its place
  // among the keys, as real time would.
  void click(int r, int c) {
    pauseFor(console, std::chrono::milliseconds(10));
    clickAt(console, r, c);
    pauseFor(console, std::chrono::milliseconds(10));
  }

  // Running out of script is the usual way to stop on a screen and inspect it. An exception of
  // another type passes through and fails the test.
  Ended run() {
    try {
      setDefaults(app, fakeStartAnew);
      return Ended::Returned;
    } catch (const Restarted&) {
      return Ended::Restarted;
    } catch (const ScriptExhausted&) {
      return Ended::Waiting;
    }
  }

  std::string row(int r) const { return rowTextTrimmed(app.tui.screen, r); }
  std::string cols(int r, int from, int to) const {
    return rowText(app.tui.screen, r).substr(size_t(from - 1), size_t(to - from + 1));
  }
  int beeps() const {
    int n = 0;
    // The comparison is added as 0 or 1, so n ends as the number of "beep" entries in the log.
    for (const std::string& e : console.log) n += e == "beep";
    return n;
  }
};

TEST(SetDefaults, MainScreen) {
  DefaultsFixture f;
  EXPECT_EQ(f.run(), Ended::Waiting);
  const std::vector<std::string> rows = {
      "Set Defaults",
      std::string(12, '\xCD'),
      "",
      "Please select defaults for your Talvorin PC. These defaults will be",
      "used any time you run Talvorin PC and can be changed any time you wish",
      "",
      "    1 - Printer type ------- currently IBM Proprinter (or compatible)",
      "    2 - Display type ------- currently Color",
      "    3 - City datafile name - currently TALVORIN",
      "    4 - Change default speed used to figure driving times",
      "    5 - Go back to Talvorin PC",
      "    6 - Re-Start Talvorin PC",
      "    7 - Get help",
      "",
      "    Change which item?",
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(f.row(int(i) + 1), rows[i]) << "row " << i + 1;
  // The prompt fills 22 columns, so the cursor at column 24 leaves one blank after it. The trimmed
  // row text cannot show that blank.
  EXPECT_EQ(f.app.tui.screen.row, 15);
  EXPECT_EQ(f.app.tui.screen.col, 24);
  EXPECT_TRUE(f.app.tui.pointerShown);
  const Cell& c = cellAt(f.app.tui.screen, 7, 5);
  EXPECT_EQ(int(c.fg), 15);
  EXPECT_EQ(int(c.bg), 1);
}

// What the main screen shows after the keys, and the file after leaving with item 5.
TEST(SetDefaults, ItemsChangeTheCopyAndItemFiveSavesIt) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int mainRow;        // the main-screen row that shows the change
    std::string shown;  // from column 40, trailing blanks dropped
    std::function<void(const ConfigFile&)> check;
    int beeps = 0;
  };
  // The code alone does not identify the choice: 1 and 3 both store code 1, and 4 and 5 both store
  // code 0. The name has to be checked with it.
  auto printer = [](int code, const char* name) {
    return [code, name](const ConfigFile& c) {
      EXPECT_EQ(c.printerCode, code);
      EXPECT_EQ(c.printerName, name);
    };
  };
  // Y to the first question settles Color at once. N leads to a second question, where Y gives
  // Hercules (2) and N gives Monochrome (1).
  auto display = [](int code, const char* name) {
    return [code, name](const ConfigFile& c) {
      EXPECT_EQ(c.displayCode, code);
      EXPECT_EQ(c.displayName, name);
    };
  };
  auto dataFile = [](const char* name) {
    return [name](const ConfigFile& c) { EXPECT_EQ(c.dataFileName, name); };
  };
  // The refusal cases count one beep for each bad reply. In the data file case these are an
  // 11-letter name, a 10-letter name before its extension, and a name with a quotation mark; the
  // fourth reply, "west", is taken. An empty reply means TALVORIN, even when WEST was chosen just
  // before.
  const std::vector<Case> cases = {
      {"printer 1",
       {"1", "1"},
       7,
       "IBM Proprinter (or compatible)",
       printer(1, "IBM Proprinter (or compatible)")},
      {"printer 2",
       {"1", "2"},
       7,
       "Epson dot matrix (or compatible)",
       printer(2, "Epson dot matrix (or compatible)")},
      {"printer 3", {"1", "3"}, 7, "Laser or Inkjet", printer(1, "Laser or Inkjet")},
      {"printer 4", {"1", "4"}, 7, "Daisy Wheel", printer(0, "Daisy Wheel")},
      {"printer 5",
       {"1", "5"},
       7,
       "Other (non-specific printer type)",
       printer(0, "Other (non-specific printer type)")},
      {"printer refusals",
       {"1", "0", "x", "9", "4"},
       7,
       "Daisy Wheel",
       printer(0, "Daisy Wheel"),
       3},
      {"colour", {"2", "Y", "Enter"}, 8, "Color", display(0, "Color")},
      {"colour, lower case", {"2", "y", "Enter"}, 8, "Color", display(0, "Color")},
      {"hercules", {"2", "N", "Enter", "Y", "Enter"}, 8, "Hercules", display(2, "Hercules")},
      {"monochrome", {"2", "N", "Enter", "N", "Enter"}, 8, "Monochrome", display(1, "Monochrome")},
      {"yes/no refusals",
       {"2", "yes", "Enter", "N", "Enter", "Enter", "N", "Enter"},
       8,
       "Monochrome",
       display(1, "Monochrome"),
       2},
      {"data file with extension", {"3", "mydata.dat", "Enter"}, 9, "MYDATA", dataFile("MYDATA")},
      {"data file, eight letters", {"3", "abcdefgh", "Enter"}, 9, "ABCDEFGH", dataFile("ABCDEFGH")},
      {"data file, short extension", {"3", "ab.c", "Enter"}, 9, "AB", dataFile("AB")},
      {"data file, empty reply",
       {"3", "west", "Enter", "3", "Enter"},
       9,
       "TALVORIN",
       dataFile("TALVORIN")},
      {"data file refusals",
       {"3", "toolongname", "Enter", "longername.dat", "Enter", "\"west", "Enter", "west", "Enter"},
       9,
       "WEST",
       dataFile("WEST"),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs twice, because leaving with item 5 clears the screen. This run stops at the
    // menu to show the change; the second repeats the keys, leaves, and shows what was saved.
    DefaultsFixture screen;
    screen.keys(c.keys);
    EXPECT_EQ(screen.run(), Ended::Waiting);
    // Index 39 is column 40, just after "currently ". A row shorter than that makes substr throw,
    // which also fails the test.
    EXPECT_EQ(screen.row(c.mainRow).substr(39), c.shown);
    EXPECT_EQ(screen.beeps(), c.beeps);

    DefaultsFixture saved;
    saved.keys(c.keys);
    saved.keys({"5"});
    EXPECT_EQ(saved.run(), Ended::Returned);
    c.check(saved.config());
    EXPECT_EQ(saved.file("TALVORIN.TIM"), "<none>");  // no speeds changed, no rebuild
  }
}

// The blanks left where the extension was are not written: the file's reader would drop
// them, and a writer that kept them would have to quote the name, which no start could
// then open.
TEST(SetDefaults, ADataFileNameIsSavedWithoutTheBlanksOfItsExtension) {
  DefaultsFixture f;
  f.keys({"3", "mydata.dat", "Enter", "6", " "});
  EXPECT_EQ(f.run(), Ended::Restarted);
  // The line ends on both sides pin the whole line, so a padded or quoted name would not match.
  // Reading it back through config() could not show padding.
  EXPECT_NE(f.file(kConfigFile).find("\r\nMYDATA\r\n"), std::string::npos);
}

TEST(SetDefaults, PrinterChoiceByMouseAndItsRefusalMessage) {
  {
    DefaultsFixture f;
    f.click(7, 60);  // item 1
    f.keys({"8"});
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.row(4), "Please select a printer type:");
    EXPECT_EQ(f.row(10), "5)  Other");
    EXPECT_EQ(f.row(24), "Please enter a number between 1 and 5 only...");
    // The message is printed on row 24, but the cursor goes back to the question, directly after
    // its 29 characters.
    EXPECT_EQ(f.app.tui.screen.row, 4);
    EXPECT_EQ(f.app.tui.screen.col, 30);
    EXPECT_EQ(f.beeps(), 1);
  }
  {
    DefaultsFixture f;
    f.click(7, 60);
    f.click(5, 10);  // not a choice: nothing happens
    // The choices stand one to a row, with choice 5 on row 10, so choice 3 is on row 8.
    f.click(8, 20);  // choice 3
    f.keys({"6", " "});
    EXPECT_EQ(f.run(), Ended::Restarted);
    EXPECT_EQ(f.config().printerCode, 1);
    EXPECT_EQ(f.config().printerName, "Laser or Inkjet");
    // A click beside the choices is ignored in silence, while a wrong key beeps.
    EXPECT_EQ(f.beeps(), 0);
  }
}

TEST(SetDefaults, MainScreenClicksChooseByRow) {
  {
    DefaultsFixture f;
    // Items 1 to 7 stand on rows 7 to 13, so rows 14 and 6 are the nearest misses on either side.
    f.click(14, 10);  // below the items: nothing
    f.click(6, 10);   // above them
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.row(15), "    Change which item?");
  }
  {
    DefaultsFixture f;
    f.click(13, 70);  // item 7, any column
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.row(1), "Set Defaults - Help Screen");
  }
}

TEST(SetDefaults, RefusedRepliesAreBlankedAndAskedAgain) {
  {
    DefaultsFixture f;
    f.keys({"2", "x", "Enter"});
    EXPECT_EQ(f.run(), Ended::Waiting);
    // The trimmed row ends at the question mark, which shows that the refused "x" was blanked.
    EXPECT_EQ(f.row(2), "Do you have a color monitor (Y/N)?");
    EXPECT_EQ(f.app.tui.screen.col, 36);
    EXPECT_EQ(f.beeps(), 1);
  }
  {
    DefaultsFixture f;
    f.keys({"3", "toolongname", "Enter"});
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row(8), "What datafile do you want to use (<enter>=TALVORIN.DAT)?");
    EXPECT_EQ(f.row(23), "Filenames are limited to 8 characters.  Try again...");
    EXPECT_EQ(f.app.tui.screen.col, 58);
  }
  {
    DefaultsFixture f;
    // The second character is the letter O, not a zero.
    f.keys({"4", "6O", "Enter"});
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.row(16), "What is the average speed you wish for 65mph areas (<ENTER>=55)?");
    EXPECT_EQ(f.app.tui.screen.row, 16);
    EXPECT_EQ(f.app.tui.screen.col, 66);
    EXPECT_EQ(f.beeps(), 1);
  }
}

TEST(SetDefaults, SpeedScreen) {
  // The file's speeds differ from 55 and 45 on purpose: the text must quote the file's 60 and 50,
  // while Enter must give the fixed defaults.
  DefaultsFixture f(configBytes({" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 0 ",
                                 "TALVORIN", " 60 ", " 50 "}));
  // The single Enter answers only the first question, so its row shows the 55 filled in and the
  // second question is still open.
  f.keys({"4", "Enter"});
  EXPECT_EQ(f.run(), Ended::Waiting);
  EXPECT_EQ(f.row(4),
            "    Talvorin PC uses two different speeds to calculate the estimated driving");
  EXPECT_EQ(f.row(8), "");
  EXPECT_EQ(f.row(12), "    The currently selected speeds are 60 mph for 65mph areas and");
  EXPECT_EQ(f.row(13), "and 50 mph for 55mph areas.");
  EXPECT_EQ(f.row(16), "What is the average speed you wish for 65mph areas (<ENTER>=55)? 55");
  EXPECT_EQ(f.row(18), "What is the average speed you wish for 55mph areas (<ENTER>=45)?");
}

// Speeds in the file, the replies, the speeds saved, and whether the driving times
// were rebuilt on leaving with item 5.
TEST(SetDefaults, SpeedsAndTheRebuild) {
  struct Case {
    const char* name;
    int fileInterstate, fileOther;
    std::vector<std::string> keys;
    int interstate, other;
    int beeps;
    bool rebuilt;
  };
  // A rebuild depends on whether the final speeds differ from those in the file, not on whether
  // the speed screen was used: 55 and 45 typed over 55 and 45 give none, but Enter twice over 60
  // and 50 does. Accepted speeds run from 1 to 32767. A leading blank or plus sign is refused,
  // while the leading zero of "070" is allowed and gives 70.
  const std::vector<Case> cases = {
      {"defaults, unchanged", 55, 45, {"4", "Enter", "Enter"}, 55, 45, 0, false},
      {"defaults replace other speeds", 60, 50, {"4", "Enter", "Enter"}, 55, 45, 0, true},
      {"60 then Enter", 55, 45, {"4", "60", "Enter", "Enter"}, 60, 45, 0, true},
      {"same values typed", 55, 45, {"4", "55", "Enter", "45", "Enter"}, 55, 45, 0, false},
      {"letter O for zero", 55, 45, {"4", "6O", "Enter", "60", "Enter", "Enter"}, 60, 45, 1, true},
      {"zero", 55, 45, {"4", "0", "Enter", "00", "Enter", "Enter", "Enter"}, 55, 45, 2, false},
      {"beyond 16 bits", 55, 45, {"4", "32768", "Enter", "Enter", "40", "Enter"}, 55, 40, 1, true},
      {"the largest 16-bit speed", 55, 45, {"4", "32767", "Enter", "Enter"}, 32767, 45, 0, true},
      {"blank and sign",
       55,
       45,
       {"4", " 60", "Enter", "+60", "Enter", "070", "Enter", "Enter"},
       70,
       45,
       2,
       true},
      {"a zero speed in the file is mended", 0, 45, {"4", "Enter", "Enter"}, 55, 45, 0, true},
      {"speeds, then another item",
       55,
       45,
       {"4", "50", "Enter", "Enter", "1", "2"},
       50,
       45,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefaultsFixture f(configBytes({" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 0 ",
                                   "TALVORIN", " " + std::to_string(c.fileInterstate) + " ",
                                   " " + std::to_string(c.fileOther) + " "}));
    f.keys(c.keys);
    f.keys({"5", " "});  // the key ends the rebuild's closing wait
    EXPECT_EQ(f.run(), Ended::Returned);
    EXPECT_EQ(f.beeps(), c.beeps);
    const ConfigFile saved = f.config();
    EXPECT_EQ(saved.interstateMph, c.interstate);
    EXPECT_EQ(saved.otherMph, c.other);
    // The spare space typed above serves as a second witness: a rebuild uses it up in its closing
    // wait, and without one it is still in the queue.
    if (c.rebuilt) {
      EXPECT_EQ(f.file("TALVORIN.TIM"), drivingTimeBytes(kDat, c.interstate, c.other));
      EXPECT_TRUE(f.app.tui.input.keys.empty());
    } else {
      EXPECT_EQ(f.file("TALVORIN.TIM"), "<none>");
      EXPECT_EQ(f.app.tui.input.keys.size(), 1u);  // the key for the rebuild was not needed
    }
  }
}

TEST(SetDefaults, TheRebuildShowsItsScreenAndKeepsTheRunningSpeeds) {
  DefaultsFixture f;
  // The running speed is set here so that the check below can tell it was left alone while 65 went
  // to the files.
  f.app.settings.interstateMph = 55;
  f.keys({"4", "65", "Enter", "50", "Enter", "5"});
  EXPECT_EQ(f.run(), Ended::Waiting);  // in the rebuild's closing wait
  EXPECT_EQ(f.row(4), "Stand by while I re-calculate driving times with your new speeds...");
  EXPECT_EQ(f.row(24), "            << Press any key or the left mouse button to continue >>");
  EXPECT_EQ(f.app.settings.interstateMph, 55);  // in force until the next start
  EXPECT_EQ(f.file("TALVORIN.TIM"), drivingTimeBytes(kDat, 65, 50));
}

TEST(SetDefaults, ItemFiveWithoutEditsWritesNothing) {
  // Not as the program writes it, so that any rewrite would show.
  const std::string handMade = "0,Color,1,IBM Proprinter (or compatible),0,TALVORIN,55,45\r\n";
  // Three ways to leave without a change: at once, after the help screen and a key that is no
  // item, and after a speed screen answered with the speeds already in force.
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"5"}, {"7", " ", "9", "5"}, {"4", "Enter", "Enter", "5"}}) {
    DefaultsFixture f(handMade);
    f.keys(keys);
    EXPECT_EQ(f.run(), Ended::Returned);
    EXPECT_EQ(f.file(kConfigFile), handMade);
    EXPECT_EQ(f.file("TALVORIN.TIM"), "<none>");
    EXPECT_EQ(f.row(1), "");  // left on a cleared screen
  }
}

TEST(SetDefaults, ItemSixAlwaysSavesAndStartsAnew) {
  const std::string handMade = "0,Color,1,IBM Proprinter (or compatible),0,TALVORIN,55,45\r\n";
  {
    DefaultsFixture f(handMade);
    // With no key for the closing wait, the run stops there, which shows that the file is already
    // saved before the user answers.
    f.keys({"6"});
    EXPECT_EQ(f.run(), Ended::Waiting);
    EXPECT_EQ(f.row(4), "I am going to save the changes you have made to the TALVORIN.CFG file to");
    EXPECT_EQ(f.row(6), "a few moments...");
    EXPECT_EQ(f.row(8),
              "< Ok, all done!  Press any key or left mouse button to re-start Talvorin PC. >");
    // Item 6 saves without any edit, so the single comma-separated line becomes the program's own
    // eight lines.
    EXPECT_EQ(f.file(kConfigFile), kPlainConfig);
    EXPECT_EQ(f.file("TALVORIN.TIM"), "<none>");
    EXPECT_TRUE(f.app.tui.pointerShown);
  }
  {
    DefaultsFixture f(handMade);
    f.keys({"6"});
    f.click(20, 20);
    EXPECT_EQ(f.run(), Ended::Restarted);
    EXPECT_EQ(f.file(kConfigFile), kPlainConfig);
    // The exception left the screen as it was when the start function was called: pointer hidden,
    // all cleared but the loading line.
    EXPECT_FALSE(f.app.tui.pointerShown);
    EXPECT_EQ(f.row(1), "Loading Talvorin PC ...");
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(f.row(r), "") << "row " << r;
  }
}

TEST(SetDefaults, TheAvoidedClassesLineIsKept) {
  const std::string config = kPlainConfig + "Avoid: turnpike, ramp\r\nextra\r\n";
  for (const std::vector<std::string>& keys : {std::vector<std::string>{"6"}, {"1", "4", "5"}}) {
    DefaultsFixture f(config);
    f.keys(keys);
    f.run();
    EXPECT_EQ(f.config().avoid, classBit(RoadClass::Turnpike) | classBit(RoadClass::Ramp));
    EXPECT_EQ(f.config().rest, "extra\r\n");
    if (keys.size() == 1) {
      EXPECT_EQ(f.file(kConfigFile), config);
    }
  }
}

TEST(SetDefaults, ItemSixRebuildsWhenTheSpeedsChanged) {
  for (bool answered : {false, true}) {
    DefaultsFixture f;
    // Two waits follow item 6 here, the rebuild's and then the restart's. The space ends the
    // first, so only the added "x" reaches the restart.
    f.keys({"4", "50", "Enter", "40", "Enter", "6", " "});  // the space ends the rebuild's wait
    if (answered) f.keys({"x"});
    EXPECT_EQ(f.run(), answered ? Ended::Restarted : Ended::Waiting);
    EXPECT_EQ(f.file("TALVORIN.TIM"), drivingTimeBytes(kDat, 50, 40));
    EXPECT_EQ(f.config().interstateMph, 50);
    // After a rebuild the closing line stands on row 24; without one it is on row 8.
    if (!answered) {
      EXPECT_EQ(f.row(24),
                "< Ok, all done!  Press any key or left mouse button to re-start Talvorin PC. >");
    }
  }
}

TEST(SetDefaults, TheMileageRateLineFollowsTheFlag) {
  struct Case {
    std::string in, out;
  };
  // Input and output are equal in each case, so the file must survive a read and a save unchanged.
  // Only flag 1 adds a rate line, which makes nine lines instead of eight.
  const std::vector<Case> cases = {
      {configBytes(
           {" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 1 ", " .24 ", "WEST", " 60 ", " 40 "}),
       configBytes(
           {" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 1 ", " .24 ", "WEST", " 60 ", " 40 "})},
      {configBytes({" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 0 ", "WEST", " 60 ", " 40 "}),
       configBytes({" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 0 ", "WEST", " 60 ", " 40 "})},
      // A flag other than 1 has no rate: what follows is the data file name.
      {configBytes({" 0 ", "Color", " 0 ", "Daisy Wheel", " 2 ", "WEST", " 60 ", " 40 "}),
       configBytes({" 0 ", "Color", " 0 ", "Daisy Wheel", " 2 ", "WEST", " 60 ", " 40 "})},
  };
  for (const Case& c : cases) {
    DefaultsFixture f(c.in);
    // Item 6 is needed because item 5 writes nothing when there are no edits.
    f.keys({"6", " "});
    EXPECT_EQ(f.run(), Ended::Restarted);
    EXPECT_EQ(f.file(kConfigFile), c.out);
  }
}

TEST(SetDefaults, HelpScreen) {
  DefaultsFixture f;
  f.keys({"7"});
  EXPECT_EQ(f.run(), Ended::Waiting);
  EXPECT_EQ(f.row(1), "Set Defaults - Help Screen");
  EXPECT_EQ(f.row(2), std::string(26, '\xCD'));
  EXPECT_EQ(f.row(4), "    Use the Set Defaults screens to change the way Talvorin PC works.");
  EXPECT_EQ(f.row(18), "Default Speed - Set the default speeds used to calculate driving times.");
  EXPECT_EQ(f.row(22), "       done with option number 6.  Options 5 and 7 are self-explanatory.");
  EXPECT_EQ(f.row(23), "");
  EXPECT_EQ(f.row(24), "          <<<<< Press any key or left Mouse button to continue >>>>>");

  // The first run stopped inside the help screen, so a fresh fixture shows that a click closes it
  // and brings the menu back.
  DefaultsFixture g;
  g.keys({"7"});
  g.click(1, 1);
  EXPECT_EQ(g.run(), Ended::Waiting);
  EXPECT_EQ(g.row(1), "Set Defaults");
  EXPECT_EQ(g.row(15), "    Change which item?");
}

TEST(SetDefaults, FileFailuresAreReportedAndChangeNothing) {
  {
    SCOPED_TRACE("no configuration file");
    DefaultsFixture f("");
    // This key ends the error report. The screen then returns without showing a menu and without
    // creating a file.
    f.keys({" "});
    EXPECT_EQ(f.run(), Ended::Returned);
    EXPECT_EQ(f.file(kConfigFile), "<none>");
  }
  {
    SCOPED_TRACE("a broken configuration file");
    // The file breaks off after the printer code, so the printer name and all that follows are
    // absent.
    const std::string broken = configBytes({" 0 ", "Color", " 1 "});
    DefaultsFixture f(broken);
    f.keys({"6"});
    EXPECT_EQ(f.run(), Ended::Returned);  // the key ended the report, it chose no item
    EXPECT_NE(f.row(4).find("TALVORIN.CFG"), std::string::npos) << f.row(4);
    EXPECT_EQ(f.row(24), "            << Press any key or the left mouse button to continue >>");
    EXPECT_EQ(f.file(kConfigFile), broken);
  }
  {
    SCOPED_TRACE("the file cannot be written");
    DefaultsFixture f;
    const fs::path moved = f.dir.string() + "_moved";
    // The move happens after the configuration is read and before it is saved, so the save finds
    // no directory at app.dir and fails.
    f.console.onFirstPoll = [&] { fs::rename(f.dir, moved); };
    f.keys({"1", "4", "6", " "});
    EXPECT_EQ(f.run(), Ended::Returned);  // no restart
    EXPECT_NE(f.row(4).find("could not be saved"), std::string::npos) << f.row(4);
    // file() looks in f.dir, which no longer exists under that name, so the moved copy is read
    // directly.
    std::ifstream in(moved / kConfigFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kPlainConfig);
    // The fixture's destructor removes only f.dir, so the renamed directory has to go here.
    fs::remove_all(moved);
  }
  {
    SCOPED_TRACE("the driving times cannot be rebuilt");
    for (bool answered : {false, true}) {
      DefaultsFixture f;
      // The network file is removed before the run, so the rebuild that the new speed calls for
      // has nothing to read.
      fs::remove(f.dir / "TALVORIN.DAT");
      f.keys({"4", "60", "Enter", "Enter", "5"});
      if (answered) f.keys({" "});
      EXPECT_EQ(f.run(), answered ? Ended::Returned : Ended::Waiting);
      if (!answered) {
        EXPECT_NE(f.row(4).find("could not be re-calculated"), std::string::npos) << f.row(4);
      }
      EXPECT_EQ(f.config().interstateMph, 60);  // the settings were saved all the same
      EXPECT_EQ(f.file("TALVORIN.TIM"), "<none>");
    }
  }
}

}  // namespace
}  // namespace tv
