// The sorter's screen.
#include "screens/sort_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/city_app.h"

namespace tv {
namespace {

using testing::CityApp;
using testing::CityDir;
using testing::crlf;
using testing::FixtureCity;
using testing::networkFile;

TEST(Sorter, ScreenShowsItsProgressLines) {
  CityDir dir;
  dir.write("TALVORIN.DAT", networkFile(testing::numberedCities(12)));
  CityApp a({});
  a.app.dir = dir.path;
  // The sort runs to its end before anything is checked, so the rows below are what its progress
  // display leaves behind.
  sortCityIndexes(a.app);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(s.width, 80);
  EXPECT_EQ(rowTextTrimmed(s, 1), std::string(14, ' ') + "CITY-SORTER");
  EXPECT_EQ(rowTextTrimmed(s, 3), "LOADING CITIES...");
  EXPECT_EQ(rowTextTrimmed(s, 5), "SORTING BY CITY...");
  EXPECT_EQ(rowTextTrimmed(s, 7), "SORTING BY STATE...");
  EXPECT_EQ(rowTextTrimmed(s, 10), "");  // the saving message is blanked after each file
  EXPECT_EQ(rowTextTrimmed(s, 12), "Stand-by while I create the time datafile");
  // Index 38 is column 39, so the box spans columns 39 to 41 and the cell at row 22, column 40 is
  // its centre.
  EXPECT_EQ(rowText(s, 21).substr(38, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(rowText(s, 23).substr(38, 3), "\xC8\xCD\xBC");
  const int busy = cellAt(s, 22, 40).ch;
  // The busy mark may stop at one of three characters, so the test does not fix which.
  EXPECT_TRUE(busy >= 25 && busy <= 27) << busy;
  EXPECT_TRUE(dir.exists("TALVORIN.STA"));
}

// --- display order -----------------------------------------------------------

}  // namespace
}  // namespace tv
