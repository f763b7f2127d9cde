#!/usr/bin/env bash
# Starts tarvexdiag on the simulated hardware.
# With a usable display it opens the window. Without one it starts the bench's Xvfb,
# runs two short scripted sessions (scan, select bus 0, "Scan" brings bus 0 up; then
# "Measure On", a channel double-clicked, the value list and the live chart, "Measure Off"),
# saves screenshots into build/screenshots and exits.
# tools/run.sh console [ARGS]: the console client tarvexrun instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh win32
tools/wine/prefix.sh

if [ "${1:-}" = console ]; then
  shift
  source tools/wine/env.sh
  status=0
  tools/wine/run.sh build/win32/bin/tarvexrun.exe "$@" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status
fi

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  TARVEX_KEEP_DISPLAY=1 source tools/wine/env.sh
  cd build/win32/bin
  exec wine tarvexdiag.exe
fi

# No display of the user's: the bench's own Xvfb, stopped again if we started it.
bench_was_running=false
[ -f build/bench/xvfb.pid ] && kill -0 "$(cat build/bench/xvfb.pid)" 2>/dev/null && bench_was_running=true
tools/wine/bench.sh start
$bench_was_running || trap 'tools/wine/bench.sh stop' EXIT
source tools/wine/env.sh

shots=build/screenshots
rm -rf "$shots"
mkdir -p "$shots"
status=0
# First the bring-up (scan, bus 0 up), then a measurement with the live chart.
for session in tarvexdiag_session tarvexdiag_measure_session; do
  tools/wine/run.sh "build/win32/bin/$session.exe" "$(winepath -w "$shots")" \
    "$(winepath -w tools/diag/demo-scenario.txt)" || { status=$?; break; }
done
for bitmap in "$shots"/*.bmp; do
  [ -e "$bitmap" ] || continue
  /usr/bin/convert "$bitmap" "${bitmap%.bmp}.png" && rm "$bitmap"
done
echo "Screenshots of the session: $shots/"
ls "$shots"
exit $status
