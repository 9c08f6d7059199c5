#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "support/network_fixtures.h"

namespace tv {
namespace {

TEST(FileMinutes, SpeedRuleAndTwoStageRounding) {
  struct Case {
    const char* state;
    const char* route;
    int miles, interstate, other;
    int minutes;
  };
  const std::vector<Case> cases = {
      // 0.125 h -> 12.5 hundredths -> 12 (half to even) -> 0.12 h -> 7.2 -> 7
      {"IL", "95", 5, 40, 45, 7},
      // 0.625 h -> 62.5 -> 62 -> 37.2 -> 37 (halves up would give 38)
      {"IL", "95", 25, 40, 45, 37},
      {"IL", "95", 60, 55, 45, 65},  // 1.0909091 -> 1.09 -> 65.4
      {"IL", "-40", 7, 55, 45, 10},  // US- at 45: 0.1555556 -> 0.16 -> 9.6
      {"IL", "95", 1, 55, 45, 1},
      {"PA", "95", 60, 55, 45, 80},  // interstate in a reduced state: 45 mph
      {"OH", "95", 60, 55, 45, 65},
      {"IL", "0", 60, 55, 45, 65},  // the text "0": the state's speed
      {"PA", "0", 60, 55, 45, 80},
      {"IL", "", 60, 55, 45, 80},  // empty text, value 0: the lower speed
      {"IL", "00", 60, 55, 45, 80},
      {"IL", "TPK", 60, 55, 45, 80},
      {"IL", "1005", 60, 55, 45, 80},  // SR-
      {"IL", "3001", 60, 55, 45, 80},  // RR-
      {"IL", "2076", 60, 55, 45, 65},  // TP- as interstate
      {"NJ", "2076", 60, 55, 45, 80},
      {"IL", "1000", 60, 55, 45, 65},  // codes of no class keep the state's speed
      {"IL", "2000", 60, 55, 45, 65},
      {"IL", "3000", 60, 55, 45, 65},
      {"IL", "4000", 60, 55, 45, 65},
      {"IL", "1999", 60, 55, 45, 80},
      {"IL", "2001", 60, 55, 45, 65},
      {"IL", "3999", 60, 55, 45, 80},
      {"IL", "95abc", 60, 55, 45, 65},  // the leading number counts
      {"pa", "95", 60, 55, 45, 65},     // states compare exactly
      {"IL", "95", 0, 55, 45, 0},
      {"IL", "95", 327, 1, 1, 19620},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " '" + c.route + "' " + std::to_string(c.miles));
    EXPECT_EQ(fileMinutes(c.state, c.route, c.miles, c.interstate, c.other), c.minutes);
  }
}

TEST(FileMinutes, RefusesWhatCannotBeComputed) {
  EXPECT_THROW(fileMinutes("IL", "95", 60, 0, 45), std::invalid_argument);
  EXPECT_THROW(fileMinutes("IL", "-1", 60, 55, 0), std::invalid_argument);
  EXPECT_THROW(fileMinutes("IL", "95", 60, -5, 45), std::invalid_argument);
  // More than 327.67 hours does not fit the file's 16-bit hundredths.
  EXPECT_THROW(fileMinutes("IL", "95", 328, 1, 1), std::out_of_range);
}

const std::string kDat =
    " 3 , 2 \r\n"
    " 1 ,Alpha,IL, 2 \r\n"
    " 3 , 95 , 60 , 3 ,-40 , 7 \r\n"
    " 2 ,Beta,IN, 0 \r\n"
    " 3 ,Gamma,PA, 2 \r\n"
    " 1 , 0 , 60 , 1 ,, 60 \r\n";

TEST(DrivingTimeBytes, OneLinePerCityWithThePlaceholderForDeletedCities) {
  EXPECT_EQ(drivingTimeBytes(kDat, 55, 45), "65,10\r\n 0 \r\n80,80\r\n");
  // The file the rebuild writes is the one the loader reads back.
  RoadNetwork net;
  loadNetworkFromBytes(net, kDat, drivingTimeBytes(kDat, 55, 45));
  EXPECT_EQ(net.conn(3, 1).minutes, 80);
  EXPECT_EQ(net.conn(1, 2).minutes, 10);
}

TEST(DrivingTimeBytes, SpinnerTurnsEveryFifthCity) {
  fixtures::NetworkText g = fixtures::generateNetwork({.cities = 22, .seed = 2});
  std::vector<std::pair<int, int>> turns;
  RebuildObserver obs;
  obs.onSpinner = [&](int city, int ch) { turns.emplace_back(city, ch); };
  EXPECT_EQ(drivingTimeBytes(g.dat, 55, 45, obs), g.tim);
  EXPECT_EQ(turns, (std::vector<std::pair<int, int>>{{5, 25}, {10, 26}, {15, 27}, {20, 25}}));
}

TEST(DrivingTimeBytes, FailuresNameTheCity) {
  struct Case {
    const char* what;
    std::string dat;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {"file ends inside a record", " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 2 , 95 , 60 \r\n 2 ,B",
       "city record 2"},
      {"miles not a number", " 1 , 1 \r\n 7 ,A,IL, 1 \r\n 2 , 95 , x \r\n", "city number 7"},
      {"a time beyond 327 hours", " 1 , 1 \r\n 4 ,A,IL, 1 \r\n 2 , 95 , 30000 \r\n",
       "city number 4"},
      {"negative count", " 1 , 1 \r\n 4 ,A,IL, -2 \r\n", "negative"},
      {"empty file", "", "header"},
      // The loader would read "95 1" as two items and every later value one place off.
      {"a route code with a blank inside",
       " 2 , 2 \r\n 1 ,A,IL, 1 \r\n 2 , 95 1 , 60 \r\n 2 ,B,IL, 1 \r\n 1 , 95 , 60 \r\n",
       "city number 1), connection 1: the route code \"95 1\" has a blank inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      drivingTimeBytes(c.dat, 55, 45);
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
  }
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("tv_times_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// The rebuild's one pass over a file of plain items must decide exactly as the loader's
// check followed by the item-by-item rebuild, and decline whatever it cannot decide:
// generated files with items damaged, route texts that a numeric read and a text read
// take differently, and the loader's refusals.
TEST(PlainNetworkPass, AgreesWithTheCheckAndTheRebuild) {
  std::mt19937 rng(5);
  const char pieces[][6] = {",",  "\"", "\r\n", "\n", " ",   "-", "0",   "7",
                            "00", "-0", "1e2",  "+5", "5.5", "x", "999", "40000"};
  int plain = 0, declined = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string dat =
        fixtures::generateNetwork(
            {.cities = int(2 + rng() % 9), .seed = unsigned(rng()), .deletedEvery = int(rng() % 4)})
            .dat;
    for (unsigned k = rng() % 3; k > 0; --k) {
      const size_t at = rng() % dat.size();
      if (rng() % 2) dat.erase(at, 1 + rng() % 2);
      dat.insert(std::min(at, dat.size()), pieces[rng() % std::size(pieces)]);
    }
    const int speeds[] = {int(1 + rng() % 70), int(1 + rng() % 70)};
    std::string fast;
    int cities = -1;
    if (!plainNetworkPass(dat, speeds, &fast, &cities)) {
      ++declined;
      continue;
    }
    ++plain;
    SCOPED_TRACE(dat);
    RoadNetwork net;
    ItemReader reader = itemReaderFromBytes(dat);
    EXPECT_NO_THROW(loadNetworkItems(net, reader, nullptr, {}, "dat", {}));
    EXPECT_EQ(cities, net.n);
    EXPECT_EQ(fast, drivingTimeBytes(dat, speeds[0], speeds[1]));
    EXPECT_TRUE(plainNetworkPass(dat));
  }
  // Both ways were taken often enough to mean something.
  EXPECT_GT(plain, 300);
  EXPECT_GT(declined, 300);
}

TEST(WriteDrivingTimes, ReplacesTheFileOnlyWhenTheRebuildSucceeds) {
  TempDir d;
  const std::string old = "old times\r\n";
  d.write("MAPS.TIM", old);
  struct Case {
    const char* what;
    const char* dat;  // nullptr: no network file
    int interstate, other;
    const char* inMessage;
  };
  const std::vector<Case> cases = {
      {"no network file", nullptr, 55, 45, "MAPS.DAT"},
      {"broken network file", " 2 , 1 \r\n 1 ,A,IL, 1 \r\n", 55, 45, "MAPS.DAT"},
      {"interstate speed 0", kDat.c_str(), 0, 45, "field 8"},
      {"other speed negative", kDat.c_str(), 55, -1, "field 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(d.path / "MAPS.DAT");
    if (c.dat) d.write("MAPS.DAT", c.dat);
    try {
      writeDrivingTimes(d.path, "MAPS", c.interstate, c.other);
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
    EXPECT_EQ(d.read("MAPS.TIM"), old);
  }
  d.write("MAPS.DAT", kDat);
  writeDrivingTimes(d.path, "MAPS", 55, 45);
  EXPECT_EQ(d.read("MAPS.TIM"), "65,10\r\n 0 \r\n80,80\r\n");
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(d.path)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace tv
