// The configuration file: fields read and written back, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/scratch_dir.h"
#include "textio/textio.h"

namespace tv {
namespace {

using testing::ScratchDir;

TEST(ConfigFile, RoundTrip) {
  ScratchDir d;
  const std::filesystem::path dir = d.path;
  const std::string bytes =
      " 0 \r\nColor\r\n 1 \r\nIBM Proprinter (or compatible)\r\n 1 \r\n .24 \r\nTALVORIN\r\n 55 "
      "\r\n"
      " 45 \r\nextra line\r\n";
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / kConfigFile, bytes, error));
  ConfigFile c = readConfigFile(dir / kConfigFile);
  EXPECT_EQ(c.printerName, "IBM Proprinter (or compatible)");
  EXPECT_FLOAT_EQ(c.mileageRate, 0.24f);
  EXPECT_EQ(c.interstateMph, 55);
  EXPECT_EQ(c.rest, "extra line\r\n");
  EXPECT_EQ(configFileBytes(c), bytes);
  c.displayCode = 2;
  c.displayName = "Hercules";
  writeConfigFile(dir / kConfigFile, c);
  EXPECT_EQ(readConfigFile(dir / kConfigFile).displayName, "Hercules");
  // The rate is held as a float, yet a rewrite caused by another field must still spell it " .24
  // ", without a leading zero or extra digits.
  EXPECT_NE(d.read(kConfigFile).find(" .24 \r\n"), std::string::npos);
}

// The avoided road classes: a line after field 9, read into the fields and written back
// in place; a file without it avoids nothing and is written back unchanged, and a line
// that is not a list of classes stays in the rest.
TEST(ConfigFile, AvoidedClassesLine) {
  const std::string head = " 0 \r\nColor\r\n 0 \r\nOther\r\n 0 \r\nTALVORIN\r\n 55 \r\n 45 \r\n";
  const RoadClasses tolls = classBit(RoadClass::Turnpike), ramps = classBit(RoadClass::Ramp);
  struct Case {
    std::string after;  // the bytes after field 9
    RoadClasses avoid;
    bool item;
    std::string rest;
    std::string written;  // after field 9 once written back
  };
  const Case cases[] = {
      {"", 0, false, "", ""},
      {"extra\r\n", 0, false, "extra\r\n", "extra\r\n"},
      {"Avoid: turnpike, ramp\r\nextra\r\n", RoadClasses(tolls | ramps), true, "extra\r\n",
       "Avoid: turnpike, ramp\r\nextra\r\n"},
      {"Avoid:ramp,turnpike\n", RoadClasses(tolls | ramps), true, "", "Avoid: turnpike, ramp\r\n"},
      {"Avoid: none\r\n", 0, true, "", "Avoid: none\r\n"},
      {"Avoid: turnpike", tolls, true, "", "Avoid: turnpike\r\n"},
      {"Avoid: tolls\r\n", 0, false, "Avoid: tolls\r\n", "Avoid: tolls\r\n"},
      {"extra\r\nAvoid: turnpike\r\n", 0, false, "extra\r\nAvoid: turnpike\r\n",
       "extra\r\nAvoid: turnpike\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const ConfigFile f = parseConfigFile(head + c.after);
    EXPECT_EQ(f.avoid, c.avoid);
    EXPECT_EQ(f.avoidItem, c.item);
    EXPECT_EQ(f.rest, c.rest);
    EXPECT_EQ(configFileBytes(f), head + c.written);
    Settings s;
    applyConfigFile(s, f);
    EXPECT_EQ(s.avoid, c.avoid);
  }
  // Choosing classes in a file without the line adds it before the rest; clearing them
  // keeps a line that says so.
  ConfigFile f = parseConfigFile(head + "extra\r\n");
  f.avoid = tolls;
  EXPECT_EQ(configFileBytes(f), head + "Avoid: turnpike\r\nextra\r\n");
  f = parseConfigFile(configFileBytes(f));
  f.avoid = 0;
  EXPECT_EQ(configFileBytes(f), head + "Avoid: none\r\nextra\r\n");
}

TEST(ConfigFile, Failures) {
  ScratchDir d;
  const std::filesystem::path dir = d.path;
  struct Case {
    const char* name;
    std::string bytes;
    const char* mentions;
  };
  // Field numbers in messages count the rate's place even when flag 0 leaves its line out. In
  // "zero speed" the 0 stands on the seventh line but is reported as field 8.
  const std::vector<Case> cases = {
      {"no rate line with flag 0 has eight fields",
       " 0 \r\nColor\r\n 0 \r\nDaisy Wheel\r\n 0 \r\nTALVORIN\r\n 55 \r\n 45 \r\n", nullptr},
      {"cut off after field 7", " 0 \r\nColor\r\n 0 \r\nX\r\n 0 \r\nTALVORIN\r\n", "field 8"},
      {"zero speed", " 0 \r\nColor\r\n 0 \r\nX\r\n 0 \r\nTALVORIN\r\n 0 \r\n 45 \r\n", "field 8"},
      {"negative speed", " 0 \r\nColor\r\n 0 \r\nX\r\n 0 \r\nTALVORIN\r\n 55 \r\n-5 \r\n",
       "field 9"},
      {"unreadable code", "x\r\n", "field 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir / kConfigFile, c.bytes, error));
    if (!c.mentions) {
      ConfigFile f = readConfigFile(dir / kConfigFile);
      EXPECT_EQ(f.dataFileName, "TALVORIN");
      EXPECT_EQ(configFileBytes(f), c.bytes);
      continue;
    }
    try {
      readConfigFile(dir / kConfigFile);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove(dir / kConfigFile);
  // A missing file raises the same error type as a malformed one; the reader doesn't fall back to
  // defaults.
  EXPECT_THROW(readConfigFile(dir / kConfigFile), ConfigError);
}

}  // namespace
}  // namespace tv
