#!/usr/bin/env bash
# A terminal smaller than 80x25 at start (tmux does not resize itself on request): the
# notice says how to go on, keys do not reach the hidden screen, a resize to 80x25 goes
# on at once, and Q ends the program with status 0 and the terminal given back. A
# terminal type that cannot place the cursor is refused with status 1.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"

E2E_ROWS=24
e2e_start "$work" "$bin" /C
e2e_wait_for "Talvorin needs an 80x25 terminal; this one is 80x24."
e2e_expect_row 2 "Enlarge the window to at least 80 columns and 25 rows, or press Q to quit."
# A key meant for the hidden screen is not taken: the city list is still on its first
# entry after the resize.
e2e_keys Down
sleep 0.3
e2e_resize 80 25
e2e_wait_for "Select Starting city"
e2e_wait_for "Albany, NY"
e2e_keys Enter
e2e_wait_for "Starting City is Albany, NY"
# Narrower still: the notice is broken to the width.
e2e_resize 40 20
e2e_wait_for "Enlarge the window to at least 80"
e2e_type "Q"
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after Q on the notice"
[[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}#{mouse_any_flag}')" == 00 ]] ||
  e2e_fail "the terminal was not given back"
e2e_finish
e2e_tmux kill-server >/dev/null 2>&1 || true

# Esc ends it the same way.
e2e_start "$work" "$bin" /C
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
