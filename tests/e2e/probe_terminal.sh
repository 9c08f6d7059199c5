#!/usr/bin/env bash
# The terminal end in a real terminal (tmux): glyphs, key and mouse decoding in both
# mouse formats, the 40-column mode, the too-small notice and redraw, prompted input,
# and the terminal given back at the end. Drives the probe test of test_ui.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

probe="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)/tests/test_ui"

start_probe() {
  e2e_start "$E2E_TMP" env TALVORIN_TERMINAL_PROBE="$1" "$probe" \
    --gtest_filter=TerminalProbe.EchoesDecodedInput
  e2e_wait_for "$2"
}

# Sends keys and waits for their echo.
expect_echo() {
  local echo=$1
  shift
  e2e_keys "$@"
  e2e_wait_for "$echo"
}

# expect_after MARKER TEXT: the line echoed after the last MARKER line is TEXT.
expect_after() {
  local tries=$((E2E_TIMEOUT * 10))
  while ((tries-- > 0)); do
    if e2e_screen | sed 's/[[:space:]]*$//' |
      awk -v m="$1" '$0 == m { if ((getline n) > 0) last = n } END { print last }' |
      grep -qxF -- "$2"; then
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "no '$2' after '$1'"
}

end_probe() {
  e2e_keys q
  local status
  status=$(e2e_wait_exit)
  [[ "$status" == 0 ]] || e2e_fail "probe exit status $status"
  # The program's screen is gone: the terminal shows what was there before.
  grep -qF "$1" <<<"$(e2e_screen)" && e2e_fail "the screen was not given back"
  e2e_finish
}

# --- 80 columns, tmux's own terminal type (X10 mouse reports) ---
start_probe 80 "ready"
e2e_expect_row 1 "╔═╗▓é☺"
e2e_expect_row 25 "bottom"
expect_echo "key 0 72" Up
expect_echo "key 0 68" F10
expect_echo "key 0 81" NPage
expect_echo "key 0 71" Home
expect_echo "key 13" Enter
expect_echo "key 8" BSpace
expect_echo "key 9" Tab
expect_echo "key 0 33" M-f
expect_echo "key 27" Escape
e2e_type "é"
e2e_wait_for "key 130"
e2e_click 5 10
e2e_wait_for "mouse 5 10 - -"
grep -qF "mouse 5 10 L -" <<<"$(e2e_screen)" || e2e_fail "the press was not reported"
e2e_right_click 7 80
e2e_wait_for "mouse 7 80 - -"
grep -qF "mouse 7 80 - R" <<<"$(e2e_screen)" || e2e_fail "the right press was not reported"
# Both reports in one read: the press, then the release, each reported at once.
e2e_click_one_write 6 12
e2e_wait_for "mouse 6 12 - -"
[[ "$(grep -F "mouse 6 12" <<<"$(e2e_screen)")" == $'mouse 6 12 L -\nmouse 6 12 - -' ]] ||
  e2e_fail "a press and release in one read were not reported in order"

# A report in the form the terminfo entry does not name (SGR under tmux's X10) is a
# click as well, and the wheel in either form is Up and Down.
e2e_type "c"
e2e_wait_gone "mouse 6 12"
e2e_type $'\e[<0;14;8M'
e2e_wait_for "mouse 8 14 L -"
e2e_type $'\e[<0;14;8m'
e2e_wait_for "mouse 8 14 - -"
e2e_type "w"
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d 60 2a 25
expect_after "key 119" "key 0 72"
e2e_type "v"
e2e_type $'\e[<65;10;5M'
expect_after "key 118" "key 0 80"

e2e_keys p
e2e_wait_for "Name?"
e2e_type "Dallxx"
e2e_keys BSpace BSpace
e2e_type "as"
e2e_keys Enter
e2e_wait_for "reply [Dallas]"

e2e_resize 80 23
e2e_wait_for "Talvorin needs a terminal of at least 80x24; it is 80x23."
e2e_resize 60 20
e2e_wait_for "it is 60x20."
e2e_resize 80 25
e2e_wait_for "ready"
e2e_expect_row 1 "╔═╗▓é☺"
e2e_expect_row 25 "bottom"
end_probe "bottom"
e2e_tmux kill-server >/dev/null 2>&1 || true

# --- 40 columns, an xterm terminal type (SGR mouse reports) ---
E2E_TERM=xterm-256color
start_probe 40 "r e a d y"
e2e_expect_row 1 "╔ ═ ╗ ▓ é ☺"
e2e_expect_row 2 "r e a d y"
# Text column 10 covers terminal columns 19 and 20; both report 19 (2c - 1) on the
# 80-column scale. Column 21 is text column 11.
e2e_click 3 20
e2e_wait_for "m o u s e   3   1 9   -   -"
e2e_click 3 21
e2e_wait_for "m o u s e   3   2 1   -   -"
expect_echo "k e y   0   8 0" Down
# X10 reports under xterm's SGR: a press and release at terminal column 23.
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d 20 37 24
e2e_wait_for "m o u s e   4   2 3   L   -"
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d 23 37 24
e2e_wait_for "m o u s e   4   2 3   -   -"
e2e_type "w"
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d 61 2a 25
expect_after "k e y   1 1 9" "k e y   0   8 0"
end_probe "b o t t o m"

echo "probe_terminal: ok"
