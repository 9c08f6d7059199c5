#!/usr/bin/env bash
# The real program in a terminal larger than the screen: the 80x25 screen in the middle,
# the area around it in the border colour, clicks mapped by the same offset, and a
# resize that centres it again at once.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
E2E_ROWS=40
E2E_COLS=120
e2e_start "$work" "$bin" "/C"

# 120x40: screen row 1 on terminal row 8, screen column 1 on terminal column 21.
menu="  File  Utilities  Help  TALVORIN PC  Quit"
e2e_wait_for "Select Starting city"
for row in 1 7 33 40; do e2e_expect_row $row ""; done
[[ "$(e2e_row 8)" == "$(printf '%20s' '')$menu"* ]] || e2e_fail "the menu bar is not at row 8, column 21"
e2e_expect_row 11 "$(printf '%20s' '')Albany, NY"
# The border colour (0, black) around the screen, the screen's blue inside it.
colours=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n '1p;12p')
grep -q '\[40m' <<<"$(sed -n 1p <<<"$colours")" || e2e_fail "row 1 is not in the border colour"
grep -q '44m' <<<"$(sed -n 1p <<<"$colours")" && e2e_fail "row 1 shows the screen's colour"
grep -q '44m.*Boston, MA.*40m' <<<"$(sed -n 2p <<<"$colours")" ||
  e2e_fail "the screen's rows are not blue inside the border"

# A click where the terminal shows a city picks it.
click_text "Boston, MA"
e2e_wait_for "Starting City is Boston, MA"
# A click on the border picks nothing.
e2e_click 1 1
sleep 0.3
e2e_wait_for "Select Ending city"

# A resize centres the screen again at once: 100x30 puts row 1 on row 3, column 11.
e2e_resize 100 30
e2e_wait_for "$(printf '%10s' '')$menu"
[[ "$(e2e_row 3)" == "$(printf '%10s' '')$menu"* ]] || e2e_fail "not centred after the resize"
click_text "Dover, VT"
e2e_wait_for "Ending City is Dover, VT"
e2e_type "y"
e2e_wait_for "Route From Boston, MA"
click_text "SPACE BAR TO CONTINUE"
e2e_wait_for "Select Starting city"
quit_with y
echo "large_terminal: ok"
