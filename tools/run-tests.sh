#!/usr/bin/env bash
# Builds the library and every test, then runs the tests.
#   tools/run-tests.sh             normal build in build/
#   tools/run-tests.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer build: with clang in
#                                  build-sanitize/, which also holds the fuzz targets that
#                                  tools/fuzz.sh runs; with g++ alone in build-asan/
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--sanitize" ]; then
  # clang when it can be had: one instrumented build then serves the tests and the fuzz targets.
  bash "$here/tools/deps.sh" --fuzz || bash "$here/tools/deps.sh"
  if command -v clang++ >/dev/null; then
    dir=build-sanitize
    # Line tables are all a sanitizer report needs; assertions stay on.
    bash "$here/tools/build.sh" "$dir" -DCMAKE_CXX_COMPILER=clang++ -DVNT_SANITIZE=ON -DVNT_FUZZ=ON \
      -DVNT_TESTS=ON -DVNT_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only"
  else
    dir=build-asan
    bash "$here/tools/build.sh" "$dir" -DVNT_SANITIZE=ON -DVNT_TESTS=ON -DVNT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1
  fi
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  bash "$here/tools/deps.sh"
  dir=build
  bash "$here/tools/build.sh" "$dir" -DVNT_TESTS=ON -DVNT_BENCH=ON
fi
cd "$here/$dir"
ctest --output-on-failure -j "$(nproc)"
