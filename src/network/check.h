// The network file checker for the people who edit the file by hand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct CheckFinding {
  int line = 0;  // 1-based line of the file
  int city = 0;  // the city record concerned (0: the header or the file as a whole)
  std::string message;
  bool note = false;  // worth a look, not an error (a road that may wind)
};

// Checks the structure (numbering, counts, neighbours, the one-record-line and
// one-connection-line layout the city sorter relies on, the capacity) and the data
// (roads listed one way only or disagreeing in their two directions, self-loops,
// duplicates, odd miles and route codes, over-long entries, names with unquoted
// commas, live cities cut off from the rest). Findings come in line order; none for a
// clean file. A file that passes loads.
std::vector<CheckFinding> checkNetwork(std::string_view fileBytes);

}  // namespace tv
