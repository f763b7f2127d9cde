#!/usr/bin/env bash
# Builds the native preset and runs the benchmarks; extra arguments go to each
# benchmark program (e.g. --benchmark_filter=GetValues).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh native
status=0
for program in build/native/bin/*_benchmarks; do
  echo "== $(basename "$program")"
  "$program" "$@" || status=1
done
exit $status
