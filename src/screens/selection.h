// The city selection screen: starting-city, ending-city and home-city pages.
#pragma once

#include <cstdint>

#include "state/app.h"

namespace tv {

// What the selection screen hands back to the route flow.
struct Pick {
  enum Kind {
    City,      // a city was picked: city holds its number
    ReRun,     // "Re-run Last Route": straight to the search with the current start and end
    NewRoute,  // start the route flow again (home city picked or cleared with 0)
    Back,      // Esc on the ending-city list: choose the starting city again
    EndTrip,   // F2 on a trip's stop list: city holds the ending city
    NewTrip,   // "Trip With Stops": pick the cities of a trip
  } kind = City;
  int16_t city = 0;
};

Pick startingCityScreen(App& app);
// The starting-city list again after Esc on the ending-city list, with the page and the
// highlight where the starting city was picked.
Pick startingCityScreenAgain(App& app);
Pick endingCityScreen(App& app);

}  // namespace tv
