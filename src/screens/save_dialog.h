// Save route: the file-name dialogue on rows 20 and 21 of the route screen and the
// route file it writes.
#pragma once

#include <optional>
#include <string>

#include "state/app.h"

namespace tv {

// The route file's bytes (routeFileText of the listing); recomputes routeCost with the
// mileage flag.
std::string routeFileBytes(App& app);
// The file-name dialogue and the save. A file of that name is replaced only after the
// user says so. Returns the feedback line ("Saved as TRIPS/OHIO.TLV"), or nullopt when
// nothing was saved.
std::optional<std::string> saveRoute(App& app);

}  // namespace tv
