// Searches that leave road classes out, and the pass that settles a whole tree: both
// against the linear scan on random networks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "routing/legs.h"
#include "routing/listing.h"
#include "routing/road_class.h"
#include "routing/search.h"
#include "support/random_network.h"
#include "support/reference_search.h"

namespace tv {
namespace {

TEST(RoadClass, CodesNamesAndText) {
  struct Case {
    int code;
    RoadClass roadClass;
    const char* text;
  };
  // The bounds matter most here: 1001 to 1999 are state roads, but 1000, 2000, 3000 and 4000
  // themselves belong to no class and print as bare numbers. A negative code prints without its
  // sign, and -32768 is the hard case because 32768 does not fit in 16 bits.
  const Case cases[] = {
      {1, RoadClass::Interstate, "I-1"},    {999, RoadClass::Interstate, "I-999"},
      {-30, RoadClass::Us, "US-30"},        {-32768, RoadClass::Us, "US-32768"},
      {1001, RoadClass::State, "SR-1"},     {1999, RoadClass::State, "SR-999"},
      {0, RoadClass::Turnpike, "TURNPIKE"}, {2001, RoadClass::Turnpike, "TP-1"},
      {3999, RoadClass::Ramp, "RR-999"},    {1000, RoadClass::Other, "1000"},
      {2000, RoadClass::Other, "2000"},     {3000, RoadClass::Other, "3000"},
      {4000, RoadClass::Other, "4000"},     {32767, RoadClass::Other, "32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(designationOf(c.code).roadClass, c.roadClass);
    EXPECT_EQ(roadText(c.code), c.text);
    // The name must lead back to the same class, which also proves that no two classes in the
    // table share a name.
    RoadClass back;
    ASSERT_TRUE(roadClassFromName(roadClassName(c.roadClass), back));
    EXPECT_EQ(back, c.roadClass);
  }
  RoadClass unused;
  EXPECT_FALSE(roadClassFromName("Interstate", unused));
  EXPECT_FALSE(roadClassFromName("", unused));
}

// The network with every connection of the given classes removed.
RoadNetwork without(const RoadNetwork& net, RoadClasses avoid) {
  // Each city is kept, even one that loses all its roads, so city numbers match the full network
  // and the label arrays can be compared index by index. The remaining connections stay in their
  // original order.
  std::vector<testnet::CitySpec> cities;
  for (int i = 1; i <= net.n; ++i) {
    testnet::CitySpec c{net.name[size_t(i)], net.state[size_t(i)], {}};
    for (int k = 1; k <= net.count[size_t(i)]; ++k)
      if (!inClasses(avoid, net.conn(i, k).routeCode)) c.roads.push_back(net.conn(i, k));
    cities.push_back(c);
  }
  return testnet::buildNetwork(cities);
}

// Weights of 0 to 3 make equal-cost routes frequent, so the first profile tests tie-breaking as
// much as distance. The others add wider weights, duplicates, negative values and deleted cities.
// The static vector is built once and shared by both tests.
const std::vector<testnet::RandomOptions>& profiles() {
  static const std::vector<testnet::RandomOptions> p = {
      {.n = 30, .maxDegree = 4, .minWeight = 0, .maxWeight = 3},
      {.n = 60, .maxDegree = 5, .minWeight = 1, .maxWeight = 500, .duplicate = 0.3},
      {.n = 40, .maxDegree = 4, .minWeight = 0, .maxWeight = 9999, .large = 0.2, .negative = 0.1},
      {.n = 8, .maxDegree = 3, .deleted = 0.2},
  };
  return p;
}

TEST(AvoidedClasses, SameAsTheLinearScanOnTheReducedNetwork) {
  RouteState reused;
  int found = 0, differs = 0;
  for (size_t p = 0; p < profiles().size(); ++p) {
    for (uint32_t seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(testing::Message() << "profile " << p << " seed " << seed);
      const RoadNetwork net = testnet::randomNetwork(profiles()[p], seed);
      std::mt19937 rng(seed);
      for (int trial = 0; trial < 4; ++trial) {
        const auto avoid = RoadClasses(std::uniform_int_distribution<int>(1, 63)(rng));
        const RoadNetwork reduced = without(net, avoid);
        const int start = std::uniform_int_distribution<int>(1, net.n)(rng);
        const int end = std::uniform_int_distribution<int>(1, net.n)(rng);
        if (start == end) continue;
        for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
          reused.start = int16_t(start);
          reused.end = int16_t(end);
          reused.avoid = avoid;
          reused.routeSwapped = false;  // Mileage keeps the flag it finds
          RouteState slow;
          slow.start = int16_t(start);
          slow.end = int16_t(end);
          ASSERT_EQ(findRoute(net, mode, reused), reference::findRoute(reduced, mode, slow));
          ASSERT_EQ(reused.start, slow.start);
          ASSERT_EQ(reused.routeSwapped, slow.routeSwapped);
          ASSERT_EQ(reused.labels.cost, slow.labels.cost);
          ASSERT_EQ(reused.labels.link, slow.labels.link);
          // The legs come from the connections that remain (both listings name the
          // avoided classes).
          LegCursor a, b;
          ListingOptions o;
          slow.avoid = avoid;
          ASSERT_EQ(routeListing(net, reused, a, o), routeListing(reduced, slow, b, o));
          found += slow.found;
          RouteState all;
          all.start = int16_t(start);
          all.end = int16_t(end);
          findRoute(net, mode, all);
          differs += all.labels.cost != slow.labels.cost;
        }
      }
    }
  }
  // The cases are not all trivial: routes are found, and avoiding changes results.
  EXPECT_GT(found, 300);
  EXPECT_GT(differs, 300);
}

// A pass that settles the whole tree leaves, for every city, what the pass towards that
// city alone leaves for it: the same cost and the same chain of links to the root.
TEST(SearchAll, EachCityAsIfItWereTheTarget) {
  RouteState all, single;
  for (size_t p = 0; p < profiles().size(); ++p) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "profile " << p << " seed " << seed);
      const RoadNetwork net = testnet::randomNetwork(profiles()[p], seed);
      std::mt19937 rng(seed);
      // Every third seed avoids nothing, so the whole-tree pass is also checked on the full
      // network.
      const auto avoid =
          RoadClasses(seed % 3 == 0 ? 0 : std::uniform_int_distribution<int>(1, 63)(rng));
      const RoadNetwork reduced = without(net, avoid);
      const int root = std::uniform_int_distribution<int>(1, net.n)(rng);
      for (SearchMode mode : {SearchMode::Mileage, SearchMode::Time}) {
        all.avoid = avoid;
        searchAll(net, mode, root, all);
        for (int x = 1; x <= net.n; ++x) {
          if (x == root) continue;
          SCOPED_TRACE(x);
          // One searchAll is checked against a separate reference pass for each city other than
          // the root.
          reference::linearPass(reduced, root, x, mode == SearchMode::Time, single, nullptr,
                                nullptr);
          const bool reached = single.labels.cost[size_t(x)] < kUnreachedCost;
          // For a city that cannot be reached, the two passes need only agree that its cost is not
          // below kUnreachedCost; the exact value and the link are not compared.
          ASSERT_EQ(all.labels.cost[size_t(x)] < kUnreachedCost, reached);
          if (!reached) continue;
          ASSERT_EQ(all.labels.cost[size_t(x)], single.labels.cost[size_t(x)]);
          for (int c = x, steps = 0; c != root; ++steps) {
            // A chain without repeats has fewer than n links, so this bound turns a cycle into a
            // failure instead of an endless loop.
            ASSERT_LT(steps, net.n);
            ASSERT_EQ(all.labels.link[size_t(c)], single.labels.link[size_t(c)]);
            c = all.labels.link[size_t(c)];
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tv
