#!/usr/bin/env bash
# The main job: builds the import library libvntkorva.so, the converter stand-in and the command-line
# import korva-import, then imports the sample KORVA project samples/e6-hov into a road file under
# build/out/e6-hov/ and prints the import log and a summary.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target vntkorva vntkorva_convert_gen korva-import

# The import writes its log beside the project, so it works on a copy of the sample.
out="$here/build/out"
project="$out/e6-hov"
rm -rf "$project"
mkdir -p "$out"
cp -r "$here/samples/e6-hov" "$project"
road="$project/e6-hov.sfi"

echo
echo "Importing $project/e6-hov.gen into $road"
echo
status=0
"$here/build/bin/korva-import" "$project/e6-hov.gen" "$road" \
  --factory-settings "$here/samples/factory-settings.ini" || status=$?
echo
if [ "$status" -eq 0 ]; then
  echo "The road file:  $road"
  echo "The import log: $project/e6-hov.log"
  echo "Run '$here/build/bin/korva-import --help' to import another project."
else
  echo "The import failed (exit status $status)."
fi
exit "$status"
