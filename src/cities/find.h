// Finding a city in the display list by typed text, for the selection screen's find line.
#pragma once

#include <string>
#include <string_view>

#include "cities/cities.h"

namespace tv {

// The text of display position p as the list shows it, uncut: "Name, ST" in city order,
// "ST, Name" in state order; empty for a position outside the list.
std::string displayEntry(const DisplayList& d, int p);

// The first position in display order whose entry begins with typed, ignoring case;
// when none does, the first whose entry contains it; 0 when none does either or typed
// is empty.
int findDisplayEntry(const DisplayList& d, std::string_view typed);

}  // namespace tv
