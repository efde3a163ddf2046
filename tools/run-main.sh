#!/usr/bin/env bash
# Builds the import library libvntkorva.so and says what it does.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target vntkorva vntkorva_convert_gen
lib="$here/build/lib/libvntkorva.so"
echo
echo "Built the import library:  $lib"
echo "and the converter stand-in: $here/build/lib/vntkorva_convert_gen.exe (it converts no real KORVA database)"
echo
echo "The import entry iVntKorvaConvertDatabase is not in this build yet. Once it is, this command"
echo "imports the sample KORVA project samples/e6-hov into a road file and prints the import log."
