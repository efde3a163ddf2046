#!/usr/bin/env bash
# Configures and builds into a build folder: tools/build.sh <folder> [cmake options...]
# VNT_JOBS limits the parallel jobs (all cores by default).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
# Paths relative to the checkout let clones in other folders share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
cmake -S "$here" -B "$here/$dir" -G Ninja "$@" >/dev/null
cmake --build "$here/$dir" -j "${VNT_JOBS:-$(nproc)}"
