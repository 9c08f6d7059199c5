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
