// The yardstick for the city sorter: its gap passes, with the same exchanges, on
// integer ranks of the keys instead of the keys themselves. A strict ">" between two
// ranks holds exactly when it holds between their keys, so the passes exchange the
// same entries and leave equal keys in the same places.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

namespace tv::reference {

// keys[1..n] (keys[0] unused). Returns order[1..n]: the key position that each place
// holds after the passes. onPass() is called once per pass.
template <class OnPass>
std::vector<int32_t> gapSortByRank(const std::vector<std::string_view>& keys, OnPass&& onPass) {
  const int n = keys.empty() ? 0 : int(keys.size()) - 1;
  std::vector<int32_t> byKey(static_cast<size_t>(n));
  std::iota(byKey.begin(), byKey.end(), 1);
  std::sort(byKey.begin(), byKey.end(),
            [&](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
  std::vector<int32_t> rank(size_t(n) + 1, 0), order(size_t(n) + 1, 0);
  for (int j = 0; j < n; ++j) {
    const bool same = j > 0 && keys[size_t(byKey[size_t(j)])] == keys[size_t(byKey[size_t(j - 1)])];
    rank[size_t(byKey[size_t(j)])] = same ? rank[size_t(byKey[size_t(j - 1)])] : j;
  }
  std::iota(order.begin(), order.end(), 0);
  for (int gap = n / 2; gap != 0; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      onPass();
      for (int i = 1; i <= n - gap; ++i) {
        if (rank[size_t(i)] > rank[size_t(i + gap)]) {
          std::swap(rank[size_t(i)], rank[size_t(i + gap)]);
          std::swap(order[size_t(i)], order[size_t(i + gap)]);
          exchanged = true;
        }
      }
    }
  }
  return order;
}

}  // namespace tv::reference
