#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test:
# unit and screen tests, the end-to-end terminal tests, and a short fuzzing run of the
# file readers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
jobs=$(nproc)

echo "== formatting"
# Every C++ file as clang-format (the repository's .clang-format) would write it.
(cd "$root" && git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
  'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | xargs -0 clang-format --dry-run -Werror)

echo "== includes go down only"
# Calls go app -> screens -> state -> ui: a screen includes nothing of src/app, the App
# record (src/state) neither screens nor app, and the ui floor none of the three.
upward=$(
  grep -rnE '#include "app/' "$root/src/screens" "$root/src/state"
  grep -rnE '#include "screens/' "$root/src/state"
  grep -rnE '#include "(app|screens|state)/' "$root/src/ui"
) || true
[ -z "$upward" ] || { echo "$upward"; echo "these includes call up a floor" >&2; exit 1; }

echo "== build (ASan + UBSan)"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVORIN_SANITIZE=ON -DTALVORIN_WERROR=$werror -DTALVORIN_BENCH=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"

echo "== unit and screen tests"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" --timeout 300

echo "== end-to-end tests in tmux"
for t in "$root"/tests/e2e/*.sh; do
  [ -e "$t" ] || continue
  echo "-- $(basename "$t")"
  TALVORIN_BIN="$root/build/asan" bash "$t"
done

echo "== sample network"
# The shipped network must check clean (with its coordinates file beside it), and its
# derived files must be what the program's own tools build from it.
[ -f "$root/data/TALVORIN.GEO" ] || { echo "data/TALVORIN.GEO is missing" >&2; exit 1; }
"$root/build/asan/talvorin-cli" check "$root/data/TALVORIN.DAT"
sample=$(mktemp -d)
trap 'rm -rf "$sample"' EXIT
cp "$root"/data/TALVORIN.DAT "$root"/data/TALVORIN.CFG "$sample/"
(cd "$sample" && "$root/build/asan/talvorin-cli" index)
for ext in TIM CTY STA; do
  cmp "$sample/TALVORIN.$ext" "$root/data/TALVORIN.$ext" ||
    { echo "data/TALVORIN.$ext is not what talvorin-cli index builds" >&2; exit 1; }
done
# The picture of the longest sample trip: well-formed XML, and rendered to PNG by
# rsvg-convert without a word on standard error.
cp "$root/data/TALVORIN.GEO" "$sample/"
(cd "$sample" && "$root/build/asan/talvorin-cli" route --format svg "Crescent City, CA" \
  "Presque Isle, ME" >trip.svg)
python3 -c 'import sys, xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("version") == "1.1", root.tag' \
  "$sample/trip.svg"
rsvg-convert -o "$sample/trip.png" "$sample/trip.svg" 2>"$sample/rsvg.err"
[ -s "$sample/trip.png" ] && [ ! -s "$sample/rsvg.err" ] ||
  { cat "$sample/rsvg.err" >&2; echo "rsvg-convert did not render the route picture cleanly" >&2; exit 1; }
# The distance cross-check and the list of places of 100,000 people need the
# coordinate and population packages from the npm registry.
coords=no
if command -v node >/dev/null && command -v npm >/dev/null &&
  (cd "$root/tools" && npm ci --silent --no-audit --no-fund >/dev/null 2>&1); then
  coords=yes
fi
python3 "$root/tools/test_network_tools.py"
if [ $coords = yes ]; then
  node "$root/tools/check_distances.mjs" "$root/data/TALVORIN.DAT" | tail -n 30
  node "$root/tools/missing_places.mjs"
  # Every pair of cities routed by the program's own search against the straight line.
  # The pairs over 1.5 that no detour group explains yet may only become fewer: lower
  # the count as roads are added.
  node "$root/tools/pair_scan.mjs" --cli "$root/build/asan/talvorin-cli" --worst 10 \
    --max-unexplained 1461 | sed -n '/^Pairs at least/,/^  pairs over 2/p; /no group explains/,$p'
  node "$root/tools/make_outlines.mjs" | cmp - "$root/src/output/us_outlines.cpp" ||
    { echo "src/output/us_outlines.cpp is not what tools/make_outlines.mjs writes" >&2; exit 1; }
  node "$root/tools/write_geo.mjs" "$root/data/TALVORIN.DAT" "$sample/TALVORIN.GEO" | tail -n 1
  cmp "$sample/TALVORIN.GEO" "$root/data/TALVORIN.GEO" ||
    { echo "data/TALVORIN.GEO is not what tools/write_geo.mjs writes" >&2; exit 1; }
else
  echo "(distance cross-check, pair scan, missing places and coordinates file skipped: needs node," \
    "npm and the npm registry)"
fi

echo "== Debian package"
# The package of the test build (the README's release build makes the one to ship): its
# files, its dependencies from dpkg-shlibdeps, lintian without errors, and the companion
# run from a scratch root it is unpacked into.
(cd "$root/build/asan" && rm -f talvorin_*.deb && cpack -G DEB >/dev/null)
deb=$(echo "$root"/build/asan/talvorin_*_*.deb)
if ! report=$(lintian --fail-on error "$deb" 2>/dev/null); then
  echo "$report" >&2
  echo "lintian finds errors in $deb" >&2
  exit 1
fi
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in bin/talvorin bin/talvorin-cli libexec/talvorin/INSTALL share/talvorin/TALVORIN.DAT \
  share/talvorin/TALVORIN.TIM share/talvorin/TALVORIN.CTY share/talvorin/TALVORIN.STA \
  share/talvorin/TALVORIN.GEO share/man/man1/talvorin.1.gz share/man/man1/talvorin-cli.1.gz \
  share/bash-completion/completions/talvorin-cli share/zsh/vendor-completions/_talvorin-cli \
  share/fish/vendor_completions.d/talvorin-cli.fish share/doc/talvorin/copyright; do
  grep -qx "./usr/$f" <<<"$listing" || { echo "the package lacks /usr/$f" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libncursesw6' ||
  { echo "the package does not depend on libncursesw6" >&2; exit 1; }
dpkg-deb -x "$deb" "$sample/root"
mkdir "$sample/empty"
message=$(cd "$sample/empty" && "$sample/root/usr/bin/talvorin-cli" cities 2>&1) && exit 1
grep -qF "a sample network is in $sample/root/usr/share/talvorin" <<<"$message" ||
  { echo "without TALVORIN.CFG: $message" >&2; exit 1; }
cp "$sample"/root/usr/share/talvorin/* "$root/data/TALVORIN.CFG" "$sample/empty/"
(cd "$sample/empty" && "$sample/root/usr/bin/talvorin-cli" route 1 2 >/dev/null)

echo "== fuzzing the file readers"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVORIN_FUZZ=ON -DTALVORIN_SANITIZE=ON -DTALVORIN_TESTS=OFF -DTALVORIN_BENCH=OFF \
  -DTALVORIN_WERROR=$werror >/dev/null
cmake --build "$root/build/fuzz" -j "$jobs"
# Each target runs FUZZ_SECONDS (default 12), as many at once as there are cores, so
# that the whole run stays within about a minute on two cores.
seeds="$root/fuzz/seeds"
[ -d "$seeds" ] || seeds=
fuzz_one() {
  local name=$1 corpus="$root/build/fuzz/corpus-$1" log="$root/build/fuzz/$1.log"
  mkdir -p "$corpus"
  if "$root/build/fuzz/$name" -max_total_time="${FUZZ_SECONDS:-12}" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$root/build/fuzz/$name-" "$corpus" $seeds \
    >"$log" 2>&1; then
    echo "-- $name: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -n 1)"
  else
    echo "-- $name failed:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}
pids=()
for f in "$root"/fuzz/*.cpp; do
  name=$(basename "$f" .cpp)
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  fuzz_one "$name" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
done
[ $failed = 0 ] || { echo "fuzzing found a failure" >&2; exit 1; }
echo "== all tests passed"
