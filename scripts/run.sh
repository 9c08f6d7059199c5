#!/usr/bin/env bash
# Builds the program if needed and starts it on the bundled sample network, in a
# working directory (run/) seeded from data/. Arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVORIN_TESTS=OFF -DTALVORIN_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target talvorin talvorin-cli installer >/dev/null
mkdir -p "$root/run"
# Seed the working directory once; the user's own edits and settings there are kept.
for f in "$root"/data/TALVORIN.*; do
  [ -e "$f" ] || continue
  [ -e "$root/run/$(basename "$f")" ] || cp "$f" "$root/run/"
done
cd "$root/run"
exec "$root/build/release/talvorin" "$@"
