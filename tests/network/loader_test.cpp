/*
 * Loads a RoadNetwork from two texts, the network and its driving times, and checks the tables,
 * the observer calls and the errors. Both texts are read in step: each connection takes one time
 * item and a deleted city takes one placeholder, so a single item lost shifts the times that
 * follow. Fixed cases cover layouts, failures and files on disk. A randomized test then damages
 * generated texts and requires the loader's fast, generic and two-half readings to agree with each
 * other and with sequentialLoad(), a plain single pass kept here as the reference.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/network_bytes.h"
#include "support/network_fixtures.h"

namespace tv {
namespace {

// Three cities, capacity 2; city 2 is deleted, so it has no connection line and its
// driving-time line is the placeholder.
const std::string kDat =
    " 3 , 2 \r\n"
    " 1 ,Alpha,IL, 2 \r\n"
    " 3 , 95 , 60 , 3 ,-40 , 7 \r\n"
    " 2 ,Beta,IN, 0 \r\n"
    " 3 ,Gamma,PA, 1 \r\n"
    " 1 , 95 , 60 \r\n";
// 65 and 9 belong to the two connections of city 1, 0 is the placeholder of city 2, and 80 belongs
// to the one connection of city 3.
const std::string kTim = "65,9\r\n 0 \r\n80\r\n";

RoadNetwork load(const std::string& dat, const std::string& tim,
                 const LoadObserver& observer = {}) {
  RoadNetwork net;
  loadNetworkFromBytes(net, dat, tim, observer);
  return net;
}

// Both indexes of conn() count from 1. Equal first[2] and first[3] mean that the deleted city owns
// an empty range of connections.
TEST(LoadNetwork, DeletedCityTakesThePlaceholderAndTheNextCityItsOwnTimes) {
  RoadNetwork net = load(kDat, kTim);
  ASSERT_EQ(net.n, 3);
  EXPECT_EQ(net.m, 2);
  EXPECT_EQ(net.name[1], "Alpha");
  EXPECT_EQ(net.state[3], "PA");
  EXPECT_EQ(net.count[1], 2);
  EXPECT_EQ(net.count[2], 0);
  EXPECT_EQ(net.count[3], 1);
  const Connection& a2 = net.conn(1, 2);
  EXPECT_EQ(a2.neighbour, 3);
  EXPECT_EQ(a2.routeCode, -40);
  EXPECT_EQ(a2.miles, 7);
  EXPECT_EQ(a2.minutes, 9);
  EXPECT_EQ(net.conn(3, 1).neighbour, 1);
  EXPECT_EQ(net.conn(3, 1).minutes, 80);  // the third time line, not the placeholder
  EXPECT_EQ(net.first[2], net.first[3]);
}

TEST(LoadNetwork, LayoutVariantsTheItemReaderAccepts) {
  struct Case {
    const char* what;
    std::string dat, tim;
    std::string name1;
    int neighbourOfLast;
  };
  // Each case must have two cities and 7 minutes on the connection of city 2, since the loop below
  // checks these for all of them.
  const std::vector<Case> cases = {
      {"quoted name with a comma",
       "2,1\r\n1,\"Washington, DC\",DC,1\r\n2,1,5\r\n2,B,VA,1\r\n1,1,5\r\n", "7\r\n7\r\n",
       "Washington, DC", 1},
      {"connections after the count on one line", "2,1\r\n1,A,IL,1,2,1,5\r\n2,B,IL,1,1,1,5\r\n",
       "7\r\n7\r\n", "A", 1},
      {"extra text after the last record is ignored",
       "2,1\r\n1,A,IL,1\r\n2,1,5\r\n2,B,IL,1\r\n1,1,5\r\ntrailing junk, 99\r\n", "7\r\n7\r\nxx\r\n",
       "A", 1},
      {"lines ended by LF alone", "2,1\n1,A,IL,1\n2,1,5\n2,B,IL,1\n1,1,5\n", "7\n7\n", "A", 1},
      {"the last line without its line end", "2,1\r\n1,A,IL,1\r\n2,1,5\r\n2,B,IL,1\r\n1,1,5",
       "7\r\n7", "A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadNetwork net = load(c.dat, c.tim);
    ASSERT_EQ(net.n, 2);
    EXPECT_EQ(net.name[1], c.name1);
    EXPECT_EQ(net.conn(2, 1).neighbour, c.neighbourOfLast);
    EXPECT_EQ(net.conn(2, 1).minutes, 7);
  }
}

// The first value of each pair is the city count 2, passed on every call, not the record's
// position. The results are collected outside load() because it throws here and returns no
// network.
TEST(LoadNetwork, ObserverSeesTheHeaderAndEachNumberField) {
  std::vector<std::pair<int, int>> seen;
  int headers = 0;
  LoadObserver obs;
  obs.onHeader = [&](int n, int m) {
    ++headers;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 1);
  };
  obs.onCity = [&](int n, int number) { seen.emplace_back(n, number); };
  // The number field is seen before it is checked against the record's position.
  EXPECT_THROW(load("2,1\r\n1,A,IL,1\r\n2,1,5\r\n9,B,IL,1\r\n1,1,5\r\n", "7\r\n7\r\n", obs),
               LoadError);
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 1}, {2, 9}}));
}

// The name table still has one entry, the unused index 0. The driving-time text may be empty
// because without cities no time item is read.
TEST(LoadNetwork, EmptyHeaderLoadsNoCity) {
  int cities = 0;
  LoadObserver obs;
  obs.onCity = [&](int, int) { ++cities; };
  RoadNetwork net = load("0,0\r\n", "", obs);
  EXPECT_EQ(net.n, 0);
  EXPECT_EQ(cities, 0);
  EXPECT_EQ(net.name.size(), 1u);
}

// The expected city is the last number field read, which can differ from the record's position: a
// second record numbered 1 gives city 1, while the message says record 2. It is 0 until a first
// number has been read. A missing item can also surface later than its place: without the
// placeholder, city 2 takes the 80 meant for city 3, and the driving-time file runs out at city 3.
TEST(LoadNetwork, EveryFailureNamesTheLastCityNumberRead) {
  struct Case {
    const char* what;
    std::string dat, tim;
    int city;
    const char* inMessage;
  };
  const std::string okTim = "65,9\r\n 0 \r\n80\r\n";
  const std::vector<Case> cases = {
      {"empty network file", "", okTim, 0, "Input past end of file"},
      {"negative city count", "-3,2\r\n", okTim, 0, "negative"},
      {"negative capacity", "3,-2\r\n", okTim, 0, "negative"},
      {"header value out of range", "40000,2\r\n", okTim, 0, "Overflow"},
      {"count above the capacity", " 3 , 1 \r\n 1 ,Alpha,IL, 2 \r\n 3 , 95 , 60 , 3 ,-40 , 7 \r\n",
       okTim, 1, "capacity"},
      {"only N - 1 records",
       " 3 , 2 \r\n 1 ,Alpha,IL, 2 \r\n 3 , 95 , 60 , 3 ,-40 , 7 \r\n"
       " 2 ,Beta,IN, 0 \r\n",
       okTim, 2, "Input past end of file"},
      {"record number field is what is named",
       " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 2 , 1 , 5 \r\n 2 ,B,IL, 1 \r\n", "7\r\n7\r\n", 2,
       "Input past end of file"},
      // Shown as one city and routed as another, were it loaded.
      {"record number not its position",
       " 3 , 1 \r\n 1 ,Alpha,IL, 1 \r\n 2 , 1 , 5 \r\n 1 ,Beta,IN, 1 \r\n 1 , 1 , 5 \r\n"
       " 3 ,Gamma,OH, 0 \r\n",
       "7\r\n7\r\n 0 \r\n", 1, "city record 2: its city number is 1"},
      {"record number 0", " 1 , 1 \r\n 0 ,A,IL, 0 \r\n", " 0 \r\n", 0, "must be its position"},
      {"neighbour 0", " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 0 , 1 , 5 \r\n 2 ,B,IL, 0 \r\n", "7\r\n 0 \r\n",
       1, "not a city number"},
      {"neighbour above N",
       " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 2 , 1 , 5 \r\n 2 ,B,IL, 1 \r\n 3 , 1 , 5 \r\n", "7\r\n7\r\n", 2,
       "names city 3"},
      {"miles outside 16 bits", " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 2 , 1 , 40000 \r\n", "7\r\n7\r\n", 1,
       "Overflow"},
      {"route code not a number", " 2 , 1 \r\n 1 ,A,IL, 1 \r\n 2 , I95 , 5 \r\n", "7\r\n7\r\n", 1,
       "Type mismatch"},
      {"negative count", " 2 , 1 \r\n 1 ,A,IL, -1 \r\n 2 ,B,IL, 0 \r\n", " 0 \r\n 0 \r\n", 1,
       "negative"},
      {"driving-time file too short", kDat, "65,9\r\n 0 \r\n", 3, "driving-time file"},
      {"driving-time file empty", kDat, "", 1, "Input past end of file"},
      {"deleted city without its placeholder", kDat, "65,9\r\n80\r\n", 3, "Input past end of file"},
      {"driving time not a number", kDat, "65,x\r\n 0 \r\n80\r\n", 1, "Type mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading a good network first makes the checks after the catch meaningful. After a failure
    // even the name table is empty, unlike after loading a header of 0 cities.
    RoadNetwork net = load(kDat, kTim);  // a failure must empty what was there
    try {
      loadNetworkFromBytes(net, c.dat, c.tim);
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.lastCity, c.city);
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
    EXPECT_EQ(net.n, 0);
    EXPECT_TRUE(net.conns.empty());
    EXPECT_TRUE(net.name.empty());
  }
}

// N x M would be 32767 x 32767, over a billion connections, while the text holds two.
TEST(LoadNetwork, HugeCapacityWithFewConnectionsLoads) {
  // The tables are sized by what the file holds, not by N x M.
  std::string dat = "32767,32767\r\n1,A,IL,1\r\n2,1,5\r\n2,B,IL,1\r\n1,1,5\r\n";
  try {
    load(dat, "7\r\n7\r\n");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.lastCity, 2);  // runs out of records, not of memory
  }
}

// Needs a running test, as the path includes its name. Two objects in one test would share a path
// and the second would wipe the first, so use one at a time. The process id keeps parallel runs
// apart.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("tv_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the CR LF bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a load opens it.
    std::ofstream(path / name, std::ios::binary) << bytes;
  }
};

TEST(LoadNetwork, ReadsBothFilesFromTheDirectory) {
  TempDir d;
  d.write("MAPS.DAT", kDat);
  RoadNetwork net;
  // The network file alone is valid, yet the error carries city 0: a missing driving-time file is
  // reported without any city having been read.
  try {
    loadNetwork(net, d.path, "MAPS");
    ADD_FAILURE() << "loaded without MAPS.TIM";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.lastCity, 0);
    EXPECT_NE(std::string(e.what()).find("MAPS.TIM"), std::string::npos);
  }
  d.write("MAPS.TIM", kTim);
  loadNetwork(net, d.path, "MAPS");
  EXPECT_EQ(net.conn(3, 1).minutes, 80);
  try {
    loadNetwork(net, d.path, "OTHER");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.lastCity, 0);
    EXPECT_NE(std::string(e.what()).find("OTHER.DAT"), std::string::npos);
  }
  EXPECT_EQ(net.n, 0);
}

// The loader in its plainest form: one pass through both files, each connection's three
// items from the network file and then its minutes from the driving-time file, all with
// the generic item reader. The loader reads the driving-time file ahead on a worker
// thread; it must fail in the same file, at the same city, as this single pass does.
void sequentialLoad(RoadNetwork& net, std::string datBytes, std::string timBytes) {
  ItemReader d = itemReaderFromBytes(std::move(datBytes));
  ItemReader t = itemReaderFromBytes(std::move(timBytes));
  net = RoadNetwork{};
  // last is the number field as read and goes into LoadError; record is the position in the file
  // and goes into the message. They differ when a record carries a wrong number.
  int last = 0, record = 0;
  // Tells the ReadError handler which file to name, so it must be set before reading from the
  // other file.
  bool inTimes = false;
  auto where = [&](const char* file) {
    return std::string(file) + (record > 0 ? ", city record " + std::to_string(record) : "");
  };
  RoadNetwork r;
  try {
    const int n = readInteger(d), m = readInteger(d);
    if (n < 0 || m < 0)
      throw LoadError(0, "dat: the header's city count (" + std::to_string(n) +
                             ") and connection capacity (" + std::to_string(m) +
                             ") must not be negative");
    r.n = n;
    r.m = m;
    r.name.resize(size_t(n) + 1);
    r.state.resize(size_t(n) + 1);
    r.count.assign(size_t(n) + 1, 0);
    // One entry more than the other tables, so that first[i + 1] ends the range of city i even for
    // the last city. For kDat, first[1] to first[4] become 0, 2, 2, 3.
    r.first.assign(size_t(n) + 2, 0);
    for (int i = 1; i <= n; ++i) {
      record = i;
      inTimes = false;
      last = readInteger(d);
      r.name[size_t(i)] = readText(d);
      r.state[size_t(i)] = readText(d);
      const int count = readInteger(d);
      if (count < 0)
        throw LoadError(last, where("dat") + ": the connection count " + std::to_string(count) +
                                  " is negative");
      r.count[size_t(i)] = int16_t(count);
      r.first[size_t(i)] = int32_t(r.conns.size());
      for (int k = 1; k <= count; ++k) {
        // Checked inside the loop, not before it: with capacity 1 and count 2, the first
        // connection and its minutes are read before this fails, so an error in them is the one
        // reported.
        if (k > m)
          throw LoadError(last, where("dat") + ": the connection count " + std::to_string(count) +
                                    " is above the capacity " + std::to_string(m) +
                                    " of the header");
        inTimes = false;
        Connection c;
        c.neighbour = readInteger(d);
        if (c.neighbour < 1 || c.neighbour > n)
          throw LoadError(last, where("dat") + ": connection " + std::to_string(k) +
                                    " names city " + std::to_string(c.neighbour) +
                                    ", which is not a city number 1.." + std::to_string(n));
        c.routeCode = readInteger(d);
        c.miles = readInteger(d);
        inTimes = true;
        c.minutes = readInteger(t);
        r.conns.push_back(c);
      }
      // The value is dropped, but the item must be consumed, or the next city would take the
      // placeholder as its first driving time.
      if (count == 0) {
        inTimes = true;
        readInteger(t);
      }
      // Comes after the whole record, so any error inside the record is reported ahead of a wrong
      // city number.
      if (last != i)
        throw LoadError(last, where("dat") + ": its city number is " + std::to_string(last) +
                                  "; the city number of a record must be its position in the file");
    }
    r.first[size_t(n) + 1] = int32_t(r.conns.size());
  } catch (const ReadError& e) {
    throw LoadError(last, where(inTimes ? "tim" : "dat") + ": " + e.what());
  }
  // Reached only on success; after an exception net stays the empty network set at the start.
  net = std::move(r);
}

// The inline item reads must give exactly what the generic item reader gives, on the
// plain forms they take and on every odd form they hand over; and reading the
// driving-time file ahead must change nothing against the single pass.
TEST(LoadNetwork, FastItemReadsAgreeWithTheGenericReader) {
  fixtures::NetworkText base =
      fixtures::generateNetwork({.cities = 40, .seed = 7, .deletedEvery = 9});
  const std::string odd[] = {"\"", " ", ",", "\r",   "\n",    "+", "-",  ".",
                             "5",  "e", "x", "\r\n", "99999", "0", "\t", "1.5"};
  // A fixed seed and plain remainders instead of library distributions give the same edits on
  // every platform.
  std::mt19937 rng(12345);
  int loaded = 0, failed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string dat = base.dat, tim = base.tim;
    std::string& target = rng() % 4 == 0 ? tim : dat;
    for (int edits = 1 + int(rng() % 3); edits > 0; --edits) {
      // Can equal the size, in which case the piece is appended.
      size_t at = rng() % (target.size() + 1);
      const std::string& piece = odd[rng() % (sizeof odd / sizeof *odd)];
      if (rng() % 2 && at < target.size())
        target.replace(at, 1, piece);
      else
        target.insert(at, piece);
    }
    RoadNetwork fast, generic, single;
    std::string fastError, genericError, singleError;
    // -1 means that no error was thrown, as 0 is a real value for errors in the header.
    int fastCity = -1, genericCity = -1, singleCity = -1;
    try {
      sequentialLoad(single, dat, tim);
    } catch (const LoadError& e) {
      singleError = e.what();
      singleCity = e.lastCity;
    }
    try {
      ItemReader d = itemReaderFromBytes(dat), t = itemReaderFromBytes(tim);
      loadNetworkItems(fast, d, &t, {}, "dat", "tim", ItemPath::Fast);
    } catch (const LoadError& e) {
      fastError = e.what();
      fastCity = e.lastCity;
    }
    try {
      ItemReader d = itemReaderFromBytes(dat), t = itemReaderFromBytes(tim);
      loadNetworkItems(generic, d, &t, {}, "dat", "tim", ItemPath::Generic);
    } catch (const LoadError& e) {
      genericError = e.what();
      genericCity = e.lastCity;
    }
    // Equal empty strings mean that both loaded. On a mismatch both texts are printed, so that the
    // failing input can be used again by itself.
    ASSERT_EQ(fastError, genericError) << dat << "\n---\n" << tim;
    ASSERT_EQ(fastCity, genericCity);
    ASSERT_EQ(fastError, singleError) << dat << "\n---\n" << tim;
    ASSERT_EQ(fastCity, singleCity);
    // Read in two halves (the second from a guessed record start after the middle):
    // the same outcome, and the counters see the same cities in the same order.
    {
      RoadNetwork halves;
      std::string halvesError;
      int halvesCity = -1;
      std::vector<int> seenWhole, seenHalves;
      LoadObserver whole{nullptr, [&](int, int c) { seenWhole.push_back(c); }};
      LoadObserver twice{nullptr, [&](int, int c) { seenHalves.push_back(c); }};
      try {
        ItemReader d = itemReaderFromBytes(dat), t = itemReaderFromBytes(tim);
        // SIZE_MAX keeps the reading in one piece and 0 forces the split below. This repeats the
        // fast load to record its observer calls; its error was compared above, so the handler can
        // be empty.
        loadNetworkItems(fast, d, &t, whole, "dat", "tim", ItemPath::Fast, SIZE_MAX);
      } catch (const LoadError&) {
      }
      try {
        ItemReader d = itemReaderFromBytes(dat), t = itemReaderFromBytes(tim);
        loadNetworkItems(halves, d, &t, twice, "dat", "tim", ItemPath::Fast, 0);
      } catch (const LoadError& e) {
        halvesError = e.what();
        halvesCity = e.lastCity;
      }
      ASSERT_EQ(halvesError, singleError) << dat << "\n---\n" << tim;
      ASSERT_EQ(halvesCity, singleCity);
      // Holds for failed rounds too: cities read ahead in the second half must not be reported if
      // the single pass would have stopped before them.
      ASSERT_EQ(seenHalves, seenWhole);
      ASSERT_EQ(halves.name, fast.name);
      ASSERT_EQ(halves.first, fast.first);
      ASSERT_EQ(halves.conns.size(), fast.conns.size());
      for (size_t i = 0; i < fast.conns.size(); ++i) {
        const Connection &a = fast.conns[i], &b = halves.conns[i];
        ASSERT_TRUE(a.neighbour == b.neighbour && a.routeCode == b.routeCode &&
                    a.miles == b.miles && a.minutes == b.minutes);
      }
    }
    // Minutes are the one field taken from the driving-time file, so reading ahead out of step
    // would show here.
    if (singleError.empty()) {
      ASSERT_EQ(fast.conns.size(), single.conns.size());
      for (size_t i = 0; i < fast.conns.size(); ++i)
        ASSERT_EQ(fast.conns[i].minutes, single.conns[i].minutes);
    }
    ASSERT_EQ(fast.name, generic.name);
    ASSERT_EQ(fast.state, generic.state);
    ASSERT_EQ(fast.count, generic.count);
    ASSERT_EQ(fast.first, generic.first);
    ASSERT_EQ(fast.conns.size(), generic.conns.size());
    for (size_t i = 0; i < fast.conns.size(); ++i) {
      const Connection &a = fast.conns[i], &b = generic.conns[i];
      ASSERT_TRUE(a.neighbour == b.neighbour && a.routeCode == b.routeCode && a.miles == b.miles &&
                  a.minutes == b.minutes);
    }
    (fastError.empty() ? loaded : failed)++;
  }
  // Both kinds of outcome must have been exercised for the comparison to mean much.
  EXPECT_GT(loaded, 100);
  EXPECT_GT(failed, 100);
}

TEST(LoadNetwork, GeneratedNetworkLoadsWithItsTimes) {
  fixtures::NetworkText g =
      fixtures::generateNetwork({.cities = 500, .seed = 3, .deletedEvery = 50});
  RoadNetwork net = load(g.dat, g.tim);
  ASSERT_EQ(net.n, 500);
  EXPECT_EQ(net.count[50], 0);
  for (int i = 1; i <= net.n; ++i)
    for (int k = 1; k <= net.count[i]; ++k) {
      const Connection& c = net.conn(i, k);
      // Recomputes each time from the loaded state, route code and miles. Times shifted by one
      // item, for instance at a deleted city, would no longer fit their connections.
      ASSERT_EQ(c.minutes, fileMinutes(net.state[i], std::to_string(c.routeCode), c.miles, 55, 45));
    }
}

}  // namespace
}  // namespace tv
