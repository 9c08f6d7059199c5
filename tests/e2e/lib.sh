#!/usr/bin/env bash
# Helpers for end-to-end tests of the real programs in tmux at 80x25. Source this file:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start "$dir" "$TALVORIN_BIN/talvorin" "/C"
#   e2e_wait_for "Shortest"
#   e2e_keys Down Enter; e2e_type "y"; e2e_click 5 10
#   e2e_expect_row 3 "some text"
#   e2e_wait_exit; e2e_finish
#
# Each test gets its own tmux server (its own socket), a scratch directory $E2E_TMP and a
# cleanup on exit. The program's standard error goes to $E2E_TMP/stderr.log and is
# checked for sanitizer reports by e2e_finish. Run directly, this file does nothing.

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  exit 0
fi

set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/talvorin-e2e.XXXXXX")
# Socket names carry the scratch directory's random part: a process number alone comes
# round again, and then meets a server that an earlier run left behind.
E2E_SOCKET="talvorin-e2e-${E2E_TMP##*.}"
E2E_SOCKETS=()
E2E_SESSION="t"
E2E_TERM="${E2E_TERM:-tmux-256color}"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
# The rows and columns of the terminal a session starts with.
E2E_ROWS="${E2E_ROWS:-25}"
E2E_COLS="${E2E_COLS:-80}"

# The pane stays after the program ends so that its last screen and its exit status can
# be read; that must hold from the start, as a program may end at once.
cat >"$E2E_TMP/tmux.conf" <<CONF
set -g remain-on-exit on
# No "Pane is dead" line: writing it would scroll the last screen up by one row.
set -g remain-on-exit-format ""
set -g default-terminal "$E2E_TERM"
set -g status off
CONF

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"; }

# Every server this test started goes, not only the last one: a pane stays after its
# program ends, and so would its server.
e2e_cleanup() {
  local socket
  for socket in "${E2E_SOCKETS[@]}"; do
    tmux -L "$socket" -f "$E2E_TMP/tmux.conf" kill-server >/dev/null 2>&1 || true
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Prints the screen and the program's standard error, then fails the test.
e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen" >&2
  e2e_screen >&2 || true
  if [[ -s "$E2E_TMP/stderr.log" ]]; then
    echo "--- standard error" >&2
    head -n 40 "$E2E_TMP/stderr.log" >&2
  fi
  exit 1
}

# e2e_start DIR COMMAND [ARGS...]: runs the command in DIR in a fresh 80x25 session
# ($E2E_COLS by $E2E_ROWS).
e2e_start() {
  local dir=$1
  shift
  local cmd
  cmd=$(printf '%q ' "$@")
  # Every start gets a tmux server of its own: a new server on the socket of one that is
  # still shutting down can exit at once ("server exited unexpectedly").
  E2E_STARTS=$((${E2E_STARTS:-0} + 1))
  E2E_SOCKET="talvorin-e2e-${E2E_TMP##*.}-$E2E_STARTS"
  E2E_SOCKETS+=("$E2E_SOCKET")
  : >"$E2E_TMP/stderr.log"
  rm -f "$E2E_TMP/exit_status"
  # The exit status is written by the pane's shell: tmux can mark a pane dead before it
  # has the status, and sometimes never reports it. The shell catches the signals a test
  # may send (Ctrl-C) so that it lives to write it; the program gets them as usual.
  e2e_tmux new-session -d -s "$E2E_SESSION" -x "$E2E_COLS" -y "$E2E_ROWS" \
    "trap : INT TERM HUP; cd $(printf '%q' "$dir") && env -u LC_ALL LANG=C.UTF-8 TERM=$E2E_TERM $cmd 2>>$(printf '%q' "$E2E_TMP/stderr.log"); echo \$? >$(printf '%q' "$E2E_TMP/exit_status.tmp") && mv $(printf '%q' "$E2E_TMP/exit_status.tmp") $(printf '%q' "$E2E_TMP/exit_status")"
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$E2E_COLS" -y "$E2E_ROWS" >/dev/null 2>&1 || true
}

# e2e_keys KEY...: tmux key names (Up, Enter, F10, M-f, C-c, or plain text words).
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

# e2e_type TEXT: the characters of TEXT as typed, none taken as a key name.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

# e2e_mouse_raw BUTTON ROW COL PRESSED: one mouse report as the terminal would send it,
# in the format the pane's terminal type names (X10 for tmux and screen, SGR otherwise).
# BUTTON 0 is the left button, 2 the right one; rows and columns count from 1.
e2e_mouse_raw() {
  local button=$1 row=$2 col=$3 pressed=$4
  case "$E2E_TERM" in
    tmux* | screen*)
      local b=$button
      [[ "$pressed" == 1 ]] || b=3
      e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d \
        "$(printf '%x' $((32 + b)))" "$(printf '%x' $((32 + col)))" "$(printf '%x' $((32 + row)))"
      ;;
    *)
      local end=M
      [[ "$pressed" == 1 ]] || end=m
      e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e'"[<${button};${col};${row}${end}"
      ;;
  esac
}

# e2e_click ROW COL: a left click (press, then release) at ROW, COL.
e2e_click() {
  e2e_mouse_raw 0 "$1" "$2" 1
  e2e_mouse_raw 0 "$1" "$2" 0
}

# e2e_click_one_write ROW COL: a left click whose press and release reach the program
# in one write (X10 reports only), as tmux delivers them when the program is busy.
e2e_click_one_write() {
  local c r
  c=$(printf '%x' $((32 + $2)))
  r=$(printf '%x' $((32 + $1)))
  e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 4d 20 "$c" "$r" 1b 5b 4d 23 "$c" "$r"
}

# e2e_right_click ROW COL
e2e_right_click() {
  e2e_mouse_raw 2 "$1" "$2" 1
  e2e_mouse_raw 2 "$1" "$2" 0
}

# e2e_resize COLS ROWS
e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# The screen as text, one line per row.
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

# e2e_row N: row N (from 1) without trailing blanks.
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/[[:space:]]*$//'; }

# e2e_wait_for TEXT [SECONDS]: waits until TEXT is on the screen.
e2e_wait_for() {
  local text=$1 limit=${2:-$E2E_TIMEOUT}
  local tries=$((limit * 10))
  while ((tries-- > 0)); do
    if grep -qF -- "$text" <<<"$(e2e_screen)"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "timed out waiting for: $text"
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT is no longer on the screen.
e2e_wait_gone() {
  local text=$1 limit=${2:-$E2E_TIMEOUT}
  local tries=$((limit * 10))
  while ((tries-- > 0)); do
    if ! grep -qF -- "$text" <<<"$(e2e_screen)"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "timed out waiting for this to go: $text"
}

# e2e_expect_row N TEXT: row N is exactly TEXT (trailing blanks ignored).
e2e_expect_row() {
  local got
  got=$(e2e_row "$1")
  [[ "$got" == "$2" ]] || e2e_fail "row $1 is '$got', expected '$2'"
}

# e2e_wait_exit [SECONDS]: waits until the program has ended and prints its exit status
# (128 + N when signal N ended it).
e2e_wait_exit() {
  local limit=${1:-$E2E_TIMEOUT}
  local tries=$((limit * 10))
  while ((tries-- > 0)); do
    if [[ -s "$E2E_TMP/exit_status" ]]; then
      cat "$E2E_TMP/exit_status"
      return 0
    fi
    sleep 0.1
  done
  e2e_fail "the program did not end"
}

# e2e_finish: fails when the program's standard error holds a sanitizer report.
e2e_finish() {
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$E2E_TMP/stderr.log"; then
    e2e_fail "sanitizer report"
  fi
}

# quit_with KEY: Q, then KEY (y or Enter) to the quit question; the program must end
# with status 0 and nothing in its standard error from the sanitizers.
quit_with() {
  e2e_type "q"
  e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
  if [[ "$1" == Enter ]]; then e2e_keys Enter; else e2e_type "$1"; fi
  local status
  status=$(e2e_wait_exit)
  [[ "$status" == 0 ]] || e2e_fail "exit status $status after quitting"
  e2e_finish
}
