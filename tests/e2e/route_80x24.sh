#!/usr/bin/env bash
# The real program in a terminal of 80x24, one row short of the screen: a whole trip.
# The city page leaves out its blank row 2 and the route screen its blank row 3, so
# every row drawn is on the terminal; clicks land where the text is shown; printing,
# saving, the mileage window, the viewer and the quit question all work there.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
E2E_ROWS=24
e2e_start "$work" "$bin" "/C"

e2e_wait_for "Select Starting city"
[[ "$(e2e_row 1)" == "  File  Utilities  Help  TALVORIN PC  Quit"* ]] || e2e_fail "no menu bar on row 1"
e2e_expect_row 3 "Albany, NY"
[[ "$(e2e_row 6)" == "Dover, VT "*"╚"* ]] || e2e_fail "Dover, VT is not on row 6"
[[ "$(e2e_row 19)" == *"NEXT PAGE ║ PREVIOUS PAGE"* ]] || e2e_fail "no page buttons on row 19"
# The find line on the last row, then a click on a city where the terminal shows it.
e2e_type "/"
e2e_wait_for "Find:"
e2e_type "dov"
e2e_wait_for "Find: dov"
e2e_keys Escape
e2e_wait_gone "Find:"
click_text "Albany, NY"
e2e_wait_for "Starting City is Albany, NY"
e2e_keys Down Down Down Enter
e2e_wait_for "Ending City is Dover, VT"
e2e_type "y"

e2e_wait_for "Route From Albany, NY"
e2e_expect_row 1 "$(row_of 21 "Shortest Distance Route From Albany, NY")"
e2e_expect_row 2 "$(row_of 34 "To Dover, VT")"
e2e_expect_row 3 "$(row_of 5 CITY 27 ROUTE 38 DISTANCE 50 TOTAL 61 TIME 72 TOTAL)"
e2e_expect_row 4 "    $(repeat ═ 72)"
e2e_expect_row 5 "$(row_of 5 "Albany, NY" 27 "I- 90" 39 " 170" 51 " 170" 59 "  3:47" 71 "  3:47")"
e2e_expect_row 9 "$(row_of 5 "Dover, VT" 51 " 275" 71 "  6:07")"
e2e_expect_row 21 "    ╔$(repeat ═ 69)╗"
e2e_expect_row 22 "    ║   PRINT, DISK OUTPUT, MILEAGE CALC., QUIT, SPACE BAR TO CONTINUE    ║"
e2e_expect_row 24 "    Interstates = 55 Mph and Non-Interstates = 45 Mph"

click_text "PRINT"
e2e_wait_for "Printed to TALVORIN.PRN"
e2e_expect_row 24 "    Printed to TALVORIN.PRN"
e2e_type "o"
e2e_wait_for "What file do you want to save this route under?"
[[ "$(e2e_row 19)" == "What file do you want to save this route under?"* ]] ||
  e2e_fail "the save prompt is not on row 19"
e2e_type "trip"
e2e_keys Enter
e2e_wait_for "Saved as TRIP.TLV"
[[ -s "$work/TRIP.TLV" ]] || e2e_fail "TRIP.TLV not saved"
e2e_type "m"
e2e_wait_for "- Mileage -"
e2e_keys Escape
e2e_wait_gone "- Mileage -"
click_text "SPACE BAR TO CONTINUE"
e2e_wait_for "Select Starting city"

e2e_type "d"
e2e_wait_for "What drive and path do you want"
e2e_keys Enter
e2e_wait_for "What file do you want to view"
e2e_type "trip"
e2e_keys Enter
e2e_wait_for "Route From Albany, NY"
e2e_wait_for "PRINT, MORE, RETURN"
e2e_type "r"
e2e_wait_for "Select Starting city"
quit_with y
echo "route_80x24: ok"
