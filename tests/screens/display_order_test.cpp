// The display-order question and the display list.
#include "screens/display_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cities/index.h"
#include "screens/city_app.h"

namespace tv {
namespace {

using testing::CityApp;
using testing::CityDir;
using testing::crlf;
using testing::FixtureCity;
using testing::networkFile;

// Drives chooseDisplayOrder and loadDisplayList through a CityApp whose directory is a temporary
// CityDir. Each test writes the index files first, points app.dir at them, then makes the call and
// reads back the display list or screen row 22. The question cases feed scripted keys and clicks,
// while a preset order skips the question. Loading replaces the list that CityApp builds in
// city-number order, so an expected order that differs from it must have come from the index file.
struct OrderCase {
  const char* what;
  bool hercules;
  std::vector<ScriptStep> input;
  char expected;
};

ScriptStep key(std::string k) {
  return ScriptStep{ScriptStep::Key, std::move(k), {}, {}};
}
ScriptStep mouse(int row, int col, bool left) {
  return ScriptStep{ScriptStep::Mouse, {}, MouseEvent{row, col, left, false}, {}};
}
std::vector<ScriptStep> click(int row, int col) {
  return {mouse(row, col, true), mouse(row, col, false)};
}
// Takes the first script by value and appends the second, so a click that should be ignored can be
// followed by the key that does answer.
std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DisplayOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DisplayOrder, AnswersTheQuestion) {
  const OrderCase& c = GetParam();
  CityDir dir;
  // Both files exist, if empty, so either answer can be opened; the preset test below shows that a
  // missing one throws.
  dir.write("TALVORIN.CTY", "");
  dir.write("TALVORIN.STA", "");
  CityApp a({});
  a.app.dir = dir.path;
  a.app.settings.hercules = c.hercules;
  setWidth(a.app.tui.screen, c.hercules ? 80 : 40);
  for (const auto& st : c.input) a.console.script.push_back(st);
  EXPECT_EQ(chooseDisplayOrder(a.app, 0), c.expected);
  EXPECT_EQ(a.app.displayList.displayOrder, c.expected);
  const std::string row = rowTextTrimmed(a.app.tui.screen, 22);
  // The question starts at column 4 on the 40-column screen and at column 24 on the 80-column one.
  EXPECT_EQ(row, std::string(c.hercules ? 23 : 3, ' ') + "Sort Display by City or by State?");
}

// On the 40-column screen a text cell spans two mouse columns: "State" stands in text columns 31
// to 35 and is clicked at 61 to 69. On 80 columns the two agree, so it starts at 51. The click on
// row 21 uses a column that would mean City on row 22, so the S that follows proves it was
// ignored. The case names become test names, which googletest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Question, DisplayOrder,
    ::testing::Values(
        OrderCase{"Enter", false, {key("\r")}, 'C'}, OrderCase{"small_s", false, {key("s")}, 'S'},
        OrderCase{"small_c", false, {key("x"), key("c")}, 'C'},
        OrderCase{"extended_key_ignored", false, {key(std::string("\0S", 2)), key("S")}, 'S'},
        OrderCase{"click_City_40", false, click(22, 38), 'C'},
        OrderCase{"click_City_40_end", false, click(22, 45), 'C'},
        OrderCase{"click_State_40", false, click(22, 61), 'S'},
        OrderCase{"click_State_40_end", false, click(22, 69), 'S'},
        OrderCase{"click_between_40", false, click(22, 50) + std::vector{key("c")}, 'C'},
        OrderCase{"click_other_row", false, click(21, 40) + std::vector{key("s")}, 'S'},
        OrderCase{"click_City_80", true, click(22, 43), 'C'},
        OrderCase{"click_State_80", true, click(22, 51), 'S'},
        OrderCase{"click_between_80", true, click(22, 47) + std::vector{key("s")}, 'S'}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST(DisplayOrderPreset, OpensTheFileWithoutAsking) {
  CityDir dir;
  dir.write("TALVORIN.STA", "");
  CityApp a({});
  a.app.dir = dir.path;
  EXPECT_EQ(chooseDisplayOrder(a.app, 'S'), 'S');
  // An empty row 22 shows that the preset order was taken without printing the question.
  EXPECT_EQ(rowTextTrimmed(a.app.tui.screen, 22), "");
  // The other file is missing: a sorted-data error, not a crash later on.
  EXPECT_THROW(chooseDisplayOrder(a.app, 'C'), SortedDataError);
}

// --- display list ------------------------------------------------------------

TEST(DisplayList, SkipsDeletedCitiesAndKeepsQuotedNames) {
  CityDir dir;
  // Lines are number, name and state, already in display order. The quotes keep the comma in "Lee,
  // Town" from splitting the name.
  dir.write("TALVORIN.STA", crlf({" 3 ,Cyan,CA", " 2 ,DELETED,CY", " 1 ,\"Lee, Town\",VA"}));
  CityApp a(testing::numberedCities(3));
  a.app.dir = dir.path;
  Screen& s = a.app.tui.screen;
  // Leaves the cursor on row 21 after some text; the wait message is then expected on row 22.
  locate(s, 21, 1);
  printText(s, "City Number: 3 ");
  loadDisplayList(a.app, 'S');
  EXPECT_EQ(rowTextTrimmed(s, 22), "One Moment Please......");
  const DisplayList& d = a.app.displayList;
  EXPECT_EQ(d.displayOrder, 'S');
  ASSERT_EQ(d.displayCount, 2);
  EXPECT_EQ(d.cityNumber[1], 3);
  EXPECT_EQ(d.displayName[1], "Cyan");
  EXPECT_EQ(d.displayState[1], "CA");
  EXPECT_EQ(d.cityNumber[2], 1);
  EXPECT_EQ(d.displayName[2], "Lee, Town");
}

TEST(DisplayList, ReadsBackWhatTheSorterWrote) {
  CityDir dir;
  // Zed is city 1 and "Amity, X" is city 3, so sorting by name has to reverse them, and the
  // deleted city 2 has to drop out.
  std::vector<FixtureCity> cities = {{"Zed", "AK"}, {"Gone", "AK", true}, {"Amity, X", "VA"}};
  dir.write("TALVORIN.DAT", networkFile(cities));
  writeCityIndexes(dir.path, "TALVORIN");
  CityApp a(cities);
  a.app.dir = dir.path;
  loadDisplayList(a.app, 'C');
  const DisplayList& d = a.app.displayList;
  ASSERT_EQ(d.displayCount, 2);
  EXPECT_EQ(d.displayName[1], "Amity, X");
  EXPECT_EQ(d.cityNumber[1], 3);
  EXPECT_EQ(d.displayName[2], "Zed");
}

TEST(DisplayList, BrokenIndexIsASortedDataError) {
  struct Case {
    const char* what;
    // Empty means that no index file is written at all.
    std::string cty;
  };
  // The network has three cities, so a good index has three lines numbered from 1 to 3. A deleted
  // line is not displayed, yet its number is still checked: 9 is refused.
  const Case cases[] = {
      {"too few lines", crlf({" 1 ,A,ST", " 2 ,B,ST"})},
      {"number above N", crlf({" 1 ,A,ST", " 2 ,B,ST", " 4 ,C,ST"})},
      {"number 0", crlf({" 0 ,A,ST", " 2 ,B,ST", " 3 ,C,ST"})},
      {"negative number", crlf({"-1 ,A,ST", " 2 ,B,ST", " 3 ,C,ST"})},
      {"unreadable number", crlf({" 1 ,A,ST", " x ,B,ST", " 3 ,C,ST"})},
      {"deleted line out of range", crlf({" 1 ,A,ST", " 9 ,DELETED,CY", " 3 ,C,ST"})},
      {"missing file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CityDir dir;
    if (!c.cty.empty()) dir.write("TALVORIN.CTY", c.cty);
    CityApp a(testing::numberedCities(3));
    a.app.dir = dir.path;
    EXPECT_THROW(loadDisplayList(a.app, 'C'), SortedDataError);
  }
}

}  // namespace
}  // namespace tv
