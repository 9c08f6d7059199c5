// Save route: the file-name dialogue on rows 20 and 21 of the route screen and the
// route file it writes.
#pragma once

#include <string>

#include "state/app.h"

namespace tv {

// The route file's bytes (routeFileText of the listing); recomputes routeCost with the
// mileage flag.
std::string routeFileBytes(App& app);
void saveRoute(App& app);

}  // namespace tv
