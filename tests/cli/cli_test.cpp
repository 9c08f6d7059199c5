// talvorin-cli end to end: the built program run in a scratch directory on small
// fixtures, its output compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "config/config.h"
#include "textio/cp437.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::crlf;
using testing::kHeavyText;
using testing::kLightText;
using testing::lf;
using testing::readAll;
using testing::writeFile;
using Result = testing::CliResult;

// Springfield - Decatur - Effingham - Vandalia by road, and a direct interstate from
// Springfield to Vandalia that is longer in miles but shorter in time. Salem, Bend and
// BEND are a group of their own; Ghost is deleted.
const std::string kDat = crlf({
    "8,2",
    "1,Springfield,IL,2",
    "2,72,39,4,55,120",
    "2,Decatur,IL,2",
    "1,72,39,3,-51,70",
    "3,Effingham,IL,2",
    "2,-51,70,4,0,8",
    "4,Vandalia,IL,2",
    "3,0,8,1,55,120",
    "5,Salem,OR,1",
    "6,-20,50",
    "6,Bend,OR,2",
    "5,-20,50,8,-20,30",
    "7,Ghost,IL,0",
    "8,BEND,OR,1",
    "6,-20,30",
});

// SetUp also runs the times command through prepare, so a test starts with a matching network
// file, driving-time file and configuration and may damage any of them.
struct Cli : testing::CliFixture {
  void SetUp() override { prepare(kDat); }
};

// This and kSpeeds have to stay above kByMiles: strings at namespace scope are initialised in the
// order of their definitions, and kByMiles copies both.
const std::string kHeadings =
    "    CITY                  ROUTE       DISTANCE    TOTAL     TIME       TOTAL";
// Closes each route printout, and the mileage cost test uses it as the place where the cost lines
// go in.
const std::string kSpeeds = "                Interstates = 55 Mph and Non-Interstates = 45 Mph";

// By miles the three-leg road: 39 miles at 55 mph are 0:43, 70 at 45 are 1:33 and 8 at
// 45 (a turnpike always uses the lower speed) are 0:11.
const std::string kByMiles = lf({
    "                  Shortest Distance Route From Springfield, IL",
    "                                 To Vandalia, IL",
    "",
    "",
    kHeadings,
    "    " + kHeavyText,
    "    Springfield, IL       I- 72          39         39      0:43        0:43",
    "    Decatur, IL           US- 51         70        109      1:33        2:16",
    "    Effingham, IL       TURNPIKE          8        117      0:11        2:27",
    "    " + kLightText,
    "    Vandalia, IL                                   117                  2:27",
    kSpeeds,
});

// The full printout is compared, so column positions and line ends count as well as the figures.
// The direct road is 120 miles against 39 + 70 + 8 = 117, so the three legs win.
TEST_F(Cli, RouteByMilesByteForByte) {
  Result r = run({"route", "1", "4"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, kByMiles);
  EXPECT_EQ(r.err, "");
  // Names find the same cities, exactly or without regard to case.
  EXPECT_EQ(run({"route", "Springfield, IL", "Vandalia,IL"}).out, kByMiles);
  // No city is spelled like this, so both names are found only by the case-blind comparison.
  EXPECT_EQ(run({"route", "springfield, il", "VANDALIA, IL"}).out, kByMiles);
}

TEST_F(Cli, RouteByTimeTakesTheFasterInterstate) {
  // Driving-time file: 120 miles at 55 are 131 minutes against 43 + 94 + 9 by road.
  Result r = run({"route", "--time", "1", "4"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out,
            lf({
                "                  Shortest Time     Route From Springfield, IL",
                "                                 To Vandalia, IL",
                "",
                "",
                kHeadings,
                "    " + kHeavyText,
                "    Springfield, IL       I- 55         120        120      2:11        2:11",
                "    " + kLightText,
                "    Vandalia, IL                                   120                  2:11",
                kSpeeds,
            }));
  EXPECT_EQ(run({"route", "1", "4", "--time"}).out, r.out);
}

TEST_F(Cli, RouteWithMileageCost) {
  writeConfig(1, 1, 0.24f);
  Result r = run({"route", "1", "4"});
  EXPECT_EQ(r.exit, 0) << r.err;
  std::string expected = kByMiles;
  const std::string speeds = kSpeeds + "\n";
  expected.replace(expected.find(speeds), speeds.size(),
                   lf({
                       "",
                       "",
                       "                       Mileage rate is 24 cents per mile",
                       "                  Total mileage cost at this rate is: $  28.08",
                       "                      Round trip mileage cost is: $  56.16",
                       kSpeeds,
                   }));
  EXPECT_EQ(r.out, expected);
}

std::string replacedAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// --format printer is the program's printout: the printer's set-up, the title and
// date block, the listing with the printer code's rules and a form feed, in code page
// 437 with CR LF. Text is the same listing read as UTF-8 with LF ends and the screen's
// box rules, whatever the printer. (Trips with stops: tests/screens/cli_printout_test.)
TEST_F(Cli, PrinterFormatAndTextAreOneListing) {
  const struct {
    int printerCode;
    std::string prefix;
    char heavy, light;
  } cases[] = {{0, "", '=', '-'},
               {1, "", '\xCD', '\xC4'},
               {2, "\x1bt\x01\r\n", '\xCD', '\xC4'},
               {3, "", '=', '-'},
               {7, "", '=', '-'}};
  const std::string block = "\x0e\r\n" + std::string(34, ' ') + "Talvorin PC\r\n\r\n" +
                            std::string(31, ' ') + "Today is ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printerCode);
    writeConfig(c.printerCode, 0, 0);
    const Result printed = run({"route", "--format", "printer", "1", "4"});
    ASSERT_EQ(printed.exit, 0) << printed.err;
    const Result text = run({"route", "1", "4"});
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out.find('\r'), std::string::npos);

    // The page of the printout, its block taken off and read as text, is the text.
    std::string pages = printed.out, asText;
    int pageCount = 0;
    while (!pages.empty()) {
      ASSERT_EQ(pages.rfind(c.prefix + block, 0), 0u) << pages.substr(0, 80);
      const size_t listing = pages.find("\r\n\r\n", c.prefix.size() + block.size()) + 4;
      const size_t end = pages.find("\x0c\r\n", listing);
      ASSERT_NE(end, std::string::npos);
      std::string page = pages.substr(listing, end - listing);
      pages.erase(0, end + 3);
      ++pageCount;
      EXPECT_NE(page.find(std::string(72, c.heavy)), std::string::npos);
      EXPECT_NE(page.find(std::string(72, c.light)), std::string::npos);
      page = replacedAll(page, "\r\n", "\n");
      page = replacedAll(page, std::string(72, c.heavy), std::string(72, '\xCD'));
      page = replacedAll(page, std::string(72, c.light), std::string(72, '\xC4'));
      asText += cp437ToUtf8(page);
    }
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(asText, text.out);
  }
  EXPECT_EQ(run({"table", "--format", "printer", "1", "4"}).exit, 2);
}

TEST_F(Cli, RouteErrors) {
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* inError;
  };
  const std::vector<Case> cases = {
      {{"route", "1", "5"}, 1, "no route from Springfield, IL to Salem, OR"},
      {{"route", "1", "99"}, 2, "no city number 99"},
      {{"route", "0", "1"}, 2, "no city number 0"},
      {{"route", "1", "7"}, 2, "deleted"},
      {{"route", "Nowhere, XX", "1"}, 2, "no city is named \"Nowhere, XX\""},
      {{"route", "Spring", "1"}, 2, "as a number or as \"Name, ST\""},
      {{"route", "bend, or", "1"}, 2, "ambiguous: it names cities 6, 8"},
      {{"route", "1", "Springfield, IL"}, 2, "the same"},
      {{"route", "--time", "4", "4"}, 2, "the same"},
      {{"route", "1"}, 2, "Usage:"},
      {{"route", "--fast", "1", "2"}, 2, "unknown option '--fast'"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (auto& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    Result r = run(c.args);
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
  }
  // The exact and the case-blind match of one city are one match, not two.
  EXPECT_EQ(run({"route", "Bend, OR", "5"}).exit, 0);
}

TEST_F(Cli, BrokenOrMissingFiles) {
  struct Case {
    const char* what;
    const char* file;
    const char* bytes;  // nullptr removes the file
    const char* inError;
  };
  // The city number tells where reading stopped. The network file breaks off inside record 2, and
  // a driving-time file of two lines serves cities 1 and 2 and runs out at 3.
  const std::vector<Case> cases = {
      {"network file cut short", "TALVORIN.DAT",
       "8,2\r\n1,Springfield,IL,2\r\n2,72,39,4,55,120\r\n2,Decatur",
       "appears to have an error in it.  The error occurred while loading the data at city number "
       "2."},
      {"driving-time file too short", "TALVORIN.TIM", "43,131\r\n43,94\r\n", "at city number 3."},
      {"no driving-time file", "TALVORIN.TIM", nullptr, "'talvorin-cli times' creates it"},
      {"no network file", "TALVORIN.DAT", nullptr, "The data file TALVORIN.DAT was not found in /"},
      {"no configuration", "TALVORIN.CFG", nullptr, "TALVORIN.CFG was not found"},
  };
  // Taken before the loop, while the files are still whole, so that each case can be undone.
  const std::string dat = readAll(dir / "TALVORIN.DAT"), tim = readAll(dir / "TALVORIN.TIM");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes)
      writeFile(dir / c.file, c.bytes);
    else
      fs::remove(dir / c.file);
    Result r = run({"route", "1", "4"});
    EXPECT_EQ(r.exit, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
    // All three files are put back whichever one the case touched; otherwise the next case would
    // fail for the reason of this one.
    writeFile(dir / "TALVORIN.DAT", dat);
    writeFile(dir / "TALVORIN.TIM", tim);
    writeConfig(0, 0, 0);
  }
}

TEST_F(Cli, TimesRebuildsTheDrivingTimeFile) {
  // One line per city, with the minutes of its connections in record order, rounded up: 70 miles
  // at 45 mph are 93.3 and stored as 94, although the printout shows 1:33, while 30 miles are
  // exactly 40. Ghost has no connections and still gets a line, " 0 ".
  EXPECT_EQ(readAll(dir / "TALVORIN.TIM"),
            crlf({"43,131", "43,94", "94,9", "9,131", "67", "67,40", " 0 ", "40"}));
  // A speed of 0 is refused and the old file kept.
  ConfigFile c;
  c.interstateMph = 0;
  writeFile(dir / kConfigFile, configFileBytes(c));
  // Read before the run, so the comparison below also catches a file that was emptied or partly
  // written before the speed was refused.
  const std::string before = readAll(dir / "TALVORIN.TIM");
  Result r = run({"times"});
  EXPECT_EQ(r.exit, 4);
  EXPECT_NE(r.err.find("field 8"), std::string::npos) << r.err;
  EXPECT_EQ(readAll(dir / "TALVORIN.TIM"), before);
  EXPECT_EQ(run({"times", "extra"}).exit, 2);
}

TEST_F(Cli, CheckListsFindingsWithLineAndCity) {
  Result r = run({"check"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_EQ(r.out,
            "line 10: city 5: no road to the rest of the network: its group of 3 cities is cut "
            "off from the largest group of 4\n"
            "line 12: city 6: no road to the rest of the network: its group of 3 cities is cut "
            "off from the largest group of 4\n"
            "line 15: city 8: no road to the rest of the network: its group of 3 cities is cut "
            "off from the largest group of 4\n");
  // Both cities list the road with the same number and length, so there is nothing to report.
  writeFile(dir / "CLEAN.DAT", crlf({"2,1", "1,A,IL,1", "2,95,60", "2,B,IL,1", "1,95,60"}));
  r = run({"check", "CLEAN.DAT"});
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out, "");
  r = run({"check", "MISSING.DAT"});
  EXPECT_EQ(r.exit, 4);
  EXPECT_NE(r.err.find("MISSING.DAT was not found in /"), std::string::npos) << r.err;
}

TEST_F(Cli, IndexBuildsTheSortedFilesAndTheTimes) {
  // SetUp has already created this file; without removing it the last check would pass even if
  // index never wrote one.
  fs::remove(dir / "TALVORIN.TIM");
  Result r = run({"index"});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "TALVORIN.CTY"));
  EXPECT_TRUE(fs::exists(dir / "TALVORIN.STA"));
  EXPECT_TRUE(fs::exists(dir / "TALVORIN.TIM"));
}

// The writers of derived files refuse every network file that route refuses, naming
// the file and the city, and leave the files they would have replaced as they were.
TEST_F(Cli, DerivedFileWritersRefuseWhatTheLoaderRefuses) {
  struct Case {
    const char* what;
    std::string dat;
    const char* inError;
  };
  // The row with the zero byte passes its length, 45, because a string built from the bare literal
  // would end at that byte. The blank after \0 matters too: a digit directly behind it would
  // become part of the escape.
  const std::vector<Case> cases = {
      {"negative city count", crlf({"-1,2"}), "city count (-1)"},
      {"capacity 0", crlf({"2,0", "1,A,IL,1", "2,95,60", "2,B,IL,1", "1,95,60"}),
       "city record 1: the connection count 1 is above the capacity 0"},
      {"negative capacity", crlf({"2,-1", "1,A,IL,1", "2,95,60"}), "connection capacity (-1)"},
      {"neighbour 0", crlf({"2,1", "1,A,IL,1", "0,95,60", "2,B,IL,1", "1,95,60"}),
       "city record 1: connection 1 names city 0"},
      {"neighbour N + 1", crlf({"2,1", "1,A,IL,1", "3,95,60", "2,B,IL,1", "1,95,60"}),
       "names city 3"},
      {"NUL in a number",
       std::string("2,1\r\n1,A,IL,1\r\n2,9\0 5,60\r\n2,B,IL,1\r\n1,95,60\r\n", 45),
       "city record 1: Type mismatch"},
      {"record number not its position",
       crlf({"2,1", "1,Alpha,IL,1", "2,95,60", "1,Beta,IN,1", "1,95,60"}),
       "city record 2: its city number is 1"},
  };
  for (const char* command : {"times", "index"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command) + ": " + c.what);
      // Each file is given its own name as content, so a file that was rewritten, emptied or
      // swapped with another shows up in the comparison at the end. They are written anew for each
      // case and command.
      for (const char* f : {"TALVORIN.TIM", "TALVORIN.CTY", "TALVORIN.STA"})
        writeFile(dir / f, std::string("good ") + f);
      writeFile(dir / "TALVORIN.DAT", c.dat);
      Result r = run({command});
      EXPECT_EQ(r.exit, 4);
      EXPECT_NE(r.err.find("TALVORIN.DAT"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
      EXPECT_EQ(run({"route", "1", "2"}).exit, 4);
      for (const char* f : {"TALVORIN.TIM", "TALVORIN.CTY", "TALVORIN.STA"})
        EXPECT_EQ(readAll(dir / f), std::string("good ") + f);
    }
  }
}

// Every message names the file and says what is wrong with it.
TEST_F(Cli, MessagesNameTheFileAndWhatIsWrong) {
  const std::string dat = readAll(dir / "TALVORIN.DAT");
  auto configWithName = [&](const std::string& name) {
    ConfigFile c;
    c.dataFileName = name;
    writeFile(dir / kConfigFile, configFileBytes(c));
  };
  {
    SCOPED_TRACE("a folder in place of the network file");
    fs::remove(dir / "TALVORIN.DAT");
    fs::create_directory(dir / "TALVORIN.DAT");
    for (const char* command : {"route", "times", "index", "check"}) {
      Result r = command == std::string("route") ? run({command, "1", "2"}) : run({command});
      EXPECT_EQ(r.exit, 4);
      EXPECT_NE(r.err.find("TALVORIN.DAT in " + dir.string() + " is a folder"), std::string::npos)
          << command << ": " << r.err;
    }
    fs::remove(dir / "TALVORIN.DAT");
    writeFile(dir / "TALVORIN.DAT", dat);
  }
  {
    SCOPED_TRACE("no configuration file");
    fs::remove(dir / kConfigFile);
    Result r = run({"times"});
    EXPECT_EQ(r.err, "talvorin-cli: TALVORIN.CFG was not found in " + dir.string() +
                         "; run it in the folder that holds your data, or give -C DIR\n");
  }
  const std::vector<std::pair<std::string, std::string>> names = {
      {std::string("TAL\0VORIN", 9), "field 7 (data file name) holds a zero byte"},
      {std::string(300, 'A'), "field 7 (data file name) is 300 characters long"},
  };
  for (const auto& [name, inError] : names) {
    SCOPED_TRACE(inError);
    configWithName(name);
    for (const char* command : {"times", "index", "check"}) {
      Result r = run({command});
      EXPECT_EQ(r.exit, 4);
      EXPECT_NE(r.err.find("TALVORIN.CFG: " + inError), std::string::npos) << r.err;
    }
  }
  configWithName(std::string(kMaxDataFileName, 'A'));
  EXPECT_NE(run({"times"}).err.find("was not found"), std::string::npos);
}

TEST_F(Cli, HelpVersionAndUsageErrors) {
  for (const char* a : {"--help", "-h"}) {
    Result r = run({a});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out.rfind("Usage: talvorin-cli", 0), 0u);
    EXPECT_EQ(r.err, "");
    // Every line fits an 80-column terminal.
    size_t at = 0;
    for (size_t end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
  }
  EXPECT_EQ(run({"route", "--help"}).exit, 0);
  Result v = run({"--version"});
  EXPECT_EQ(v.exit, 0);
  EXPECT_EQ(v.out.rfind("talvorin-cli ", 0), 0u);
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, {"--verbose"}, {"check", "--all"}}) {
    Result r = run(args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: talvorin-cli"), std::string::npos);
  }
  // An unknown command is one line, not the whole usage.
  Result r = run({"frobnicate", "1"});
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.err, "talvorin-cli: unknown command \"frobnicate\"; see talvorin-cli --help\n");
}

}  // namespace
}  // namespace tv
