#!/usr/bin/env bash
# The real program in a terminal: after P and O a line on row 25 says where the route
# went, and the speeds line comes back at the next key; saving over a route file asks
# first, N goes back to the name, Esc leaves the empty name prompt, Y replaces. With
# TALVORIN_PRINTER=lp and no lp command, the printer prompt says so.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

speeds="    Interstates = 55 Mph and Non-Interstates = 45 Mph"
work="$E2E_TMP/work"
route_work "$work"

to_the_route() {
  e2e_wait_for "Select Starting city"
  e2e_keys Enter
  e2e_wait_for "Starting City is Albany, NY"
  e2e_keys Down Down Down Enter
  e2e_wait_for "Ending City is Dover, VT"
  e2e_type "y"
  e2e_wait_for "Route From Albany, NY"
}

e2e_start "$work" "$bin" "/C"
to_the_route
e2e_type "p"
e2e_wait_for "Printed to TALVORIN.PRN"
e2e_expect_row 25 "    Printed to TALVORIN.PRN"
[[ -s "$work/TALVORIN.PRN" ]] || e2e_fail "nothing printed"
e2e_keys Down
e2e_wait_for "Interstates = 55 Mph"
e2e_expect_row 25 "$speeds"

e2e_type "o"
e2e_wait_for "What file do you want to save this route under?"
e2e_type "ohio"
e2e_keys Enter
e2e_wait_for "Saved as OHIO.TLV"
[[ -s "$work/OHIO.TLV" ]] || e2e_fail "OHIO.TLV not saved"
printf 'kept\r\n' >"$work/OHIO.TLV"

e2e_type "o"
e2e_wait_for "What file do you want to save this route under?"
e2e_type "ohio"
e2e_keys Enter
e2e_wait_for "OHIO.TLV exists. Replace it (Y/N)?"
e2e_type "n"
e2e_wait_gone "Replace it"
e2e_wait_for "What file do you want to save this route under?"
e2e_keys Escape
e2e_wait_gone "What file do you want"
[[ "$(cat "$work/OHIO.TLV")" == $'kept\r' ]] || e2e_fail "OHIO.TLV replaced after N"

e2e_type "o"
e2e_wait_for "What file do you want to save this route under?"
e2e_type "ohio"
e2e_keys Enter
e2e_wait_for "OHIO.TLV exists. Replace it (Y/N)?"
e2e_type "Y"
e2e_wait_for "Saved as OHIO.TLV"
grep -q "Route From Albany, NY" "$work/OHIO.TLV" || e2e_fail "OHIO.TLV not replaced after Y"
quit_with y

# The spooler named, but no lp command on the path.
e2e_start "$work" env TALVORIN_PRINTER=lp PATH=/nonexistent "$bin" "/C"
to_the_route
e2e_type "p"
e2e_wait_for "The lp command is not installed"
e2e_keys Escape
e2e_wait_gone "The lp command is not installed"
quit_with Enter
echo "route_save: ok"
