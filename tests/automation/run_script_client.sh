#!/usr/bin/env bash
# run_script_client.sh BIN_DIR SCRIPT PATTERN: registers TarvexAuto.dll of BIN_DIR in the
# bench's prefix, runs SCRIPT under Wine's cscript and passes when it exits 0 and its output
# matches PATTERN (cscript also exits 0 when a script dies of an unhandled error).
set -uo pipefail
run=$(cd "$(dirname "$0")/../../tools/wine" && pwd)/run.sh
bin=$1 script=$2 pattern=$3

(cd "$bin" && "$run" regsvr32 /s TarvexAuto.dll) || { echo "regsvr32 TarvexAuto.dll failed" >&2; exit 1; }
output=$(cd "$bin" && "$run" cscript //nologo "Z:${script//\//\\}")
status=$?
printf '%s\n' "$output"
[ $status -eq 0 ] || { echo "cscript exit code $status" >&2; exit 1; }
grep -Eq "$pattern" <<<"$output" || { echo "output does not match: $pattern" >&2; exit 1; }
