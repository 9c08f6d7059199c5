#!/usr/bin/env bash
# The real program in a terminal: "/?" shows the seven switch help lines and ends at
# once with status 0, in a directory without any data or configuration file.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

bin="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)/talvorin"
work="$E2E_TMP/work"
mkdir -p "$work"

e2e_start "$work" "$bin" "/?"
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status"

expected=(
  "TALVORIN PC"
  "Command Line Switch Help:"
  ""
  "/? - This help screen"
  "/I - Sort the city datafile for display"
  "/C - Start Talvorin with cities in City order"
  "/S - Start Talvorin with cities in State order"
)
for i in "${!expected[@]}"; do
  e2e_expect_row $((i + 1)) "${expected[$i]}"
done
e2e_finish
echo "terminal_smoke: ok"
