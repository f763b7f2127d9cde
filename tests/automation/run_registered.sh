#!/usr/bin/env bash
# run_registered.sh BIN_DIR PATTERN COMMAND...: registers TarvexAuto.dll of BIN_DIR in the
# bench's prefix, runs COMMAND in BIN_DIR under Wine and passes when it exits 0 and its output
# matches PATTERN.
set -uo pipefail
run=$(cd "$(dirname "$0")/../../tools/wine" && pwd)/run.sh
bin=$1 pattern=$2
shift 2

cd "$bin" || exit 1
"$run" regsvr32 /s TarvexAuto.dll || { echo "regsvr32 TarvexAuto.dll failed" >&2; exit 1; }
output=$("$run" "$@")
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || { echo "$1: exit code $status" >&2; exit 1; }
grep -Eq "$pattern" <<<"$output" || { echo "output does not match: $pattern" >&2; exit 1; }
