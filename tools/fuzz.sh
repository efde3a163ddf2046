#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-sanitize/ after the sanitizer tests made
# it, else in build-fuzz/) and runs each for a short bounded time from its corpus
# (tests/fuzz/corpus/<target>/): tools/fuzz.sh [seconds per target, default 15] [target...], the targets
# named by their topic (engine, sffile, ...), all by default.
# New inputs go to a scratch folder, never into the corpus; an input that fails is kept in
# <build folder>/fuzz-artifacts/ to be replayed (<build folder>/tests/fuzz/<target>_replay FILE). The
# targets run in a scratch working folder, so that files a reader writes beside itself (the
# road-parameter conversion log) land there.
# Without clang it says so and does nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-15}
shift || true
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
if [ $# -gt 0 ]; then
  for topic in "$@"; do targets+=("${topic}_fuzz"); done
else
  for src in "$here"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$here/$dir" -j "$(nproc)" --target "${targets[@]}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Scratch files of the targets on a memory file system where there is one: stores flush to disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts=$here/$dir/fuzz-artifacts
mkdir -p "$scratch/work" "$artifacts"
cd "$scratch/work"
for t in "${targets[@]}"; do
  topic=${t%_fuzz}
  # The engine target rebuilds a road per input: inputs no longer than its largest seed keep each run
  # short (it also rebuilds only the first sections of a road, see engine_fuzz.cpp). Its slowest inputs
  # within that length (arcs drawn through many chords) take up to about a minute under the
  # sanitizers, which is slow but no fault, so only an input beyond two minutes counts as one.
  options=(-timeout=10)
  [ "$topic" = engine ] && options=(-max_len=65536 -timeout=120)
  mkdir -p "$scratch/$topic"
  echo "fuzz: $t for ${seconds}s"
  # The run's figures (the last coverage line and the final statistics), or the report of a fault.
  if "$here/$dir/tests/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    "${options[@]}" -artifact_prefix="$artifacts/$topic-" "$scratch/$topic" "$here/tests/fuzz/corpus/$topic" \
    >"$scratch/$topic.log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$scratch/$topic.log" || tail -n 12 "$scratch/$topic.log"
  else
    tail -n 60 "$scratch/$topic.log"
    echo "fuzz: $t found a fault"
    exit 1
  fi
done
