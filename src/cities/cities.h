// The sorted city index files, the display list and the selection state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct DisplayList {
  char displayOrder = 'C';  // 'C' city order (.CTY), 'S' state order (.STA)
  int displayCount = 0;
  std::vector<int16_t> cityNumber;  // positions 1..displayCount
  std::vector<std::string> displayName;
  std::vector<std::string> displayState;
};

struct SelectionState {
  int pageCount = 0;
  int currentPage = 1;
  int firstOnPage = 1;
  int lastOffset = 0;
  int cursorRow = 0;
  int citiesChosen = 0;
  bool homeCityMode = false;
  bool pageSetUp = false;  // a starting-city screen has set the paging up since start-up
  // Esc on the ending-city list goes back to the starting-city list, at the page and row
  // where the starting city was picked (not when the home city stands for it).
  bool escBacksOut = false;
  int startPage = 1;
  int startRow = 0;
};

}  // namespace tv
