/*
 * Builds the text of a list position and matches typed text against it, so what is found depends
 * on the list's current order.
 */
#include "cities/find.h"

#include <vector>

#include "textio/textio.h"

namespace tv {

std::string displayEntry(const DisplayList& d, int p) {
  if (p < 1 || p > d.displayCount || size_t(p) >= d.displayName.size() ||
      size_t(p) >= d.displayState.size())
    return {};
  return d.displayOrder == 'S' ? d.displayState[size_t(p)] + ", " + d.displayName[size_t(p)]
                               : d.displayName[size_t(p)] + ", " + d.displayState[size_t(p)];
}

int findDisplayEntry(const DisplayList& d, std::string_view typed) {
  if (typed.empty()) return 0;
  const std::string wanted = upperCase(std::string(typed));
  int contains = 0;
  for (int p = 1; p <= d.displayCount; ++p) {
    const std::string entry = upperCase(displayEntry(d, p));
    const size_t at = entry.find(wanted);
    if (at == 0) return p;
    // Only the first inner match is kept, and the loop goes on because a later entry that begins
    // with the text still wins.
    if (at != std::string::npos && contains == 0) contains = p;
  }
  return contains;
}

}  // namespace tv
