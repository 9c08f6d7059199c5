#!/usr/bin/env bash
# The real program in a terminal on the sample network: turnpikes ticked in Roads to
# Avoid, a trip Boston - Albany - Buffalo - Cleveland picked with the find line and F2,
# its route screen against talvorin-cli on the same settings, saved and viewed again.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/route_fixture.sh"

root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$E2E_TMP/work"
mkdir -p "$work"
cp "$root"/data/TALVORIN.* "$work/"
e2e_start "$work" "$bin" "/C"
e2e_wait_for "Select Starting city"

# Roads to Avoid (its shortcut V; shortcuts are capitals): T ticks turnpikes, Enter keeps the choice.
e2e_type "V"
e2e_wait_for "Roads to Avoid"
e2e_type "t"
e2e_wait_for "[X] Turnpikes"
e2e_keys Enter
e2e_wait_gone "[X] Turnpikes"
grep -q '^Avoid: turnpike' "$work/TALVORIN.CFG" || e2e_fail "TALVORIN.CFG has no Avoid line"

# find_city TEXT: the find line moves the highlight to TEXT, Enter keeps it there.
find_city() {
  e2e_type "/"
  e2e_wait_for "Find:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_gone "Find:"
}

# Trip With Stops (its shortcut T).
e2e_type "T"
e2e_wait_for "Select Starting city"
find_city "boston"
e2e_keys Enter
e2e_wait_for "Select Stop 1"
e2e_wait_for "F2 End the trip here"
find_city "albany, ny"
e2e_keys Enter
e2e_wait_for "Stop 1 is Albany, NY"
find_city "buffalo, ny"
e2e_keys Enter
e2e_wait_for "Stop 2 is Buffalo, NY"
find_city "cleveland, oh"
e2e_keys F2
e2e_wait_for "Ending City is Cleveland, OH"
for line in "Starting City is Boston, MA" "Stop 1 is Albany, NY" "Stop 2 is Buffalo, NY"; do
  e2e_screen | grep -qF "$line" || e2e_fail "the question does not list: $line"
done
e2e_type "y"
e2e_wait_for "To Cleveland, OH by 2 stops"
e2e_wait_for "Avoiding: turnpikes"
e2e_screen | grep -qE 'TP-|TURNPIKE' && e2e_fail "a turnpike leg on the route screen"

# The same trip from the companion, which takes the avoided classes from TALVORIN.CFG.
csv=$(cd "$work" && "$bin_dir/talvorin-cli" route --format csv "Boston, MA" "Albany, NY" \
  "Buffalo, NY" "Cleveland, OH") || e2e_fail "talvorin-cli route failed"
legs=$(($(wc -l <<<"$csv") - 1))
miles=$(tail -n 1 <<<"$csv" | awk -F, '{ print $9 }')
grep -qE 'TP-|TURNPIKE' <<<"$csv" && e2e_fail "talvorin-cli took a turnpike"
e2e_wait_for "of $legs"
e2e_keys End
e2e_wait_for "Cleveland, OH"
total=$(e2e_screen | grep -E '^    Cleveland, OH +[0-9]' | awk '{ print $3 }')
[[ "$total" == "$miles" ]] || e2e_fail "total $total on the screen, $miles from talvorin-cli"

# Saved to TRIP.TLV, then viewed from the selection screen.
e2e_type "o"
e2e_wait_for "What file do you want to save this route under"
e2e_type "trip"
e2e_keys Enter
e2e_wait_gone "What file do you want to save this route under"
[[ -f "$work/TRIP.TLV" ]] || e2e_fail "no TRIP.TLV"
grep -q "== Stop 2: Buffalo, NY ==" "$work/TRIP.TLV" || e2e_fail "TRIP.TLV lacks the stop row"
grep -q "Avoiding: turnpikes" "$work/TRIP.TLV" || e2e_fail "TRIP.TLV lacks the avoided classes"
e2e_keys Space
e2e_wait_for "Select Starting city"
e2e_type "d"
e2e_wait_for "What drive and path do you want"
e2e_keys Enter
e2e_wait_for "What file do you want to view?"
e2e_type "trip"
e2e_keys Enter
e2e_wait_for "To Cleveland, OH by 2 stops"
e2e_wait_for "== Stop 1: Albany, NY =="

e2e_type "x"
e2e_wait_for "RETURN TO Talvorin PC MAIN"
e2e_type "r"
e2e_wait_for "Select Starting city"
e2e_type "q"
e2e_wait_for "Do you REALLY want to Quit Talvorin PC?"
e2e_type "y"
status=$(e2e_wait_exit)
[[ "$status" == 0 ]] || e2e_fail "exit status $status after quitting"
e2e_finish
echo "trip_stops: ok"
