#!/usr/bin/env bash
# The real program in a terminal: a whole route from the starting-city screen through
# the confirmation to the route result screen, back by a click on the space bar area,
# a re-run with capital R, and the quit question.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
e2e_start "$work" "$bin" "/C"

e2e_wait_for "Select Starting city"
e2e_keys Enter
e2e_wait_for "Select Ending city"
e2e_wait_for "Starting City is Albany, NY"
e2e_keys Down Down Down Enter
e2e_wait_for "Ending City is Dover, VT"
[[ "$(e2e_row 12)" == *"IS THIS CORRECT ([Y]ES / NO]"* ]] || e2e_fail "no question on row 12"
# Any other letter beeps and keeps the question; a small y answers it.
e2e_type "x"
sleep 0.2
e2e_wait_for "IS THIS CORRECT"
e2e_type "y"

e2e_wait_for "Route From Albany, NY"
e2e_expect_row 1 "$(row_of 21 "Shortest Distance Route From Albany, NY")"
e2e_expect_row 2 "$(row_of 34 "To Dover, VT")"
e2e_expect_row 4 "$(row_of 5 CITY 27 ROUTE 38 DISTANCE 50 TOTAL 61 TIME 72 TOTAL)"
e2e_expect_row 5 "    $(repeat ═ 72)"
e2e_expect_row 6 "$(row_of 5 "Albany, NY" 27 "I- 90" 39 " 170" 51 " 170" 59 "  3:47" 71 "  3:47")"
e2e_expect_row 7 "$(row_of 5 "Boston, MA" 27 "I- 95" 40 " 60" 51 " 230" 59 "  1:20" 71 "  5:07")"
e2e_expect_row 8 "$(row_of 5 "Concord, NH" 26 "US-  4" 40 " 45" 51 " 275" 59 "  1:00" 71 "  6:07")"
e2e_expect_row 9 "    $(repeat ─ 72)"
e2e_expect_row 10 "$(row_of 5 "Dover, VT" 51 " 275" 71 "  6:07")"
e2e_expect_row 22 "    ╔$(repeat ═ 69)╗"
e2e_expect_row 23 "    ║   PRINT, DISK OUTPUT, MILEAGE CALC., QUIT, SPACE BAR TO CONTINUE    ║"
e2e_expect_row 24 "    ╚$(repeat ═ 69)╝"
e2e_expect_row 25 "    Interstates = 55 Mph and Non-Interstates = 45 Mph"

# Single page: scrolling changes nothing.
before=$(e2e_screen)
e2e_keys Down Up
sleep 0.3
[[ "$(e2e_screen)" == "$before" ]] || e2e_fail "a one-page route scrolled"

e2e_click 23 60
e2e_wait_for "Select Starting city"
e2e_type "R"
e2e_wait_for "Route From Albany, NY"
e2e_expect_row 2 "$(row_of 34 "To Dover, VT")"

e2e_keys Space
e2e_wait_for "Select Starting city"
e2e_type "q"
e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
e2e_keys Escape
e2e_wait_gone "Do you REALLY want to Quit"
quit_with Enter
echo "route_whole: ok"
