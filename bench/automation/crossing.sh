#!/usr/bin/env bash
# TarvexAuto in process against out of process, one run each: the setup of the build installed
# into the bench's 64-bit prefix (build/wineprefix64), then automation_crossing_benchmark as a
# 32-bit program (the server in its process) and as a 64-bit one (the server in the surrogate).
#
#   bench/automation/crossing.sh [BUILD_DIR]      (default build/win32)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/win32}
export TARVEX_WINEARCH=win64
"$root/tools/wine/prefix.sh"
source "$root/tools/wine/env.sh"
trap 'wineserver -k 2>/dev/null' EXIT
setup=$(ls "$build"/installer/TarvexSetup-*.exe)
wine "$(winepath -w "$setup")" /S
wineserver -w

# Output into files: the surrogate holds the client's standard handles until the prefix ends.
figures=$(mktemp -d)
wine "$build/bin/automation_crossing_benchmark.exe" >"$figures/32" </dev/null
"$TARVEX_WINE64" "$build/bin64/automation_crossing_benchmark.exe" >"$figures/64" </dev/null
wineserver -k
awk '
  $1 == "figure" { value[FILENAME ~ /64$/ ? "out" : "in", $2] = $3 }
  END {
    printf "TarvexAuto from a %s-bit client (%s) and a %s-bit client (%s)\n",
           value["in", "bits"], value["in", "where"], value["out", "bits"], value["out", "where"]
    printf "%-20s %12s %15s %8s\n", "", "in process", "out of process", "ratio"
    split("first-creation-ms second-creation-ms GetBusState-us GetValues1000-us", names, " ")
    for (i = 1; i <= 4; i++) {
      n = names[i]
      printf "%-20s %12s %15s %7.0fx\n", n, value["in", n], value["out", n], value["out", n] / value["in", n]
    }
  }' "$figures/32" "$figures/64"
rm -rf "$figures"
