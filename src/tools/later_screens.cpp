// Entry points of the tool screens that are not built yet. Each leaves the screen as
// it is and returns, so that the menu and the keys that open them are harmless.
#include "tools/commands.h"

namespace tv {

void routeViewer(App&) {}
void setDefaults(App&) {}
void printRoute(App&) {}
void saveRoute(App&) {}

}  // namespace tv
