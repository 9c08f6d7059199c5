#!/usr/bin/env bash
# A terminal smaller than 80x24 at start (tmux does not resize itself on request): the
# notice names 80x24 and says how to go on, keys do not reach the hidden screen, a
# resize to 80x24 goes on at once. During start-up Q or Esc ends the program with
# status 0; once it runs, Esc on the notice does nothing and Q asks the quit question
# there (N goes back to the notice, Y ends the program with the terminal given back). A
# terminal type that cannot place the cursor is refused with status 1.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"

E2E_ROWS=23
e2e_start "$work" "$bin" /C
e2e_wait_for "Talvorin needs a terminal of at least 80x24; it is 80x23."
e2e_expect_row 2 "Enlarge the window to at least 80 columns and 24 rows, or press Q to quit."
# A key meant for the hidden screen is not taken: the city list is still on its first
# entry after the resize.
e2e_keys Down
sleep 0.3
e2e_resize 80 24
e2e_wait_for "Select Starting city"
e2e_wait_for "Albany, NY"
e2e_keys Enter
e2e_wait_for "Starting City is Albany, NY"
# Narrower still: the notice is broken to the width. The program runs: Esc does nothing
# and Q asks first.
e2e_resize 40 20
e2e_wait_for "Enlarge the window to at least 80"
e2e_keys Escape
sleep 0.3
[[ ! -s "$E2E_TMP/exit_status" ]] || e2e_fail "Esc on the notice ended the program"
e2e_type "Q"
e2e_wait_for "Do you REALLY want to Quit"
e2e_type "n"
e2e_wait_for "Enlarge the window to at least 80"
e2e_type "q"
e2e_wait_for "Do you REALLY want to Quit"
# Back to a size that fits while asked: the screen again, as it was.
e2e_resize 80 25
e2e_wait_for "Starting City is Albany, NY"
e2e_resize 40 20
e2e_wait_for "Enlarge the window to at least 80"
e2e_type "Q"
e2e_wait_for "Do you REALLY want to Quit"
e2e_type "y"
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after Y to the quit question"
[[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}#{mouse_any_flag}')" == 00 ]] ||
  e2e_fail "the terminal was not given back"
e2e_finish
e2e_tmux kill-server >/dev/null 2>&1 || true

# During start-up (here the display-order question waits behind the notice) Esc ends it
# at once.
E2E_ROWS=23
e2e_start "$work" "$bin"
e2e_wait_for "or press Q to quit."
e2e_keys Escape
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after Esc on the notice"
e2e_finish
e2e_tmux kill-server >/dev/null 2>&1 || true

E2E_ROWS=25
e2e_start "$work" env TERM=dumb "$bin" /C
status=$(e2e_wait_exit)
[[ "$status" == 1 ]] || e2e_fail "exit status $status on a terminal without cursor addressing"
grep -qF "cannot place the cursor" "$E2E_TMP/stderr.log" || e2e_fail "no message for TERM=dumb"
echo "small_terminal: ok"
