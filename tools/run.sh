#!/usr/bin/env bash
# The main job on the simulated hardware: lists the bus systems, brings bus 0 up,
# measures for two seconds and prints what every channel delivered.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh win32
tools/wine/prefix.sh
source tools/wine/env.sh
status=0
tools/wine/run.sh build/win32/bin/tarvexrun.exe "$@" || status=$?
wineserver -k 2>/dev/null || true
exit $status
