#!/usr/bin/env bash
# Shell completion of talvorin-cli: commands, options, --format and --avoid values, and
# city names read through `talvorin-cli cities` from the folder -C names. bash through
# its completion function, fish through `complete -C`, zsh typed into a tmux pane. A
# shell that is not installed is skipped with a line saying so.
. "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
comp="$root/completions"
net="$E2E_TMP/net"
mkdir -p "$net" "$E2E_TMP/elsewhere"
cp "$root"/data/TALVORIN.DAT "$root"/data/TALVORIN.TIM "$root"/data/TALVORIN.CFG "$net/"
export PATH="$TALVORIN_BIN:$PATH"
# Completion runs talvorin-cli as a helper: a sanitizer report would only be hidden.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:log_path=$E2E_TMP/asan"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_same() { [[ "$2" == "$3" ]] || fail "$1: got [$2], expected [$3]"; }

# --- bash
bash_complete() {
  bash --norc -c '
    . "$1/talvorin-cli.bash"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _talvorin_cli
    printf "%s\n" "${COMPREPLY[@]}"' bash "$comp" "$@"
}
registered=$(bash --norc -c ". '$comp/talvorin-cli.bash'; complete -p talvorin-cli")
expect_same "bash registration" "$registered" "complete -F _talvorin_cli talvorin-cli"
cd "$E2E_TMP/elsewhere"
# Each case: the words after talvorin-cli, separated by ";" (the last one is the word
# being completed), and the replies, separated by blanks.
while IFS='|' read -r what words expected; do
  IFS=';' read -ra argv <<<"$words"
  [[ $words == *';' ]] && argv+=("")
  got=$(bash_complete talvorin-cli "${argv[@]}" | paste -sd ' ')
  expect_same "bash: $what" "$got" "$expected"
done <<CASES
commands|ro|route
command after -C|-C;$net;t|table times
route options|route;--f|--format
format values|route;--format;|text json csv printer geojson svg
table has no printer|table;--format;p|
geojson for cities|cities;--format;g|geojson
table has no geojson|table;--format;g|
avoid values|route;--avoid;tu|turnpike
avoid list|route;--avoid;us,st|us,state
cities in -C DIR|-C;$net;route;1;San\\ Di|San\\ Diego\\,\\ CA
-CDIR and case|-C$net;table;salt|Salt\\ Lake\\ City\\,\\ UT
quoted|-C;$net;route;"portland|"Portland, ME" "Portland, OR"
no network here|route;San|
CASES
cd "$root"
echo "bash: ok"

# --- fish
if command -v fish >/dev/null; then
  fish_complete() {
    (cd "$E2E_TMP/elsewhere" &&
      fish --no-config -c "source '$comp/talvorin-cli.fish'; complete -C '$1'" | cut -f1 | paste -sd ' ')
  }
  expect_same "fish: commands" "$(fish_complete 'talvorin-cli ro')" "route"
  expect_same "fish: format" "$(fish_complete 'talvorin-cli route --format ')" "csv geojson json printer svg text"
  expect_same "fish: avoid list" "$(fish_complete 'talvorin-cli route --avoid us,tu')" "us,turnpike"
  expect_same "fish: cities in -C DIR" "$(fish_complete "talvorin-cli -C $net route San\\ Di")" \
    "San Diego, CA"
  echo "fish: ok"
else
  echo "fish: skipped (fish is not installed)"
fi

# --- zsh
if command -v zsh >/dev/null; then
  cat >"$E2E_TMP/zshrc" <<ZSH
fpath=($(printf '%q' "$comp") \$fpath)
autoload -Uz compinit && compinit -u -D
zstyle ':completion:*' list-rows-first true
PS1='zsh-set> '
ZSH
  e2e_start "$E2E_TMP/elsewhere" env PS1='zsh-ready> ' zsh -f -d -i
  e2e_wait_for "zsh-ready>"
  e2e_type ". $(printf '%q' "$E2E_TMP/zshrc")"
  e2e_keys Enter
  e2e_wait_for "zsh-set>"
  e2e_type "talvorin-cli -C $net route San\\ Di"
  e2e_keys Tab
  e2e_wait_for 'San\ Diego,\ CA'
  e2e_keys C-u
  e2e_type "talvorin-cli route --format "
  e2e_keys Tab
  e2e_wait_for "printer"
  e2e_keys C-c
  e2e_type "clear"
  e2e_keys Enter
  e2e_wait_gone "printer"
  e2e_type "talvorin-cli ch"
  e2e_keys Tab
  e2e_wait_for "talvorin-cli check"
  # zsh ends before the test cleans up, so nothing writes into the scratch folder then.
  e2e_keys C-u
  e2e_type "exit"
  e2e_keys Enter
  e2e_wait_exit >/dev/null
  echo "zsh: ok"
else
  echo "zsh: skipped (zsh is not installed)"
fi
if compgen -G "$E2E_TMP/asan*" >/dev/null; then cat "$E2E_TMP"/asan* >&2; fail "sanitizer report"; fi
