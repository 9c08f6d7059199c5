#!/usr/bin/env bash
# The real program in a terminal: the report of the missing sorted files, after a key
# the files are built and start-up runs again up to the title screen with the
# display-order question, in the 40-column layout (each cell two terminal columns wide)
# and in the Hercules layout at 80 columns; a missing configuration shows its report
# and Esc ends the run with a non-zero status.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
unset TALVORIN

bin="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)/talvorin"

crlf() { printf '%s\r\n' "$@"; }
# TEXT as the 40-column screen shows it: a blank after every character, then trimmed.
wide() { sed -e 's/./& /g' -e 's/[[:space:]]*$//' <<<"$1"; }
# COLUMN on the 40-column screen as terminal blanks before it.
pad40() { printf '%*s' $((2 * $1 - 2)) ''; }
pad80() { printf '%*s' $(($1 - 1)) ''; }

make_work() {
  local dir=$1 display=$2
  mkdir -p "$dir"
  crlf " $display " "Color" " 0 " "Daisy Wheel" " 0 " "TALVORIN" " 55 " " 45 " >"$dir/TALVORIN.CFG"
  crlf " 3 , 2 " " 1 ,Gamma,NJ, 1 " " 2 , 1 , 10 " " 2 ,Alpha,CT, 2 " " 1 , 1 , 10 , 3 ,-5 , 20 " \
    " 3 ,Beta,NY, 1 " " 2 ,-5 , 20 " >"$dir/TALVORIN.DAT"
  crlf " 11 " " 11 , 27 " " 27 " >"$dir/TALVORIN.TIM"
}

# -- 40 columns, sorted files missing
work="$E2E_TMP/color"
make_work "$work" 0
e2e_start "$work" "$bin"
e2e_wait_for "THE SORTED DATA FILE(s) WERE NOT FOUND"
e2e_expect_row 2 "Press any key to create them from the TALVORIN.DAT file..."
[[ ! -f "$work/TALVORIN.CTY" ]] || e2e_fail "sorted files built before the key"
e2e_type "x"
e2e_wait_for "$(wide "Sort Display by City or by State?")"
[[ -f "$work/TALVORIN.CTY" && -f "$work/TALVORIN.STA" ]] || e2e_fail "sorted files not built"
e2e_expect_row 2 "$(pad40 15)$(wide "TALVORIN PC")"
e2e_expect_row 4 "$(pad40 15)$(wide "RELEASE 3.1e")"
e2e_expect_row 5 "$(pad40 13)$(wide "December 22, 1992")"
e2e_expect_row 19 "$(pad40 11)$(wide "Reading in Distances")"
e2e_expect_row 20 "$(pad40 13)$(wide "Counting to: 3")"
e2e_expect_row 21 "$(pad40 13)$(wide "City Number: 3")"
# A click on the right half of the "y" of "City" (text column 23, terminal column 46)
# chooses City: the whole doubled cell is on the word.
e2e_click 22 46
e2e_wait_for "Select Starting city"
e2e_type "q"
e2e_wait_for "REALLY want to Quit"
e2e_keys Enter
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after quitting"
e2e_finish
e2e_tmux kill-server >/dev/null 2>&1 || true

# -- Hercules layout: 80 columns, every position 20 columns further right
work="$E2E_TMP/hercules"
make_work "$work" 2
e2e_start "$work" "$bin"
e2e_wait_for "THE SORTED DATA FILE(s) WERE NOT FOUND"
e2e_type "x"
e2e_wait_for "Sort Display by City or by State?"
e2e_expect_row 2 "$(pad80 35)TALVORIN PC"
e2e_expect_row 4 "$(pad80 35)RELEASE 3.1e"
e2e_expect_row 5 "$(pad80 33)December 22, 1992"
e2e_expect_row 19 "$(pad80 31)Reading in Distances"
e2e_expect_row 20 "$(pad80 33)Counting to: 3"
e2e_expect_row 21 "$(pad80 33)City Number: 3"
e2e_keys C-c
e2e_wait_exit >/dev/null
e2e_finish
e2e_tmux kill-server >/dev/null 2>&1 || true

# -- no configuration: the report offers INSTALL; Esc ends the run
work="$E2E_TMP/empty"
mkdir -p "$work"
e2e_start "$work" "$bin" "/C"
e2e_wait_for "Since the configuration file was not found"
e2e_expect_row 4 "otherwise, press ESC to exit back to DOS..."
e2e_type "q"
e2e_keys Escape
status=$(e2e_wait_exit)
[[ "$status" != 0 ]] || e2e_fail "a missing configuration ended with status 0"
e2e_finish
echo "startup_title: ok"
