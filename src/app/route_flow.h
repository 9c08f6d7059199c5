// The route set-up loop: the new-route flow, the confirmation, the search step and the
// route result screen, one after the other.
#pragma once

#include "state/app.h"

namespace tv {

// The program's main loop. Leaves only by an exception (ProgramEnd, RestartRequest).
// first is where it begins (a new route, or a trip).
void runRouteSetupLoop(App& app, Next first = Next::NewRoute);

// Obtains the starting city (or takes the home city) and the ending city, then asks
// for confirmation. Returns Search when the route is confirmed or re-run is asked for,
// NewRoute to start the choice again.
Next newRoute(App& app);
// A trip with stops: the starting city (or the home city), "Select Stop 1", "Select
// Stop 2", ... until F2 ends the trip (up to kMaxTripStops stops), then the cities in
// order and the same question. Returns Search when the trip is confirmed.
Next newTrip(App& app);
// "Ending City is ..." and the yes/no question over the selection screen.
Next confirmRoute(App& app);
// Runs the search for the current start and end (every part of the last trip when
// that was a trip with stops) with the progress line and the menu
// bar off. Returns ShowRoute, or NewRoute (after a beep) when start and end are the
// same city or not cities of the network.
Next searchRoute(App& app);

}  // namespace tv
