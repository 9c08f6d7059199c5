#!/usr/bin/env bash
# The real program in a terminal: a route of 29 legs paged with PgDn, End, PgUp and
# Home, with the legs in view named on row 25, and the quit question answered with N
# and then with y.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

# chain_work DIR N: Town01 .. TownN in Ohio, each joined to the next by 10 miles of I-70.
chain_work() {
  local dir=$1 n=$2 i
  mkdir -p "$dir"
  crlf " 0 " "Color" " 0 " "Daisy Wheel" " 0 " "TALVORIN" " 55 " " 45 " >"$dir/TALVORIN.CFG"
  {
    crlf " $n , 2 "
    for ((i = 1; i <= n; i++)); do
      local roads="" count=0
      ((i > 1)) && roads+=" $((i - 1)) , 70 , 10 ," && count=$((count + 1))
      ((i < n)) && roads+=" $((i + 1)) , 70 , 10 ," && count=$((count + 1))
      crlf " $i ,Town$(printf '%02d' "$i"),OH, $count " "${roads%,}"
    done
  } >"$dir/TALVORIN.DAT"
  (cd "$dir" && "$bin_dir/talvorin-cli" index) || e2e_fail "talvorin-cli index failed"
}

work="$E2E_TMP/work"
chain_work "$work" 30
e2e_start "$work" "$bin" "/C"

e2e_wait_for "Select Starting city"
e2e_keys Enter
e2e_wait_for "Starting City is Town01, OH"
# The last page of the ending list, then Up wraps to its last city.
e2e_keys End Up Enter
e2e_wait_for "Ending City is Town30, OH"
e2e_type "y"
e2e_wait_for "Route From Town01, OH"

in_view() { [[ "$(e2e_row 25)" == *"$1" ]] || e2e_fail "row 25 does not end with: $1"; }
first_leg() { [[ "$(e2e_row 6)" == "    $1, OH"* ]] || e2e_fail "row 6 is not $1"; }
e2e_wait_for "legs 1-12 of 29"
[[ "$(e2e_row 25)" == "    Interstates = 55 Mph and Non-Interstates = 45 Mph"* ]] ||
  e2e_fail "the speeds line is not on row 25"
e2e_keys PageDown
e2e_wait_for "legs 13-24 of 29"
first_leg Town13
e2e_keys End
e2e_wait_for "legs 18-29 of 29"
first_leg Town18
e2e_wait_for "Town30, OH"
e2e_keys PageUp
e2e_wait_for "legs 6-17 of 29"
first_leg Town06
e2e_keys Home
e2e_wait_for "legs 1-12 of 29"
first_leg Town01
in_view "legs 1-12 of 29"

# The quit question: N keeps the route, y ends the program.
e2e_type "q"
e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
e2e_type "N"
e2e_wait_gone "Do you REALLY want to Quit"
first_leg Town01
quit_with y
echo "route_keys: ok"
