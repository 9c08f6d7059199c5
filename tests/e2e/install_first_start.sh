#!/usr/bin/env bash
# A new user's first start: the build installed into a fresh prefix, then talvorin in an
# empty directory, Enter on the missing-configuration report, the installer's questions
# answered with Enter (the sample network copied, stray bytes typed and taken back at
# the first), and the program it hands over to planning a route.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
unset TALVORIN

build="$(cd "${TALVORIN_BIN:?set TALVORIN_BIN to the build directory}" && pwd)"
prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/talvorin bin/talvorin-cli libexec/talvorin/INSTALL share/man/man1/talvorin.1 \
  share/man/man1/talvorin-cli.1 share/bash-completion/completions/talvorin-cli \
  share/zsh/site-functions/_talvorin-cli share/fish/vendor_completions.d/talvorin-cli.fish \
  share/talvorin/TALVORIN.DAT share/talvorin/TALVORIN.TIM share/talvorin/TALVORIN.CTY \
  share/talvorin/TALVORIN.STA share/talvorin/TALVORIN.GEO; do
  [[ -f "$prefix/$f" ]] || e2e_fail "the install has no $f"
done
[[ -x "$prefix/libexec/talvorin/INSTALL" ]] || e2e_fail "INSTALL is not runnable"

wide() { sed -e 's/./& /g' -e 's/[[:space:]]*$//' <<<"$1"; }

work="$E2E_TMP/trips"
mkdir -p "$work"
e2e_start "$work" "$prefix/bin/talvorin"
e2e_wait_for "Since the configuration file was not found"
e2e_keys Enter
e2e_wait_for "Talvorin PC Installation"
# Bytes that are not UTF-8 are characters of the reply, not the end of the terminal.
e2e_wait_for "Display type (<ENTER>=Color)?"
e2e_tmux send-keys -t "$E2E_SESSION" -H e9 ff
e2e_keys BSpace BSpace
for prompt in "Display type (<ENTER>=Color)?" \
  "Printer type (<ENTER>=IBM Proprinter (or compatible))?" \
  "Data file name (<ENTER>=TALVORIN)?" "Mileage rate (<ENTER>=none)?" \
  "Speed for 65 mph areas (<ENTER>=55)?" "Speed for 55 mph areas (<ENTER>=45)?" \
  "Copy the sample network here ([Y]/N)?"; do
  e2e_wait_for "$prompt"
  e2e_keys Enter
done

e2e_wait_for "$(wide "Sort Display by City or by State?")"
for ext in DAT TIM CTY STA GEO; do
  cmp -s "$work/TALVORIN.$ext" "$prefix/share/talvorin/TALVORIN.$ext" ||
    e2e_fail "TALVORIN.$ext is not the sample's"
done
[[ "$(tr -d '\r' <"$work/TALVORIN.CFG" | head -n 2)" == $' 0 \nColor' ]] ||
  e2e_fail "TALVORIN.CFG is not written"
e2e_type "c"
e2e_wait_for "Select Starting city"
e2e_keys Enter
e2e_wait_for "Select Ending city"
e2e_keys Down Down Enter
e2e_wait_for "IS THIS CORRECT"
e2e_type "y"
e2e_wait_for "Route From"
e2e_wait_for "Interstates = 55 Mph and Non-Interstates = 45 Mph"
quit_with Enter
echo "install_first_start: ok"
