#!/usr/bin/env bash
# Takes the user guide's screenshots anew and puts them into docs/images as PNG.
# Builds win32, runs the screenshot test (docs_screenshot_tests) on the bench, and
# converts its BMPs, cut to the dialog where the test says so. Commit the changed
# pictures with the change that moved them.
# tools/docs/refresh-screenshots.sh --convert-only: converts what the last run left.
set -euo pipefail
cd "$(dirname "$0")/../.."
shots=build/win32/docs-screenshots

if [ "${1:-}" != --convert-only ]; then
  tools/build.sh win32
  bench_was_running=false
  [ -f build/bench/xvfb.pid ] && kill -0 "$(cat build/bench/xvfb.pid)" 2>/dev/null && bench_was_running=true
  tools/wine/bench.sh start
  $bench_was_running || trap 'tools/wine/bench.sh stop' EXIT
  source tools/wine/env.sh
  ctest --preset win32 -R '^docs_screenshot_tests$'
fi

shopt -s nullglob
bitmaps=("$shots"/*.bmp)
[ ${#bitmaps[@]} -gt 0 ] || { echo "no screenshots in $shots" >&2; exit 1; }
mkdir -p docs/images
for bitmap in "${bitmaps[@]}"; do
  name=$(basename "$bitmap" .bmp)
  crop=()
  [ -f "$shots/$name.crop" ] && crop=(-crop "$(cat "$shots/$name.crop")" +repage)
  # No time stamps in the file: an unchanged picture stays byte for byte the same.
  /usr/bin/convert "$bitmap" "${crop[@]}" -strip -define png:exclude-chunks=date,time "docs/images/$name.png"
  echo "docs/images/$name.png"
done
