// The start-up sequence on the headless console, on small networks in a scratch
// directory.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "cities/index.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::crlf;
using testing::ScratchDir;

const std::string kConfig =
    crlf({" 0 ", "Color", " 0 ", "Daisy Wheel", " 0 ", "TALVORIN", " 55 ", " 45 "});
// Three cities in a chain: Gamma (NJ), Alpha (CT), Beta (NY).
const std::string kNetwork =
    crlf({" 3 , 2 ", " 1 ,Gamma,NJ, 1 ", " 2 , 1 , 10 ", " 2 ,Alpha,CT, 2 ",
          " 1 , 1 , 10 , 3 ,-5 , 20 ", " 3 ,Beta,NY, 1 ", " 2 ,-5 , 20 "});
// The times follow the links of the network city by city: Gamma's one, Alpha's two, Beta's one.
// Each road therefore appears twice, 11 for Gamma - Alpha and 27 for Alpha - Beta.
const std::string kTimes = crlf({" 11 ", " 11 , 27 ", " 27 "});

// What a start reached before the first screen of the route set-up loop waited for a
// key the script does not have.
struct Reached {
  int starts = 0;
  bool waiting = false;
  int cities = 0;
  int listed = 0;
  char order = 0;
  bool homeCity = false;
  RunOutcome outcome;
};

// Lays out a complete set of files for each test, which then damages or replaces one part of it
// and calls run.
struct SequenceFixture : ::testing::Test {
  ScratchDir dir;
  HeadlessConsole console;

  void SetUp() override {
    dir.write(kConfigFile, kConfig);
    dir.write("TALVORIN.DAT", kNetwork);
    dir.write("TALVORIN.TIM", kTimes);
    // Has to follow the network file, since the sorted files are made from it.
    writeCityIndexes(dir.path, "TALVORIN");
  }

  Reached run(std::vector<std::string> args, std::optional<std::string> env = std::nullopt,
              RunMemory start = {}) {
    Reached r;
    StartInputs in{std::move(args), [env] { return env; }, dir.path};
    r.outcome = runStarts(console, in, [&](App& app, RunMemory& memory) {
      ++r.starts;
      // Only the first start gets the prepared memory; a later one must see what the program
      // itself remembered.
      if (r.starts == 1) memory = start;
      try {
        startupSequence(app, memory);
      } catch (const ScriptExhausted&) {
        // The App belongs to this start, so its values are copied out here. ProgramEnd then makes
        // runStarts return instead of leaving the exhausted script to escape.
        r.waiting = true;
        r.cities = app.network.n;
        r.listed = app.displayList.displayCount;
        r.order = app.displayList.displayOrder;
        r.homeCity = app.settings.homeCityInForce;
        throw ProgramEnd{0};
      }
    });
    return r;
  }
};

// The display type Monochrome asks the terminal end for greys; the others do not.
TEST_F(SequenceFixture, MonochromeDisplayIsShownInGreys) {
  for (const char* code : {" 1 ", " 0 ", " 2 "}) {
    dir.write(kConfigFile,
              crlf({code, "Name", " 0 ", "Daisy Wheel", " 0 ", "TALVORIN", " 55 ", " 45 "}));
    // Set to the opposite of what is expected, so the check fails unless the start itself changes
    // it, in either direction.
    console.greys = std::string(code) != " 1 ";
    EXPECT_TRUE(run({"talvorin", "/C"}).waiting) << code;
    EXPECT_EQ(console.greys, std::string(code) == " 1 ") << code;
  }
}

TEST_F(SequenceFixture, MissingSortedFilesAreBuiltAndStartUpBeginsAgain) {
  std::filesystem::remove(dir.path / "TALVORIN.CTY");
  std::filesystem::remove(dir.path / "TALVORIN.STA");
  pressKey(console, "Space");  // the report of the missing files
  Reached r = run({"talvorin", "/c"});
  EXPECT_EQ(r.outcome.message, "");
  // The first start reports and builds the files, then asks for a restart; the second finds them
  // and reaches the route screens.
  EXPECT_EQ(r.starts, 2);
  EXPECT_TRUE(r.waiting);
  EXPECT_EQ(r.cities, 3);
  EXPECT_EQ(r.listed, 3);
  EXPECT_EQ(r.order, 'C');
  EXPECT_TRUE(std::filesystem::exists(dir.path / "TALVORIN.CTY"));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "TALVORIN.STA"));
}

// The journal of an index rebuild stopped between its renames: the set is rebuilt as
// /I does, under the sorter's screen, and the journal goes.
TEST_F(SequenceFixture, AnInterruptedIndexSetIsRebuiltAtTheStart) {
  const IndexFiles whole = cityIndexBytes(kNetwork);
  dir.write("TALVORIN.STA", "old\r\n");
  dir.write("TALVORIN.TIM", "old\r\n");
  dir.write("TALVORIN.JNL", "TALVORIN.CTY\r\nTALVORIN.STA\r\nTALVORIN.TIM\r\n");
  Reached r = run({"talvorin", "/C"});
  EXPECT_EQ(r.outcome.message, "");
  EXPECT_EQ(r.starts, 2);
  EXPECT_TRUE(r.waiting);
  EXPECT_EQ(r.listed, 3);
  EXPECT_EQ(dir.read("TALVORIN.STA"), whole.sta);
  EXPECT_NE(dir.read("TALVORIN.TIM"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "TALVORIN.JNL"));
}

TEST_F(SequenceFixture, EnvironmentLetterChoosesTheOrderWithoutAsking) {
  // The x chooses nothing and is passed over, so the s after it decides, in lower case too.
  Reached r = run({"talvorin"}, "/x/s");
  EXPECT_TRUE(r.waiting);
  EXPECT_EQ(r.order, 'S');
  EXPECT_EQ(r.listed, 3);
}

TEST_F(SequenceFixture, SortedFilesStillMissingAfterARebuildEndTheRun) {
  std::filesystem::remove(dir.path / "TALVORIN.CTY");
  RunMemory rebuilt;
  // Stands for a run that has already rebuilt once. Without this memory a file that stays missing
  // would lead to rebuild and restart without end.
  rebuilt.indexRebuilt = true;
  Reached r = run({"talvorin", "/C"}, std::nullopt, rebuilt);
  EXPECT_EQ(r.starts, 1);
  EXPECT_NE(r.outcome.exitCode, 0);
  EXPECT_NE(r.outcome.message.find("TALVORIN.CTY"), std::string::npos) << r.outcome.message;
}

TEST_F(SequenceFixture, SlashIRebuildsStaleSortedFiles) {
  dir.write("TALVORIN.CTY", "");
  pressKey(console, "Space");  // the sorted data error
  Reached stale = run({"talvorin"}, "/C");
  EXPECT_FALSE(stale.waiting);
  EXPECT_NE(stale.outcome.exitCode, 0);

  // The damaged file is still there from the run above. With /i the rebuild happens within the
  // same start, hence 1 start and not the 2 of the missing-file case.
  Reached rebuilt = run({"talvorin", "/i"}, "/C");
  EXPECT_EQ(rebuilt.outcome.message, "");
  EXPECT_TRUE(rebuilt.waiting);
  EXPECT_EQ(rebuilt.starts, 1);
  EXPECT_EQ(rebuilt.listed, 3);
}

TEST_F(SequenceFixture, HomeCityOutsideTheNetworkIsDropped) {
  struct Case {
    int city;
    bool inForce;
  } cases[] = {{2, true}, {3, true}, {4, false}, {0, false}, {-1, false}};
  // The network has cities 1 to 3, so 3 is the last one kept and 4, 0 and -1 are dropped. A
  // dropped home city does not stop the start.
  for (const Case& c : cases) {
    dir.write(kHomeCityFile, crlf({" 1 ", "TALVORIN", " " + std::to_string(c.city) + " "}));
    Reached r = run({"talvorin", "/C"});
    EXPECT_TRUE(r.waiting) << c.city;
    EXPECT_EQ(r.homeCity, c.inForce) << c.city;
  }
}

}  // namespace
}  // namespace tv
