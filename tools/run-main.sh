#!/usr/bin/env bash
# Builds the import library libvntkorva.so and says what it does.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/deps.sh"
bash "$here/tools/build.sh" build -DVNT_TESTS=OFF -DVNT_BENCH=OFF
lib="$here/build/lib/libvntkorva.so"
echo
echo "Built $lib"
echo "The KORVA import entry (iVntKorvaConvertDatabase) is not in this build yet: once it is, this"
echo "command converts the sample project under samples/ into a road file and prints the import log."
