#!/usr/bin/env bash
# The real program in a terminal: bytes that are not UTF-8 (a Latin-1 key, an 8-bit
# Alt key, stray or cut-short sequences) on the city list, in the find line and on the
# route screen are characters or nothing, never the end of the terminal; the program
# goes on and quits as usual. Under LC_ALL=C every byte from 128 up is a character.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

work="$E2E_TMP/work"
route_work "$work"
stray=(e9 ff fe 80 c3 c0 af ed a0 80 e1)

alive() {
  sleep 0.3
  [[ -s "$E2E_TMP/exit_status" ]] && e2e_fail "the program ended after $1"
  return 0
}

for locale in C.UTF-8 C; do
  e2e_start "$work" env LC_ALL=$locale "$bin" "/C"
  e2e_wait_for "Select Starting city"
  # In the find line the bytes are text; Esc closes it.
  e2e_type "/"
  e2e_wait_for "Find:"
  e2e_tmux send-keys -t "$E2E_SESSION" -H "${stray[@]}"
  alive "bytes in the find line ($locale)"
  e2e_keys Escape
  e2e_wait_gone "Find:"
  # On the list a byte is a key the list does not know: its help window, closed by Esc.
  for b in "${stray[@]}"; do
    e2e_tmux send-keys -t "$E2E_SESSION" -H "$b"
    alive "byte $b on the city list ($locale)"
    e2e_keys Escape
  done
  e2e_keys Enter
  e2e_wait_for "Select Ending city"
  e2e_keys Down Enter
  e2e_wait_for "IS THIS CORRECT"
  e2e_type "y"
  e2e_wait_for "Route From Albany, NY"
  e2e_tmux send-keys -t "$E2E_SESSION" -H "${stray[@]}"
  alive "bytes on the route screen ($locale)"
  e2e_wait_for "Help Window"
  e2e_keys Escape
  e2e_wait_gone "Help Window"
  e2e_type "q"
  e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
  e2e_keys Enter
  status=$(e2e_wait_exit)
  [[ "$status" == 0 ]] || e2e_fail "exit status $status after quitting ($locale)"
  e2e_finish
done
echo "stray_bytes: ok"
