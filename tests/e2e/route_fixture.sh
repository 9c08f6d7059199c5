#!/usr/bin/env bash
# Shared by the route end-to-end tests: a four-city network in a working directory, with
# its sorted city files and driving times built by talvorin-cli, and helpers to read the
# screen by column. Source it after lib.sh. Run directly, it does nothing.

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  exit 0
fi

# Column arithmetic below counts characters, not bytes (the frames are UTF-8).
export LC_ALL=C.UTF-8
unset TALVORIN

bin_dir="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)"
bin="$bin_dir/talvorin"

crlf() { printf '%s\r\n' "$@"; }

# route_work DIR: Albany NY - I-90 170 - Boston MA - I-95 60 - Concord NH - US-4 45 - Dover VT.
route_work() {
  local dir=$1
  mkdir -p "$dir"
  crlf " 0 " "Color" " 0 " "Daisy Wheel" " 0 " "TALVORIN" " 55 " " 45 " >"$dir/TALVORIN.CFG"
  crlf " 4 , 2 " \
    " 1 ,Albany,NY, 1 " " 2 , 90 , 170 " \
    " 2 ,Boston,MA, 2 " " 1 , 90 , 170 , 3 , 95 , 60 " \
    " 3 ,Concord,NH, 2 " " 2 , 95 , 60 , 4 ,-4 , 45 " \
    " 4 ,Dover,VT, 1 " " 3 ,-4 , 45 " >"$dir/TALVORIN.DAT"
  (cd "$dir" && "$bin_dir/talvorin-cli" index) || e2e_fail "talvorin-cli index failed"
}

# row_of COL TEXT [COL TEXT ...]: a row with each TEXT starting at its COL, trimmed.
row_of() {
  local line
  line=$(printf '%80s' '')
  while (($#)); do
    local col=$1 text=$2
    shift 2
    line="${line:0:col-1}${text}${line:col-1+${#text}}"
  done
  sed 's/[[:space:]]*$//' <<<"$line"
}

# repeat CHAR N
repeat() {
  local out="" i
  for ((i = 0; i < $2; i++)); do out+=$1; done
  printf '%s' "$out"
}

# find_text TEXT: "ROW COL" of the first place TEXT is on the screen, counted from 1.
find_text() {
  local row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if [[ "$line" == *"$1"* ]]; then
      local before=${line%%"$1"*}
      echo "$row $((${#before} + 1))"
      return 0
    fi
  done < <(e2e_screen)
  e2e_fail "not on the screen: $1"
}

# click_text TEXT: a left click on the first character of TEXT.
click_text() {
  local pos
  pos=$(find_text "$1")
  e2e_click ${pos% *} ${pos#* }
}
