#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-sanitize/ after the sanitizer tests made
# it, else in build-fuzz/) and runs each for a short bounded time from its corpus
# (tests/fuzz/corpus/<target>/): tools/fuzz.sh [seconds per target, default 15].
# New inputs go to a scratch folder, never into the corpus. Without clang it says so and does nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-15}
if ! command -v clang++ >/dev/null; then
  bash "$here/tools/deps.sh" --fuzz || true
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi
# The sanitizer test build made with clang holds the fuzz targets already; otherwise a build of its own.
if grep -q '^VNT_FUZZ:BOOL=ON' "$here/build-sanitize/CMakeCache.txt" 2>/dev/null; then
  dir=build-sanitize
else
  dir=build-fuzz
  cmake -S "$here" -B "$here/$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVNT_FUZZ=ON -DVNT_SANITIZE=ON \
    -DVNT_TESTS=ON -DVNT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
fi
targets=()
for src in "$here"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$here/$dir" -j "$(nproc)" --target "${targets[@]}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Scratch files of the targets on a memory file system where there is one: stores flush to disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  topic=${t%_fuzz}
  mkdir -p "$scratch/$topic"
  echo "fuzz: $t for ${seconds}s"
  "$here/$dir/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/$topic" "$here/tests/fuzz/corpus/$topic" 2>&1 | tail -n 12 \
    || { echo "fuzz: $t found a fault"; exit 1; }
done
