#!/usr/bin/env bash
# The map in a real terminal: G on the route screen draws the route in braille dots and
# any key gives the route screen back as it was; G on the city list shows the last
# route again; on the Linux console (no braille) the map is drawn in half blocks.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
crlf "4" "1,42.65258,-73.75623" "2,42.35843,-71.05977" "3,43.20814,-71.53757" \
  "4,42.9359,-72.8262" >"$work/TALVORIN.GEO"

to_the_route() {
  e2e_wait_for "Select Starting city"
  e2e_keys Enter
  e2e_wait_for "Starting City is Albany, NY"
  e2e_keys Down Down Down Enter
  e2e_wait_for "IS THIS CORRECT"
  e2e_type "y"
  e2e_wait_for "Route From Albany, NY"
}
title="Albany, NY to Dover, VT, 275 miles, 6:07"

e2e_start "$work" "$bin" "/C"
to_the_route
route_screen=$(e2e_screen)
e2e_type "G"
e2e_wait_for "$title"
e2e_screen | grep -qP '[\x{2801}-\x{28FF}]' || e2e_fail "no braille on the map"
for name in "Albany, NY" "Dover, VT"; do
  e2e_screen | sed -n '2,25p' | grep -qF "$name" || e2e_fail "$name is not named on the map"
done
e2e_type "x"
e2e_wait_gone "$title"
[[ "$(e2e_screen)" == "$route_screen" ]] || e2e_fail "the route screen did not come back as it was"

e2e_keys Space
e2e_wait_for "Select Starting city"
e2e_type "G"
e2e_wait_for "$title"
e2e_keys Enter
e2e_wait_for "Select Starting city"
quit_with Enter

E2E_TERM=linux
e2e_start "$work" "$bin" "/C"
to_the_route
e2e_type "G"
e2e_wait_for "$title"
e2e_screen | grep -qP '[\x{2580}\x{2584}\x{2588}]' || e2e_fail "no half blocks on the map for TERM=linux"
if e2e_screen | grep -qP '[\x{2801}-\x{28FF}]'; then e2e_fail "braille on the Linux console"; fi
e2e_finish
echo "route_map: ok"
