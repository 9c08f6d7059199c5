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

echo "== fuzzing the file readers"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVORIN_FUZZ=ON -DTALVORIN_SANITIZE=ON -DTALVORIN_TESTS=OFF -DTALVORIN_BENCH=OFF \
  -DTALVORIN_WERROR=$werror >/dev/null
cmake --build "$root/build/fuzz" -j "$jobs"
for f in "$root"/fuzz/*.cpp; do
  name=$(basename "$f" .cpp)
  corpus="$root/build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds"
  [ -d "$seeds" ] || seeds=
  echo "-- $name"
  "$root/build/fuzz/$name" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
    "$corpus" $seeds 2>&1 | tail -n 3
done
echo "== all tests passed"
