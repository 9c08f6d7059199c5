#!/usr/bin/env bash
# The real program in a terminal, driven by the mouse: the search-mode switch through
# the Utilities menu, a route searched by time, the switch back giving "Shortest
# Mileage", and the Quit menu with a click on YES.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
e2e_start "$work" "$bin" "/C"

# Row 1 column 60 holds the search-mode title.
mode_title() { e2e_row 1 | cut -c60-76 | sed 's/[[:space:]]*$//'; }

toggle_by_mouse() {
  click_text "Utilities"
  e2e_wait_for "Toggle Shortest Time/Dist"
  click_text "Toggle Shortest Time/Dist"
  e2e_wait_gone "Toggle Shortest Time/Dist"
}

e2e_wait_for "Select Starting city"
[[ "$(mode_title)" == "Shortest Distance" ]] || e2e_fail "start-up title is '$(mode_title)'"

toggle_by_mouse
e2e_wait_for "Shortest Time"
[[ "$(mode_title)" == "Shortest Time" ]] || e2e_fail "title after one switch is '$(mode_title)'"

# Pick the cities by mouse too: the list starts on row 4.
click_text "Albany, NY"
e2e_wait_for "Select Ending city"
click_text "Dover, VT"
e2e_wait_for "Ending City is Dover, VT"
click_text "[Y]ES"
e2e_wait_for "Shortest Time Route From Albany, NY"
e2e_expect_row 1 "$(row_of 23 "Shortest Time Route From Albany, NY")"
e2e_expect_row 10 "$(row_of 5 "Dover, VT" 51 " 275" 71 "  6:07")"

click_text "SPACE BAR TO CONTINUE"
e2e_wait_for "Select Starting city"
[[ "$(mode_title)" == "Shortest Time" ]] || e2e_fail "the mode did not last: '$(mode_title)'"
toggle_by_mouse
e2e_wait_for "Shortest Mileage"
[[ "$(mode_title)" == "Shortest Mileage" ]] || e2e_fail "title after two switches is '$(mode_title)'"

click_text "Quit"
e2e_wait_for "Quit Talvorin PC"
click_text "Quit Talvorin PC"
e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
click_text "YES"
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after quitting"
e2e_finish
echo "route_mode_menu: ok"
