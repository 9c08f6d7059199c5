// The start-up sequence and the main flow driver.
#pragma once

namespace tv {

// The whole program: switch help, start-up, the route set-up loop, restarts. Returns
// the exit code; the terminal is restored on every way out.
int runProgram(int argc, char** argv);

}  // namespace tv
