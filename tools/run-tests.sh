#!/usr/bin/env bash
# Builds the library and every test, then runs the tests.
#   tools/run-tests.sh             normal build in build/
#   tools/run-tests.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  # Line tables are all a sanitizer report needs, and they build faster than full debug information.
  bash "$here/tools/build.sh" "$dir" -DVNT_SANITIZE=ON -DVNT_TESTS=ON -DVNT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash "$here/tools/build.sh" "$dir" -DVNT_TESTS=ON -DVNT_BENCH=ON
fi
cd "$here/$dir"
ctest --output-on-failure -j "$(nproc)"
