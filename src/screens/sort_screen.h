// The city sorter's screen: "CITY-SORTER", the progress lines and the busy indicator.
#pragma once

#include "state/app.h"

namespace tv {

// Builds the index files (writeCityIndexes) with the sorter's screen. Throws
// SortedDataError.
void sortCityIndexes(App& app);

}  // namespace tv
