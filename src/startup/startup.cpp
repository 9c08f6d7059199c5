#include "startup/startup.h"

namespace tv {

int runProgram(int, char**) { return 0; }

}  // namespace tv
