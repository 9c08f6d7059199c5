// The sorter's two index files.
#include "cities/index.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cities/city_fixture.h"

namespace tv {
namespace {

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

// The loader reads items wherever lines end; the index lists the names the program
// shows even when a city's connection records are spread over two lines.
TEST(Sorter, ConnectionRecordsOverSeveralLinesKeepTheNames) {
  const std::string dat =
      crlf({" 3 , 2 ", " 1 ,Gamma,IL, 2 ", " 2 , 95 , 60 ", " 3 , 95 , 7 ", " 2 ,Alpha,IN, 1 ",
            " 1 , 95 , 60 ", " 3 ,Beta,OH, 1 ", " 1 , 95 , 7 "});
  const IndexFiles files = cityIndexBytes(dat);
  EXPECT_EQ(files.cty, crlf({" 2 ,Alpha,IN", " 3 ,Beta,OH", " 1 ,Gamma,IL"}));
  EXPECT_EQ(files.sta, crlf({" 1 ,Gamma,IL", " 2 ,Alpha,IN", " 3 ,Beta,OH"}));
}

// A quoted network item may hold what an unquoted one cannot; the index quotes it too,
// so that the display list reads back the names the program shows.
TEST(Sorter, NamesTheItemReaderWouldSplitAreQuoted) {
  const std::string dat = crlf({" 2 , 1 ", " 1 ,\"  Spaced \",IL, 1 ", " 2 , 95 , 60 ",
                                " 2 ,\"Line\rEnd\",\"A,B\", 1 ", " 1 , 95 , 60 "});
  const IndexFiles files = cityIndexBytes(dat);
  EXPECT_EQ(files.cty, crlf({" 1 ,\"  Spaced \",IL", " 2 ,\"Line\rEnd\",\"A,B\""}));
  const DisplayList list = displayListFromBytes(files.cty, "TALVORIN.CTY", 2, 'C');
  EXPECT_EQ(list.displayName[1], "  Spaced ");
  EXPECT_EQ(list.displayName[2], "Line\rEnd");
  EXPECT_EQ(list.displayState[2], "A,B");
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

// The gap passes as the keys themselves go through them: exchanges on a strict ">" of
// the bytes, each gap repeated until a pass makes no exchange.
std::vector<int32_t> gapSortOfKeys(std::vector<std::string> keys, std::vector<int>& passes) {
  const int n = int(keys.size()) - 1;
  std::vector<int32_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  int indicator = 0;
  for (int gap = n / 2; gap != 0; gap /= 2) {
    for (bool exchanged = true; exchanged;) {
      exchanged = false;
      indicator = indicator % 3 + 1;
      passes.push_back(24 + indicator);
      for (int i = 1; i <= n - gap; ++i)
        if (std::string_view(keys[size_t(i)]) > std::string_view(keys[size_t(i + gap)])) {
          std::swap(keys[size_t(i)], keys[size_t(i + gap)]);
          std::swap(order[size_t(i)], order[size_t(i + gap)]);
          exchanged = true;
        }
    }
  }
  return order;
}

// Equal keys land where the passes put them, so the order of the ranks must be the
// order of the keys: duplicates, prefixes and bytes above 127 included.
TEST(Sorter, GapSortOnRanksMakesTheSameExchangesAsOnTheKeys) {
  std::mt19937 rng(3);
  const std::string letters[] = {"A", "B", "a", "\x80", "\xff", " ", ""};
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> keys(1 + rng() % 60);
    for (size_t i = 1; i < keys.size(); ++i)
      for (unsigned k = rng() % 4; k > 0; --k) keys[i] += letters[rng() % std::size(letters)];
    std::vector<std::string_view> views(keys.begin(), keys.end());
    std::vector<int> passes, expectedPasses;
    const auto order = gapSortOrder(views, [&](int ch) { passes.push_back(ch); });
    EXPECT_EQ(order, gapSortOfKeys(keys, expectedPasses));
    EXPECT_EQ(passes, expectedPasses);
  }
}

}  // namespace
}  // namespace tv
