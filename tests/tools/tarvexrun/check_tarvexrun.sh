#!/usr/bin/env bash
# check_tarvexrun.sh SCENARIO EXPECTED COMMAND...: runs tarvexrun (COMMAND) on SCENARIO and checks
# it against EXPECTED: its first line "exit N" the exit code, then one extended regular expression
# a line, each of which some line of the output must match ("stderr: " before it: of standard error).
set -uo pipefail
scenario=$1 expected=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TARVEX_SIM_SCENARIO=$scenario "$@" >"$work/out" 2>"$work/err"
status=$?
cat "$work/out"
cat "$work/err" >&2
failed=0
want=$(head -1 "$expected")
[ "$want" = "exit $status" ] || { echo "check: exit $status, expected $want" >&2; failed=1; }
while IFS= read -r line; do
  [ -z "$line" ] && continue
  file=$work/out
  case $line in stderr:\ *) file=$work/err line=${line#stderr: } ;; esac
  # Wine writes the console's lines with CR LF.
  tr -d '\r' <"$file" | grep -Eq -- "$line" || { echo "check: no line matches: $line" >&2; failed=1; }
done < <(tail -n +2 "$expected")
exit $failed
