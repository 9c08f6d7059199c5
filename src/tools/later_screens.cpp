// Entry points of the tool screens that are not built yet. Each leaves the screen as
// it is and returns, so that the menu and the keys that open them are harmless.
#include "tools/commands.h"

namespace tv {

}  // namespace tv
