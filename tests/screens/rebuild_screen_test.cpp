// The driving-time rebuild's screen.
#include "screens/rebuild_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "support/network_fixtures.h"
#include "support/scratch_dir.h"
#include "ui/console.h"

namespace tv {
namespace {

// Three cities, the second deleted.
const std::string kDat =
    " 3 , 2 \r\n"
    " 1 ,Alpha,IL, 2 \r\n"
    " 3 , 95 , 60 , 3 ,-40 , 7 \r\n"
    " 2 ,Beta,IN, 0 \r\n"
    " 3 ,Gamma,PA, 2 \r\n"
    " 1 , 0 , 60 , 1 ,, 60 \r\n";

// Each test gets its own directory with a configuration and a 12-city network, but no MAPS.TIM, so
// a driving-time file found afterwards was written by the rebuild. The two speeds start at 0 to
// show that the rebuild fills them in from the configuration.
struct RebuildScreen : ::testing::Test {
  testing::ScratchDir d;
  HeadlessConsole console;
  Tui tui;
  int interstate = 0, other = 0;
  void SetUp() override {
    // The screen code reaches its keys and mouse through this pointer, so it must be set before a
    // test calls the rebuild.
    tui.console = &console;
    ConfigFile c;
    c.dataFileName = "MAPS";
    c.interstateMph = 60;
    c.otherMph = 50;
    d.write(kConfigFile, configFileBytes(c));
    d.write("MAPS.DAT", fixtures::generateNetwork({.cities = 12, .seed = 4}).dat);
  }
};

TEST_F(RebuildScreen, DrawsItsScreenAndWaitsForAKey) {
  pressKey(console, "Space");
  bool quiet = false;
  rebuildDrivingTimes(tui, d.path, "MAPS", interstate, other, quiet);
  EXPECT_EQ(interstate, 60);
  EXPECT_EQ(other, 50);
  EXPECT_TRUE(console.script.empty());  // the key was taken
  const Screen& s = tui.screen;
  EXPECT_EQ(rowTextTrimmed(s, 1), "Set Defaults");
  EXPECT_EQ(rowTextTrimmed(s, 2), std::string(12, '\xCD'));
  EXPECT_EQ(rowTextTrimmed(s, 4),
            "Stand by while I re-calculate driving times with your new speeds...");
  EXPECT_EQ(rowTextTrimmed(s, 6),
            "Remember that in order to use these new mileages, you must re-load Talvorin PC.");
  EXPECT_EQ(rowTextTrimmed(s, 24),
            "            << Press any key or the left mouse button to continue >>");
  // substr counts from 0, so this is columns 39 to 41: a box of three rows with the changing
  // character in its centre, row 22, column 40.
  EXPECT_EQ(rowText(s, 21).substr(38, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(rowText(s, 22).substr(38, 3), "\xBA\x1A\xBA");  // 10th city: character 26
  EXPECT_EQ(rowText(s, 23).substr(38, 3), "\xC8\xCD\xBC");
  // The same city count and seed give the same roads as the file written in SetUp, so generating
  // again with 60 and 50 mph gives the exact times expected.
  EXPECT_EQ(d.read("MAPS.TIM"), fixtures::generateNetwork(
                                    {.cities = 12, .seed = 4, .interstateMph = 60, .otherMph = 50})
                                    .tim);
}

TEST_F(RebuildScreen, LeftButtonContinuesAfterItIsReleased) {
  clickAt(console, 10, 10);
  bool quiet = false;
  rebuildDrivingTimes(tui, d.path, "MAPS", interstate, other, quiet);
  // Both the press and the release must be used up. If the call returned on the press alone, the
  // button would still count as held on whatever screen comes next.
  EXPECT_TRUE(console.script.empty());
  EXPECT_FALSE(tui.mouse.left);
}

TEST_F(RebuildScreen, QuietModeDrawsOnlyTheSpinnerAndClearsTheFlag) {
  // Puts text on row 1, where the full screen would write its title. Finding it unchanged
  // afterwards shows that quiet mode neither cleared nor drew over the caller's screen.
  locate(tui.screen, 1, 1);
  printText(tui.screen, "CITY-SORTER");
  bool quiet = true;
  rebuildDrivingTimes(tui, d.path, "MAPS", interstate, other, quiet);  // no key scripted
  EXPECT_FALSE(quiet);
  EXPECT_EQ(rowTextTrimmed(tui.screen, 1), "CITY-SORTER");
  EXPECT_EQ(cellAt(tui.screen, 22, 40).ch, 26);
  EXPECT_TRUE(std::filesystem::exists(d.path / "MAPS.TIM"));
}

TEST_F(RebuildScreen, FailureKeepsTheOldFileAndClearsTheFlag) {
  d.write("MAPS.TIM", "old\r\n");
  // The header promises five cities and no records follow, so reading fails after the old times
  // file is already in place.
  d.write("MAPS.DAT", " 5 , 1 \r\n");
  bool quiet = true;
  EXPECT_THROW(rebuildDrivingTimes(tui, d.path, "MAPS", interstate, other, quiet),
               std::runtime_error);
  EXPECT_FALSE(quiet);
  EXPECT_EQ(d.read("MAPS.TIM"), "old\r\n");
  // A configuration with a speed of 0 is refused before anything is written.
  ConfigFile c;
  c.interstateMph = 0;
  d.write(kConfigFile, configFileBytes(c));
  d.write("MAPS.DAT", kDat);
  // The flag is passed by reference and the first call cleared it, so it has to be set again for
  // the second call to run quietly.
  quiet = true;
  EXPECT_THROW(rebuildDrivingTimes(tui, d.path, "MAPS", interstate, other, quiet),
               std::runtime_error);
  EXPECT_EQ(d.read("MAPS.TIM"), "old\r\n");
}

}  // namespace
}  // namespace tv
