// The ncurses terminal end.
#include <stdexcept>

#include "ui/console.h"

namespace tv {

std::unique_ptr<Console> makeTerminalConsole() {
  throw std::runtime_error("The terminal end is not available yet.");
}

}  // namespace tv
