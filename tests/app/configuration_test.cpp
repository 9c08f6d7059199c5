/*
 * Checks how the configuration and home city files become settings, and how the display code is
 * rewritten in place. The tests write small files into a scratch directory, call
 * readConfiguration, readHomeCity or rewriteDisplayCode on an App that points there, and compare
 * the settings or the bytes left on disk. Most work through a table of cases and print the failing
 * case's input or label. The order of fields matters throughout, because a mileage flag of 0
 * leaves out the rate and moves the later fields up by one.
 */
#include "app/configuration.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::crlf;
using testing::ScratchDir;

// Builds the nine-field form. The mileage flag is fixed at 1, so the rate is present and the
// speeds are fields 8 and 9. Numbers carry blanks around them, which the reader has to accept.
std::string configText(std::string_view displayCode, std::string_view printerCode = " 1 ",
                       std::string_view interstate = " 55 ", std::string_view other = " 45 ") {
  return crlf({displayCode, "Color", printerCode, "IBM Proprinter (or compatible)", " 1 ", " .24 ",
               "TALVORIN", interstate, other});
}

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by
// another.
struct ConfigFixture : ::testing::Test {
  ScratchDir dir;
  App app;
  void SetUp() override { app.dir = dir.path; }
};

using Map = std::array<int, 16>;

// Code 2 is not kept as such: it reads as display code 0 with the hercules flag set, and its map
// differs from that of code 0 in slot 1 alone.
TEST_F(ConfigFixture, DisplayCodeSetsColourMapAndHerculesLayout) {
  struct Case {
    std::string code;
    int displayCode;
    bool hercules;
    Map map;
  } cases[] = {
      {" 0 ", 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {" 1 ", 1, false, {0, 0, 7, 7, 6, 7, 0, 7, 7, 7, 15, 7, 15, 7, 7, 1}},
      {" 2 ", 0, true, {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {" 5 ", 5, false, {}},  // never written by the system: every slot stays 0
  };
  for (const Case& c : cases) {
    // A new App per case, so a map left by the case before cannot hide a slot that was not filled.
    App fresh;
    fresh.dir = dir.path;
    dir.write(kConfigFile, configText(c.code));
    readConfiguration(fresh);
    EXPECT_EQ(fresh.settings.displayCode, c.displayCode) << c.code;
    EXPECT_EQ(fresh.settings.hercules, c.hercules) << c.code;
    EXPECT_EQ(fresh.settings.colorMap, c.map) << c.code;
  }
}

TEST_F(ConfigFixture, PrinterCodeChoosesRuleCharacters) {
  struct Case {
    std::string code;
    unsigned char heavy, light;
  } cases[] = {{" 0 ", '=', '-'}, {" 1 ", 205, 196}, {" 2 ", 205, 196}};
  for (const Case& c : cases) {
    dir.write(kConfigFile, configText(" 0 ", c.code));
    // The same App is read into again, so the second case also proves that the rule characters of
    // the first are replaced.
    readConfiguration(app);
    EXPECT_EQ(app.settings.heavyRule, c.heavy) << c.code;
    EXPECT_EQ(app.settings.lightRule, c.light) << c.code;
  }
}

TEST_F(ConfigFixture, MileageFlagOneReadsRateAndFlagZeroHasEightFields) {
  dir.write(kConfigFile, configText(" 0 "));
  readConfiguration(app);
  EXPECT_EQ(app.settings.mileageFlag, 1);
  EXPECT_FLOAT_EQ(app.settings.mileageRate, 0.24f);
  EXPECT_EQ(app.settings.dataFileName, "TALVORIN");
  EXPECT_EQ(app.settings.interstateMph, 55);
  EXPECT_EQ(app.settings.otherMph, 45);

  App other;
  other.dir = dir.path;
  // With flag 0 there is no rate: field 6 is already the data file name and the speeds are fields
  // 7 and 8. The rate must then stay 0.
  dir.write(kConfigFile,
            crlf({" 0 ", "Color", " 0 ", "Daisy Wheel", " 0 ", "MAPS", " 60 ", " 50 "}));
  readConfiguration(other);
  EXPECT_EQ(other.settings.mileageFlag, 0);
  EXPECT_EQ(other.settings.mileageRate, 0.0f);
  EXPECT_EQ(other.settings.dataFileName, "MAPS");
  EXPECT_EQ(other.settings.interstateMph, 60);
  EXPECT_EQ(other.settings.otherMph, 50);
}

TEST_F(ConfigFixture, BrokenOrMissingFileAndBadSpeedsAreRefused) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nullopt: no file
    std::string mention;               // the message must name this
  } cases[] = {
      {"no file", std::nullopt, kConfigFile},
      {"cut after field 7",
       crlf({" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 1 ", " .24 ", "TALVORIN"}),
       "field 8"},
      {"zero speed", configText(" 0 ", " 1 ", " 0 ", " 45 "), "field 8"},
      {"negative speed", configText(" 0 ", " 1 ", " 55 ", "-5 "), "field 9"},
  };
  for (const Case& c : cases) {
    // Clears away the file of the case before; otherwise "no file" would depend on its place in
    // the table.
    std::filesystem::remove(dir.path / kConfigFile);
    if (c.bytes) dir.write(kConfigFile, *c.bytes);
    try {
      readConfiguration(app);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ConfigError& e) {
      // The message must name the file or the field at fault. A file that ends after field 7 is
      // reported as field 8, the first one absent.
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

TEST_F(ConfigFixture, HomeCityNeedsFlagExactNameAndNumber) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;
    bool inForce;
    int city;
  } cases[] = {
      {"no file", std::nullopt, false, 0},
      {"matching", crlf({" 1 ", "TALVORIN", " 17 "}), true, 17},
      {"flag 0", crlf({" 0 ", "TALVORIN", " 17 "}), false, 0},
      {"other case", crlf({" 1 ", "talvorin", " 17 "}), false, 0},
      {"shorter name", crlf({" 1 ", "TALVORI", " 17 "}), false, 0},
      {"no third item", crlf({" 1 ", "TALVORIN"}), false, 0},
      {"unreadable number", crlf({" 1 ", "TALVORIN", "seventeen"}), false, 0},
      {"empty file", std::string(), false, 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path / kHomeCityFile);
    if (c.bytes) dir.write(kHomeCityFile, *c.bytes);
    App fresh;
    fresh.dir = dir.path;
    // Set by hand because readConfiguration is not called here. The home city counts only if its
    // file gives exactly this name, letter case included.
    fresh.settings.dataFileName = "TALVORIN";
    readHomeCity(fresh);
    // Whenever the city is not in force its number must be 0 too, even if the file holds a
    // readable 17.
    EXPECT_EQ(fresh.settings.homeCityInForce, c.inForce) << c.what;
    EXPECT_EQ(fresh.settings.homeCity, c.city) << c.what;
  }
}

TEST_F(ConfigFixture, DisplayCodeRewriteKeepsEveryOtherField) {
  struct Case {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"rate .24 and extra fields",
       crlf({" 0 ", "Color", " 1 ", "IBM Proprinter (or compatible)", " 1 ", " .24 ", "TALVORIN",
             " 55 ", " 45 ", "EXTRA", " 7 "}),
       crlf({" 2 ", "Hercules", " 1 ", "IBM Proprinter (or compatible)", " 1 ", " .24 ", "TALVORIN",
             " 55 ", " 45 ", "EXTRA", " 7 "})},
      {"no mileage rate",
       crlf({" 1 ", "Monochrome", " 0 ", "Daisy Wheel", " 0 ", "MAPS", " 60 ", " 50 "}),
       crlf({" 2 ", "Hercules", " 0 ", "Daisy Wheel", " 0 ", "MAPS", " 60 ", " 50 "})},
      // Written bare, the comma would split the name and shift every later field.
      {"hand-quoted printer name with a comma",
       crlf({" 0 ", "Color", " 1 ", "\"Laser, Inkjet\"", " 0 ", "TALVORIN", " 55 ", " 45 "}),
       crlf({" 2 ", "Hercules", " 1 ", "\"Laser, Inkjet\"", " 0 ", "TALVORIN", " 55 ", " 45 "})},
  };
  for (const Case& c : cases) {
    dir.write(kConfigFile, c.before);
    rewriteDisplayCode(app);
    // Compares the whole file: only the first two fields may change, while blanks, quotes and
    // extra fields at the end stay as they were.
    EXPECT_EQ(dir.read(kConfigFile), c.after) << c.what;
    // Reading the result back shows that the fields still line up after the rewrite.
    readConfiguration(app);
    EXPECT_TRUE(app.settings.hercules) << c.what;
    EXPECT_EQ(app.settings.displayCode, 0) << c.what;
  }
}

TEST_F(ConfigFixture, DisplayCodeRewriteOfBrokenFileLeavesItAlone) {
  // Ends after the third field. The rewrite must throw before it touches the file, so the old
  // bytes are still there afterwards.
  const std::string cut = crlf({" 0 ", "Color", " 1 "});
  dir.write(kConfigFile, cut);
  EXPECT_THROW(rewriteDisplayCode(app), ConfigError);
  EXPECT_EQ(dir.read(kConfigFile), cut);
}

}  // namespace
}  // namespace tv
