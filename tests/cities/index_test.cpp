// The sorter's two index files, the display-order question and the display list.
#include "cities/index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_fixture.h"

namespace tv {
namespace {

using testing::CityApp;
using testing::CityDir;
using testing::crlf;
using testing::FixtureCity;
using testing::networkFile;

struct SortCase {
  const char* what;
  std::vector<FixtureCity> cities;
  std::string cty;
  std::string sta;
};

class SortFiles : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortFiles, WritesBothIndexFiles) {
  const SortCase& c = GetParam();
  CityDir dir;
  dir.write("TALVORIN.DAT", networkFile(c.cities));
  writeCityIndexes(dir.path, "TALVORIN");
  EXPECT_EQ(dir.read("TALVORIN.CTY"), c.cty);
  EXPECT_EQ(dir.read("TALVORIN.STA"), c.sta);
}

INSTANTIATE_TEST_SUITE_P(
    Sorter, SortFiles,
    ::testing::Values(
        // No gap: no pass runs.
        SortCase{"one city", {{"Alpha", "NY"}}, crlf({" 1 ,Alpha,NY"}), crlf({" 1 ,Alpha,NY"})},
        // The gap-2 pass moves city 3 in front of city 2 although both are "A": equal
        // keys are never exchanged with each other, so they stay where the gaps put them.
        SortCase{"equal keys",
                 {{"B", "ST"}, {"A", "ST"}, {"A", "ST"}, {"C", "ST"}},
                 crlf({" 3 ,A,ST", " 2 ,A,ST", " 1 ,B,ST", " 4 ,C,ST"}),
                 crlf({" 3 ,A,ST", " 2 ,A,ST", " 1 ,B,ST", " 4 ,C,ST"})},
        // Deleted: sorted under its own name in city order, as "CY" + "DELETED" by state.
        SortCase{"deleted city",
                 {{"Alpha", "NY"}, {"Boston", "MA", true}, {"Cyan", "CA"}, {"Dover", "DE"}},
                 crlf({" 1 ,Alpha,NY", " 2 ,DELETED,CY", " 3 ,Cyan,CA", " 4 ,Dover,DE"}),
                 crlf({" 3 ,Cyan,CA", " 2 ,DELETED,CY", " 4 ,Dover,DE", " 1 ,Alpha,NY"})},
        SortCase{"case-sensitive",
                 {{"apple", "ME"}, {"Zebra", "ME"}, {"Mango", "ME"}},
                 crlf({" 3 ,Mango,ME", " 2 ,Zebra,ME", " 1 ,apple,ME"}),
                 crlf({" 3 ,Mango,ME", " 2 ,Zebra,ME", " 1 ,apple,ME"})},
        // Quoted so that reading the line back does not split the name.
        SortCase{"comma in a name",
                 {{"Lee, Town", "VA"}, {"Amity", "VA"}, {"Zed", "AK"}},
                 crlf({" 2 ,Amity,VA", " 1 ,\"Lee, Town\",VA", " 3 ,Zed,AK"}),
                 crlf({" 3 ,Zed,AK", " 2 ,Amity,VA", " 1 ,\"Lee, Town\",VA"})}),
    [](const auto& tp) {
      std::string n = tp.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Sorter, SecondRunGivesIdenticalFilesAndLeavesTheNetworkFileAlone) {
  CityDir dir;
  const std::string dat = networkFile({{"B", "ST"}, {"A", "XX"}, {"A", "ST"}, {"Q, R", "ST"}});
  dir.write("TALVORIN.DAT", dat);
  writeCityIndexes(dir.path, "TALVORIN");
  const std::string cty = dir.read("TALVORIN.CTY"), sta = dir.read("TALVORIN.STA"),
                    tim = dir.read("TALVORIN.TIM");
  EXPECT_FALSE(tim.empty());
  writeCityIndexes(dir.path, "TALVORIN");
  EXPECT_EQ(dir.read("TALVORIN.CTY"), cty);
  EXPECT_EQ(dir.read("TALVORIN.STA"), sta);
  EXPECT_EQ(dir.read("TALVORIN.TIM"), tim);
  EXPECT_EQ(dir.read("TALVORIN.DAT"), dat);
}

TEST(Sorter, BrokenInputIsASortedDataErrorAndKeepsTheOldIndex) {
  struct Case {
    const char* what;
    std::string dat;
  };
  const Case cases[] = {
      {"city records missing", " 3 , 1 \r\n 1 ,A,ST, 0 \r\n"},
      // The index files carry the number field; one outside 1..N cannot be saved.
      {"number field outside 1..N", " 2 , 1 \r\n 1 ,A,ST, 0 \r\n 7 ,B,ST, 0 \r\n"},
      {"no network file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CityDir dir;
    dir.write("TALVORIN.CTY", "old\r\n");
    if (!c.dat.empty()) dir.write("TALVORIN.DAT", c.dat);
    EXPECT_THROW(writeCityIndexes(dir.path, "TALVORIN"), SortedDataError);
    EXPECT_EQ(dir.read("TALVORIN.CTY"), "old\r\n");
  }
}

TEST(Sorter, BusyIndicatorCyclesPerPassAndRestartsForTheStateSort) {
  // D,C,B,A by name takes four passes (two at gap 2, two at gap 1); the state sort of the
  // result, all in one state and already in order, takes one pass per gap.
  CityDir dir;
  dir.write("TALVORIN.DAT", networkFile({{"D", "ST"}, {"C", "ST"}, {"B", "ST"}, {"A", "ST"}}));
  std::vector<int> shown;
  std::vector<SortStep> steps;
  SortObserver obs;
  obs.onPass = [&](int ch) { shown.push_back(ch); };
  obs.onStep = [&](SortStep st) { steps.push_back(st); };
  writeCityIndexes(dir.path, "TALVORIN", obs);
  EXPECT_EQ(shown, (std::vector<int>{25, 26, 27, 25, 25, 26}));
  EXPECT_EQ(steps,
            (std::vector<SortStep>{SortStep::SortingByCity, SortStep::SavingCity, SortStep::Saved,
                                   SortStep::SortingByState, SortStep::SavingState, SortStep::Saved,
                                   SortStep::CreatingTimes}));
}

TEST(Sorter, ScreenShowsItsProgressLines) {
  CityDir dir;
  dir.write("TALVORIN.DAT", networkFile(testing::numberedCities(12)));
  CityApp a({});
  a.app.dir = dir.path;
  sortCityIndexes(a.app);
  const Screen& s = a.app.tui.screen;
  EXPECT_EQ(s.width, 80);
  EXPECT_EQ(rowTextTrimmed(s, 1), std::string(14, ' ') + "CITY-SORTER");
  EXPECT_EQ(rowTextTrimmed(s, 3), "LOADING CITIES...");
  EXPECT_EQ(rowTextTrimmed(s, 5), "SORTING BY CITY...");
  EXPECT_EQ(rowTextTrimmed(s, 7), "SORTING BY STATE...");
  EXPECT_EQ(rowTextTrimmed(s, 10), "");  // the saving message is blanked after each file
  EXPECT_EQ(rowTextTrimmed(s, 12), "Stand-by while I create the time datafile");
  EXPECT_EQ(rowText(s, 21).substr(38, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(rowText(s, 23).substr(38, 3), "\xC8\xCD\xBC");
  const int busy = cellAt(s, 22, 40).ch;
  EXPECT_TRUE(busy >= 25 && busy <= 27) << busy;
  EXPECT_EQ(a.app.quietRebuild, 0);
  EXPECT_TRUE(dir.exists("TALVORIN.STA"));
}

// --- display order -----------------------------------------------------------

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
std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DisplayOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DisplayOrder, AnswersTheQuestion) {
  const OrderCase& c = GetParam();
  CityDir dir;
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
  EXPECT_EQ(row, std::string(c.hercules ? 23 : 3, ' ') + "Sort Display by City or by State?");
}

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
  EXPECT_EQ(rowTextTrimmed(a.app.tui.screen, 22), "");
  // The other file is missing: a sorted-data error, not a crash later on.
  EXPECT_THROW(chooseDisplayOrder(a.app, 'C'), SortedDataError);
}

// --- display list ------------------------------------------------------------

TEST(DisplayList, SkipsDeletedCitiesAndKeepsQuotedNames) {
  CityDir dir;
  dir.write("TALVORIN.STA", crlf({" 3 ,Cyan,CA", " 2 ,DELETED,CY", " 1 ,\"Lee, Town\",VA"}));
  CityApp a(testing::numberedCities(3));
  a.app.dir = dir.path;
  Screen& s = a.app.tui.screen;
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
    std::string cty;
  };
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
