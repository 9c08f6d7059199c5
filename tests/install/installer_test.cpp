// The installer on the headless console over scratch directories: each question's
// refusals and defaults, the bytes of TALVORIN.CFG, the copy of the sample network
// without overwriting, Esc, and where the sample and the program to start are found.
#include "install/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "network/network.h"
#include "support/scratch_dir.h"
#include "textio/textio.h"
#include "ui/console.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::crlf;
using testing::ScratchDir;

// Keys are queued on a headless console before runInstaller starts, and the tests then look at its
// outcome, the screen rows and the files in a scratch directory. The questions come in a fixed
// order: display, printer, data file, mileage rate, speed for 65 mph areas, speed for 55 mph
// areas. A seventh, about copying the sample, follows when a sample directory is given and the
// chosen .DAT file is absent. When the queue runs dry the console throws ScriptExhausted, which
// leaves the screen at the open question for checking. The reply parsers, the path searches and
// the argument parser are also called directly, without a console.
const fs::path kSample = fs::path(TALVORIN_SOURCE_DIR) / "data";

std::string fileBytes(const fs::path& p) {
  std::string out;
  readFileBytes(p, out);
  return out;
}

// What the installer writes when every question is answered with Enter on a fresh
// directory.
const std::string kDefaultConfig = crlf(
    {" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 0 ", "TALVORIN", " 55 ", " 45 "});

// No sample directory is set here, so six answers finish a run unless a test fills in
// places.sampleDir. Tests that run the installer repeatedly build a fresh console and Tui for each
// run, because queued keys, the log and the screen belong to those objects.
struct InstallFixture : ::testing::Test {
  ScratchDir work;
  HeadlessConsole console;
  Tui tui;
  InstallPlaces places;
  void SetUp() override {
    tui.console = &console;
    places.workDir = work.path;
  }
  // Keys: names of keyCode(), or text typed as it is when it starts with "=".
  void script(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
      if (!k.empty() && k[0] == '=')
        typeText(console, k.substr(1));
      else
        pressKey(console, k);
    }
  }
  // The whole script has to be queued before the call, since runInstaller doesn't return until it
  // finishes or throws.
  InstallOutcome run(const std::vector<std::string>& keys) {
    script(keys);
    return runInstaller(tui, places);
  }
  std::string row(int r) const { return rowTextTrimmed(tui.screen, r); }
  std::vector<std::string> filesInWork() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work.path)) names.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(InstallFixture, EnterEverywhereWritesTheDefaults) {
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}), InstallOutcome::Written);
  EXPECT_EQ(work.read(kConfigFile), kDefaultConfig);
  EXPECT_EQ(row(10), "    Display type ............. Color");
  EXPECT_EQ(row(11), "    Printer type ............. IBM Proprinter (or compatible)");
  EXPECT_EQ(row(12), "    Data file name ........... TALVORIN");
  // The summary lists the data file before the rate, while the file stores the rate flag before
  // the name. "none" on the screen is flag " 0 " with no rate line, which gives eight lines in the
  // file.
  EXPECT_EQ(row(13), "    Mileage rate ............. none");
  EXPECT_EQ(row(14), "    Speed for 65 mph areas ... 55");
  EXPECT_EQ(row(15), "    Speed for 55 mph areas ... 45");
  EXPECT_EQ(row(18), "TALVORIN.CFG is written.");
  // A refused reply logs a beep, so an empty log shows that each answer was taken the first time.
  EXPECT_TRUE(console.log.empty());
}

TEST_F(InstallFixture, TypedAnswersAreWrittenInTheProgramsOwnForm) {
  // Menu numbers aren't the stored codes: display choice 3 is stored as 2. "maps.dat" loses its
  // extension and is put in capitals, ".24" sets the flag to 1 and adds the rate line, and the
  // blanks around " 50 " are dropped before it is parsed.
  EXPECT_EQ(run({"=3", "Enter", "=2", "Enter", "=maps.dat", "Enter", "=.24", "Enter", "=60",
                 "Enter", "= 50 ", "Enter"}),
            InstallOutcome::Written);
  EXPECT_EQ(work.read(kConfigFile),
            crlf({" 2 ", "Hercules", " 2 ", "Epson dot matrix (or compatible)", " 1 ", " .24 ",
                  "MAPS", " 60 ", " 50 "}));
  // The program's own reader takes it back.
  const ConfigFile c = readConfigFile(work.path / kConfigFile);
  EXPECT_EQ(c.dataFileName, "MAPS");
  EXPECT_FLOAT_EQ(c.mileageRate, 0.24f);
}

// Each question in turn gets a wrong reply: the bell, the reason on row 23 and the same
// question again.
TEST_F(InstallFixture, WrongRepliesAreRefusedInPlace) {
  struct Case {
    int enters;  // questions answered with Enter first
    std::string reply;
    std::string prompt;
    std::string message;
  } cases[] = {
      {0, "4", "Display type (<ENTER>=Color)?", "Please enter a number between 1 and 3 only..."},
      {0, "x", "Display type (<ENTER>=Color)?", "Please enter a number between 1 and 3 only..."},
      {1, "0", "Printer type (<ENTER>=IBM Proprinter (or compatible))?",
       "Please enter a number between 1 and 3 only..."},
      {2, "toolongname", "Data file name (<ENTER>=TALVORIN)?",
       "Filenames are limited to 8 characters.  Try again..."},
      {2, "longername.dat", "Data file name (<ENTER>=TALVORIN)?",
       "Filenames are limited to 8 characters.  Try again..."},
      {2, "../maps", "Data file name (<ENTER>=TALVORIN)?",
       "Filenames cannot contain a /.  Try again..."},
      {3, "3.2767", "Mileage rate (<ENTER>=none)?",
       "Please enter a rate below 3.2767 dollars a mile, such as .24, or 0 for none..."},
      {3, "-.2", "Mileage rate (<ENTER>=none)?",
       "Please enter a rate below 3.2767 dollars a mile, such as .24, or 0 for none..."},
      {4, "0", "Speed for 65 mph areas (<ENTER>=55)?",
       "Please enter a whole number of miles per hour from 1 to 32767..."},
      {5, "32768", "Speed for 55 mph areas (<ENTER>=45)?",
       "Please enter a whole number of miles per hour from 1 to 32767..."},
      {5, "4O", "Speed for 55 mph areas (<ENTER>=45)?",
       "Please enter a whole number of miles per hour from 1 to 32767..."},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    HeadlessConsole con;
    Tui t;
    t.console = &con;
    for (int i = 0; i < c.enters; ++i) pressKey(con, "Enter");
    typeText(con, c.reply);
    pressKey(con, "Enter");
    // The exception is the expected end: after the refusal the installer waits for another reply
    // and the queue is empty. Had the reply been accepted, row 21 would show the next prompt, or
    // the run would have finished after the sixth question.
    EXPECT_THROW(runInstaller(t, {dir.path, std::nullopt}), ScriptExhausted) << c.reply;
    EXPECT_EQ(rowTextTrimmed(t.screen, 21), c.prompt) << c.reply;
    EXPECT_EQ(rowTextTrimmed(t.screen, 23), c.message) << c.reply;
    EXPECT_EQ(con.log, std::vector<std::string>{"beep"}) << c.reply;
    EXPECT_FALSE(dir.exists(kConfigFile)) << c.reply;
  }
}

// Each parser returns an empty string when it accepts a reply and the message to show otherwise,
// with the value in its output argument. The output variables are shared between calls, so a value
// has to be checked before the next call to the same parser.
TEST(InstallReplies, FollowTheRulesOfTheSettingsScreens) {
  int code = -1, mph = 0, flag = -1, choice = -1;
  float rate = -1;
  std::string name;
  bool yes = false;
  EXPECT_EQ(displayReply("2", code), "");
  EXPECT_EQ(code, 1);
  // A name may be typed in part and in any case: "herc" is enough for Hercules, code 2.
  EXPECT_EQ(displayReply("herc", code), "");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(printerReply("3", choice), "");
  // printerReply gives an index into kPrinterChoices, not the code that is stored. The third entry
  // has code 0, so the two can't be interchanged.
  EXPECT_EQ(kPrinterChoices[choice].code, 0);
  EXPECT_EQ(dataFileReply("mydata.dat", name), "");
  EXPECT_EQ(name, "MYDATA");
  EXPECT_EQ(dataFileReply("abcdefgh", name), "");
  EXPECT_NE(dataFileReply("ab\"c", name), "");
  // Taking the extension off ".dat" leaves no name at all, which is refused.
  EXPECT_NE(dataFileReply(".dat", name), "");
  EXPECT_EQ(rateReply("3.2766", flag, rate), "");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(rateReply("0", flag, rate), "");
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(rateReply("none", flag, rate), "");
  EXPECT_NE(rateReply("1.2.3", flag, rate), "");
  EXPECT_NE(rateReply(".", flag, rate), "");
  // Overlong numbers must be refused, not overflow or wrap into range. The speed of twenty nines
  // below does the same for a value too large for 64 bits.
  EXPECT_NE(rateReply(std::string(60, '9'), flag, rate), "");
  EXPECT_EQ(speedReply("32767", mph), "");
  EXPECT_EQ(mph, 32767);
  EXPECT_NE(speedReply("99999999999999999999", mph), "");
  EXPECT_EQ(yesNoReply("n", yes), "");
  EXPECT_FALSE(yes);
  EXPECT_NE(yesNoReply("maybe", yes), "");
}

TEST_F(InstallFixture, BackspaceEditsTheReply) {
  // "4" is erased and replaced by "2", giving display code 1, and "mapsx" loses its last letter.
  // If Backspace did nothing, the first reply would be "42" and its refusal would show up in the
  // log.
  EXPECT_EQ(run({"=4", "Backspace", "=2", "Enter", "Enter", "=mapsx", "Backspace", "Enter", "Enter",
                 "Enter", "Enter"}),
            InstallOutcome::Written);
  const ConfigFile c = readConfigFile(work.path / kConfigFile);
  EXPECT_EQ(c.displayCode, 1);
  EXPECT_EQ(c.dataFileName, "MAPS");
  EXPECT_TRUE(console.log.empty());
}

// An existing file's values are the defaults, so Enter everywhere writes it back as
// it was, fields after the ninth included.
TEST_F(InstallFixture, PresentSettingsAreTheDefaults) {
  const std::string present = crlf(
      {" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 1 ", " .3 ", "MAPS", " 62 ", " 48 ", "extra"});
  work.write(kConfigFile, present);
  // Five Enters leave the sixth question open, so its prompt can be checked for the file's own 48
  // along with the summary rows filled so far. This run ends by exception before anything is
  // written, so the second run below reads the same file.
  script({"Enter", "Enter", "Enter", "Enter", "Enter"});
  EXPECT_THROW(runInstaller(tui, places), ScriptExhausted);
  EXPECT_EQ(row(21), "Speed for 55 mph areas (<ENTER>=48)?");
  EXPECT_EQ(row(10), "    Display type ............. Monochrome");
  EXPECT_EQ(row(11), "    Printer type ............. Daisy Wheel");
  EXPECT_EQ(row(12), "    Data file name ........... MAPS");
  EXPECT_EQ(row(13), "    Mileage rate ............. .3");
  EXPECT_EQ(row(14), "    Speed for 65 mph areas ... 62");
  // Monochrome: normal text is colour 1 on colour 0.
  EXPECT_EQ(cellAt(tui.screen, 1, 1).fg, 1);
  EXPECT_EQ(cellAt(tui.screen, 1, 1).bg, 0);

  HeadlessConsole again;
  Tui t;
  t.console = &again;
  for (int i = 0; i < 6; ++i) pressKey(again, "Enter");
  EXPECT_EQ(runInstaller(t, places), InstallOutcome::Written);
  EXPECT_EQ(work.read(kConfigFile), present);
}

// The road classes chosen in the program survive INSTALL run again, as the items after
// them do.
TEST_F(InstallFixture, TheAvoidedRoadClassesAreKept) {
  const std::string present = crlf({" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 1 ", " .3 ",
                                    "MAPS", " 62 ", " 48 ", "Avoid: turnpike, ramp", "extra"});
  work.write(kConfigFile, present);
  for (int i = 0; i < 6; ++i) pressKey(console, "Enter");
  EXPECT_EQ(runInstaller(tui, places), InstallOutcome::Written);
  EXPECT_EQ(work.read(kConfigFile), present);
}

// A configuration that cannot be read is not replaced without a copy: it is kept as
// TALVORIN.CFG.bad (an older one replaced), and the screen says so.
TEST_F(InstallFixture, ABrokenConfigurationIsKeptAsBad) {
  const std::string cases[] = {"garbage\x01\xff", "", " 0 \r\nColor\r\n 1 "};
  work.write("TALVORIN.CFG.bad", "an older one");
  for (const std::string& broken : cases) {
    SCOPED_TRACE(broken);
    work.write(kConfigFile, broken);
    EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}), InstallOutcome::Written);
    EXPECT_EQ(work.read(kConfigFile), kDefaultConfig);
    EXPECT_EQ(work.read("TALVORIN.CFG.bad"), broken);
    EXPECT_EQ(row(20), "The old one could not be read; it is kept as TALVORIN.CFG.bad.");
  }
  // A readable one is replaced as before, and no copy is made of it.
  fs::remove(work.path / "TALVORIN.CFG.bad");
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}), InstallOutcome::Written);
  EXPECT_FALSE(fs::exists(work.path / "TALVORIN.CFG.bad"));
  EXPECT_EQ(row(20), "");
}

// What a killed writer left of its own files goes once it is ten minutes old: the
// temporary files of the network's files and of the configuration, and the old scratch
// folder of driving times. Fresh ones may belong to a writer still running.
TEST_F(InstallFixture, StaleLeftoversOfKilledWritersAreRemoved) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(11);
  for (const char* f : {".TALVORIN.DAT.a1b2c3", ".TALVORIN.CFG.zz9zz9", ".TALVORIN.JNL.q1q1q1",
                        ".TALVORIN.CTY.fresh1", ".OTHER.DAT.a1b2c3"})
    work.write(f, "x");
  fs::create_directory(work.path / ".TALVORIN.times");
  work.write(".TALVORIN.times/TALVORIN.DAT", "x");
  for (const char* f : {".TALVORIN.DAT.a1b2c3", ".TALVORIN.CFG.zz9zz9", ".TALVORIN.JNL.q1q1q1",
                        ".OTHER.DAT.a1b2c3", ".TALVORIN.times"})
    fs::last_write_time(work.path / f, old);
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}), InstallOutcome::Written);
  EXPECT_EQ(filesInWork(), (std::vector<std::string>{".OTHER.DAT.a1b2c3", ".TALVORIN.CTY.fresh1",
                                                     "TALVORIN.CFG"}));
}

// Values no question would accept are not offered: the defaults take their place.
TEST_F(InstallFixture, UnusablePresentValuesFallBackToTheDefaults) {
  // Each value breaks a rule of its question: codes 7 and 9 aren't on the menus, rate 5 is over
  // the limit, the name has eleven characters, and neither speed is positive. readConfigFile
  // throws on a zero speed, yet the installer must still carry on with its defaults.
  work.write(kConfigFile,
             crlf({" 7 ", "Odd", " 9 ", "Odd", " 1 ", " 5 ", "TOOLONGNAME", " 0 ", " -3 "}));
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}), InstallOutcome::Written);
  EXPECT_EQ(work.read(kConfigFile), kDefaultConfig);
}

TEST_F(InstallFixture, EscAtAnyQuestionWritesNothing) {
  places.sampleDir = kSample;
  const std::string present =
      crlf({" 0 ", "Color", " 0 ", "Daisy Wheel", " 0 ", "MAPS", " 55 ", " 45 "});
  // The count goes up to 6 because the sample directory brings in the copy question. Esc there
  // comes after the six settings are answered, so this also checks that the configuration isn't
  // saved before the copy question is settled.
  for (int enters = 0; enters <= 6; ++enters) {
    for (bool withFile : {false, true}) {
      ScratchDir dir;
      if (withFile) dir.write(kConfigFile, present);
      HeadlessConsole con;
      Tui t;
      t.console = &con;
      for (int i = 0; i < enters; ++i) pressKey(con, "Enter");
      // A half-typed reply is pending when Esc arrives; it must be dropped, not taken as an
      // answer.
      typeText(con, "1");
      pressKey(con, "Esc");
      EXPECT_EQ(runInstaller(t, {dir.path, kSample}), InstallOutcome::Cancelled) << enters;
      // Counting files also catches a copied network file or a leftover temporary one, which a
      // look at TALVORIN.CFG alone would miss.
      size_t files = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++files;
      EXPECT_EQ(files, withFile ? 1u : 0u) << enters;
      if (withFile) {
        EXPECT_EQ(dir.read(kConfigFile), present) << enters;
      }
    }
  }
}

TEST_F(InstallFixture, CopiesTheSampleNetworkUnderTheChosenName) {
  struct Case {
    std::string name;  // typed at the data file question, "" for Enter
    std::string base;
  } cases[] = {{"", "TALVORIN"}, {"maps", "MAPS"}};
  for (const Case& c : cases) {
    ScratchDir dir;
    // Up to the copy question, then once more with Enter there.
    for (bool answer : {false, true}) {
      HeadlessConsole con;
      Tui t;
      t.console = &con;
      pressKey(con, "Enter");
      pressKey(con, "Enter");
      typeText(con, c.name);
      for (int i = 0; i < 4; ++i) pressKey(con, "Enter");
      if (!answer) {
        EXPECT_THROW(runInstaller(t, {dir.path, kSample}), ScriptExhausted);
        EXPECT_EQ(rowTextTrimmed(t.screen, 18),
                  c.base + ".DAT is not in this directory.  The sample network can be copied here");
        EXPECT_EQ(rowTextTrimmed(t.screen, 21), "Copy the sample network here ([Y]/N)?");
        continue;
      }
      pressKey(con, "Enter");
      EXPECT_EQ(runInstaller(t, {dir.path, kSample}), InstallOutcome::Written);
      EXPECT_EQ(rowTextTrimmed(t.screen, 16), "    Copy the sample network .. Yes");
    }
    for (const char* ext : kNetworkExtensions)
      EXPECT_EQ(fileBytes(dir.path / (c.base + ext)),
                fileBytes(kSample / (std::string("TALVORIN") + ext)))
          << c.base << ext;
    EXPECT_EQ(fileBytes(dir.path / (c.base + ".GEO")), fileBytes(kSample / "TALVORIN.GEO"));
  }
}

// The coordinates go with the sample's network file, and a sample without them is
// still a sample.
TEST(InstallCopyTest, TheCoordinatesComeWithTheSampleNetworkFileOnly) {
  ScratchDir sample;
  for (const char* ext : kNetworkExtensions)
    sample.write(std::string("TALVORIN") + ext,
                 fileBytes(kSample / (std::string("TALVORIN") + ext)));
  {
    ScratchDir dir;
    dir.write("TALVORIN.DAT", "my own");
    sample.write("TALVORIN.GEO", "3\r\n");
    EXPECT_EQ(copySampleNetwork(sample.path, dir.path, "TALVORIN", 55, 45),
              std::vector<std::string>{"TALVORIN.DAT"});
    EXPECT_FALSE(dir.exists("TALVORIN.GEO"));
  }
  {
    ScratchDir dir;
    fs::remove(sample.path / "TALVORIN.GEO");
    EXPECT_TRUE(copySampleNetwork(sample.path, dir.path, "MAPS", 55, 45).empty());
    EXPECT_TRUE(dir.exists("MAPS.STA"));
    EXPECT_FALSE(dir.exists("MAPS.GEO"));
  }
}

TEST_F(InstallFixture, NoCopyWhenRefusedOrWhenTheDataFileIsThere) {
  places.sampleDir = kSample;
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "=n", "Enter"}),
            InstallOutcome::Written);
  EXPECT_EQ(filesInWork(), std::vector<std::string>{kConfigFile});

  // The network file is there: the question is not asked at all.
  ScratchDir dir;
  // The .DAT file alone decides whether the copy is offered. The companion files are missing here,
  // and the installer neither asks about them nor creates them.
  dir.write("TALVORIN.DAT", "mine");
  HeadlessConsole con;
  Tui t;
  t.console = &con;
  for (int i = 0; i < 6; ++i) pressKey(con, "Enter");
  EXPECT_EQ(runInstaller(t, {dir.path, kSample}), InstallOutcome::Written);
  EXPECT_EQ(dir.read("TALVORIN.DAT"), "mine");
  EXPECT_FALSE(dir.exists("TALVORIN.TIM"));
}

TEST_F(InstallFixture, ACopyNeverReplacesAFile) {
  places.sampleDir = kSample;
  work.write("TALVORIN.CTY", "my own");
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}),
            InstallOutcome::Written);
  EXPECT_EQ(work.read("TALVORIN.CTY"), "my own");
  EXPECT_EQ(fileBytes(work.path / "TALVORIN.STA"), fileBytes(kSample / "TALVORIN.STA"));
  EXPECT_EQ(row(19), "Kept as they were: TALVORIN.CTY.");
  // Nothing is left over from the copies.
  EXPECT_EQ(filesInWork(),
            (std::vector<std::string>{"TALVORIN.CFG", "TALVORIN.CTY", "TALVORIN.DAT",
                                      "TALVORIN.GEO", "TALVORIN.STA", "TALVORIN.TIM"}));
}

// Other speeds than the sample's: its driving times would be wrong, so they are made
// from the network with the chosen speeds.
TEST_F(InstallFixture, OtherSpeedsGetTheirOwnDrivingTimes) {
  places.sampleDir = kSample;
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "=65", "Enter", "=50", "Enter", "Enter"}),
            InstallOutcome::Written);
  ScratchDir expected;
  fs::copy_file(kSample / "TALVORIN.DAT", expected.path / "TALVORIN.DAT");
  writeDrivingTimes(expected.path, "TALVORIN", 65, 50);
  EXPECT_EQ(work.read("TALVORIN.TIM"), expected.read("TALVORIN.TIM"));
  EXPECT_NE(work.read("TALVORIN.TIM"), fileBytes(kSample / "TALVORIN.TIM"));
  EXPECT_EQ(filesInWork().size(), 6u);
}

TEST_F(InstallFixture, AFileThatCannotBeWrittenIsReported) {
  // The folder "gone" is never created, so saving the configuration fails after the sixth answer.
  places.workDir = work.path / "gone";
  EXPECT_EQ(run({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "x"}),
            InstallOutcome::Failed);
  EXPECT_NE(row(18).find("could not be saved"), std::string::npos) << row(18);
  EXPECT_EQ(row(24), "Press any key to leave the installer...");
  // The extra "x" in the script is the key that leaves the error screen. An empty queue shows that
  // the installer waited for it before returning Failed.
  EXPECT_TRUE(console.script.empty());
}

// The mode is set with chmod because a stream creates files without execute permission and subject
// to the umask. The stream is a temporary, so the file is written and closed before its mode
// changes.
void touch(const fs::path& p, mode_t mode) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
  ::chmod(p.c_str(), mode);
}

TEST(InstallPlacesTest, TheSampleIsFoundInstalledOrFromTheBuildDirectory) {
  ScratchDir root;
  const fs::path libexec = root.path / "libexec" / "talvorin";
  const fs::path share = root.path / "share" / "talvorin";
  fs::create_directories(libexec);
  const fs::path source = root.path / "src" / "data";
  for (const char* ext : kNetworkExtensions) touch(source / (std::string("TALVORIN") + ext), 0644);
  EXPECT_EQ(findSampleNetwork(libexec, source), std::nullopt);  // not a build directory
  // CMakeCache.txt beside the installer is what marks a build directory; until it exists the
  // source folder is ignored, even with a complete sample in it.
  touch(libexec / "CMakeCache.txt", 0644);
  EXPECT_EQ(findSampleNetwork(libexec, source), source);
  // Three of the four files are not a sample.
  for (const char* ext : {".DAT", ".TIM", ".CTY"})
    touch(share / (std::string("TALVORIN") + ext), 0644);
  EXPECT_EQ(findSampleNetwork(libexec, source), source);
  // The fourth file completes the installed sample, which now wins over the source folder although
  // the build marker is still there.
  touch(share / "TALVORIN.STA", 0644);
  EXPECT_EQ(findSampleNetwork(libexec, source), share);
}

// Candidates are added from the lowest priority to the highest while the earlier ones stay in
// place, so each new result shows that one place outranks another. The installed program is looked
// for in bin, two levels above the installer's folder.
TEST(InstallPlacesTest, TheProgramBesideWinsThenTheStarterThenTheInstalledOne) {
  ScratchDir root;
  const fs::path libexec = root.path / "libexec" / "talvorin";
  const fs::path starter = root.path / "elsewhere" / "talvorin";
  fs::create_directories(libexec);
  EXPECT_EQ(programToStart(libexec, starter), std::nullopt);
  touch(root.path / "bin" / "talvorin", 0755);
  EXPECT_EQ(programToStart(libexec, starter), root.path / "bin" / "talvorin");
  touch(starter, 0755);
  EXPECT_EQ(programToStart(libexec, starter), starter);
  // Existing isn't enough: with mode 0644 the file beside the installer is passed over, and the
  // chmod below is what makes it win.
  touch(libexec / "talvorin", 0644);  // not runnable
  EXPECT_EQ(programToStart(libexec, starter), starter);
  ::chmod((libexec / "talvorin").c_str(), 0755);
  EXPECT_EQ(programToStart(libexec, starter), libexec / "talvorin");
  EXPECT_EQ(programToStart(libexec, std::nullopt), libexec / "talvorin");
}

TEST(InstallArgsTest, NamesTheStarterAndPassesTheRestOn) {
  // The "--" ends the installer's own options, so the second "--program" goes through as a plain
  // argument and doesn't ask for a value.
  InstallArgs a = parseInstallArgs({"--program", "/opt/bin/talvorin", "--", "/C", "--program"});
  EXPECT_EQ(a.startedBy, fs::path("/opt/bin/talvorin"));
  EXPECT_EQ(a.programArgs, (std::vector<std::string>{"/C", "--program"}));
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(parseInstallArgs({}).startedBy, std::nullopt);
  // An argument meant for the program is an error unless "--" comes first, and so is "--program"
  // with no path after it.
  EXPECT_NE(parseInstallArgs({"/C"}).error, "");
  EXPECT_NE(parseInstallArgs({"--program"}).error, "");
}

}  // namespace
}  // namespace tv
