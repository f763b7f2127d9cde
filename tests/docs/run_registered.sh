#!/usr/bin/env bash
# run_registered.sh BIN_DIR PATTERN PROGRAM: registers TarvexAuto.dll of BIN_DIR in the
# bench's prefix, runs PROGRAM of BIN_DIR under Wine and passes when it exits 0 and its
# output matches PATTERN.
set -uo pipefail
run=$(cd "$(dirname "$0")/../../tools/wine" && pwd)/run.sh
bin=$1 pattern=$2 program=$3

cd "$bin" || exit 1
"$run" regsvr32 /s TarvexAuto.dll || { echo "regsvr32 TarvexAuto.dll failed" >&2; exit 1; }
output=$("$run" "./$program")
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || { echo "$program: exit code $status" >&2; exit 1; }
grep -Eq "$pattern" <<<"$output" || { echo "output does not match: $pattern" >&2; exit 1; }
