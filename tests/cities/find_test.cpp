// The find line's rule over a display list in both orders: a prefix first, else the
// first entry that contains the text, ignoring case.
#include "cities/find.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Entries count from 1: slot 0 of each vector holds a placeholder that displayCount does not
// include. Cities are numbered by their place in the argument and nothing is sorted here, so the
// caller must pass them already in the given order.
DisplayList listOf(char order, const std::vector<std::pair<std::string, std::string>>& cities) {
  DisplayList d;
  d.displayOrder = order;
  d.displayCount = int(cities.size());
  d.cityNumber.push_back(0);
  d.displayName.emplace_back();
  d.displayState.emplace_back();
  int16_t n = 1;
  for (const auto& [name, state] : cities) {
    d.cityNumber.push_back(n++);
    d.displayName.push_back(name);
    d.displayState.push_back(state);
  }
  return d;
}

TEST(FindDisplayEntry, PrefixFirstThenContainsInBothOrders) {
  const std::vector<std::pair<std::string, std::string>> byCity = {{"Eastwasher", "OR"},
                                                                   {"San Diego", "CA"},
                                                                   {"San Francisco", "CA"},
                                                                   {"Seattle", "WA"},
                                                                   {"Spokane", "WA"}};
  // The same cities by state, then by name. Eastwasher moves from 1 to 3, which is why "wash"
  // answers 1 in city order and 3 in state order.
  const std::vector<std::pair<std::string, std::string>> byState = {{"San Diego", "CA"},
                                                                    {"San Francisco", "CA"},
                                                                    {"Eastwasher", "OR"},
                                                                    {"Seattle", "WA"},
                                                                    {"Spokane", "WA"}};
  // Position 0 means that nothing was found, which is also the answer for empty text. In city
  // order "s" gives 2: San Diego begins with it, while Eastwasher at 1 only contains it.
  struct Case {
    char order;
    const char* typed;
    int position;
  } cases[] = {
      {'C', "s", 2},
      {'C', "san f", 3},
      {'C', "SEA", 4},
      {'C', "sp", 5},
      {'C', "wash", 1},  // no entry begins with it: the first that contains it
      {'C', "zz", 0},
      {'C', "", 0},
      {'S', "seattle", 4},  // "WA, Seattle" by the contains
                            // rule
      {'S', "wa, s", 4},
      {'S', "wa, sp", 5},
      {'S', "ca", 1},
      {'S', "francisco", 2},
      {'S', "or, e", 3},
      {'S', "wash", 3},
      {'S', "x", 0},
  };
  for (const Case& c : cases) {
    const DisplayList d = listOf(c.order, c.order == 'C' ? byCity : byState);
    EXPECT_EQ(findDisplayEntry(d, c.typed), c.position) << c.order << " " << c.typed;
  }
}

TEST(FindDisplayEntry, EntriesReadAsTheListShowsThem) {
  const DisplayList d = listOf('S', {{"Albany", "NY"}});
  // Position 0 is the placeholder and 2 is one past the last entry; both must read as empty, not
  // as a bare ", " or an access outside the vectors.
  EXPECT_EQ(displayEntry(d, 1), "NY, Albany");
  EXPECT_EQ(displayEntry(d, 0), "");
  EXPECT_EQ(displayEntry(d, 2), "");
}

}  // namespace
}  // namespace tv
