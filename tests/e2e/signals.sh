#!/usr/bin/env bash
# Every signal that ends the program gives the terminal back first (normal screen, no
# mouse reports, echo and line input on) and then ends the program by that very signal.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

bin="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)/talvorin"
work="$E2E_TMP/work"
mkdir -p "$work"

# The program's terminal settings after it has ended, as its shell sees them.
wrapper="$E2E_TMP/run.sh"
cat >"$wrapper" <<'SH'
ulimit -c 0
"$@"
status=$?
stty -a >"$(dirname "$0")/stty.txt"
exit $status
SH

for sig in INT TERM HUP QUIT USR1 USR2 ALRM PIPE; do
  rm -f "$E2E_TMP/stty.txt"
  e2e_start "$work" bash "$wrapper" "$bin" /C
  # No configuration: the report waits for a key, in the alternate screen with the
  # mouse reported.
  e2e_wait_for "Since the configuration file was not found"
  [[ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}#{mouse_any_flag}')" == 11 ]] ||
    e2e_fail "the program did not take the terminal"
  shell=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
  pid=$(pgrep -P "$(pgrep -P "$shell")" -x talvorin)
  kill -s "$sig" "$pid"
  status=$(e2e_wait_exit)
  [[ "$status" == $((128 + $(kill -l "$sig"))) ]] || e2e_fail "SIG$sig: exit status $status"
  flags=$(e2e_tmux display -p -t "$E2E_SESSION" \
    '#{alternate_on}#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}')
  [[ "$flags" == 00000 ]] || e2e_fail "SIG$sig: the terminal was left with flags $flags"
  grep -qF "Since the configuration file was not found" <<<"$(e2e_screen)" &&
    e2e_fail "SIG$sig: the program's screen was not given back"
  grep -qE '(^| )echo ' "$E2E_TMP/stty.txt" || e2e_fail "SIG$sig: echo left off"
  grep -qE '(^| )icanon ' "$E2E_TMP/stty.txt" || e2e_fail "SIG$sig: line input left off"
  e2e_finish
  e2e_tmux kill-server >/dev/null 2>&1 || true
done
echo "signals: ok"
