#!/usr/bin/env bash
# check_setup.sh COMMAND...: tarvexrun setup (COMMAND) on rigs of the simulated library: a set-up
# saved and applied back, planned without a write, a refused setting, another rig's file, a
# refused file that reaches no library call, and the exit codes 0, 1 and 2 of each.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

cat >rig.txt <<'RIG'
[bus]
init-time-ms = 0
[module]
type = RM-230
serial = RIG-A
[channel]
[channel]
[module]
type = RM-210
serial = RIG-B
[channel]
RIG
cp rig.txt refusing.txt
printf '[fault]\ncall = SetKFactorResistor\nresult = ER_ValueOutOfRange\nmodule = 1\nchannel = 0\n' >>refusing.txt

# run NAME SCENARIO EXPECTED-EXIT ARGS...: one run with its trace; output in NAME.out, NAME.err.
run() {
  local name=$1 scenario=$2 want=$3
  shift 3
  TARVEX_SIM_SCENARIO=$scenario TARVEX_SIM_TRACE=$name.trace "${command[@]}" setup "$@" >"$name.out" 2>"$name.err"
  local status=$?
  tr -d '\r' <"$name.out" >"$name.o" && mv "$name.o" "$name.out"
  tr -d '\r' <"$name.err" >"$name.e" && mv "$name.e" "$name.err"
  [ ! -f "$name.trace" ] || { tr -d '\r' <"$name.trace" >"$name.t" && mv "$name.t" "$name.trace"; }
  if [ "$status" != "$want" ]; then
    echo "check: $name: exit $status, expected $want" >&2
    cat "$name.out" "$name.err" >&2
    failed=1
  fi
}
# expect NAME FILE REGEX: some line of the file matches.
expect() {
  grep -Eq -- "$3" "$2" || { echo "check: $1: no line of $2 matches: $3" >&2; cat "$2" >&2; failed=1; }
}
# writes NAME: the Set calls of the run's trace after the bring-up (which ends before the
# modules are counted), one a line.
writes() { awk '/^GetNoModules/ { up = 1 } up' "$1.trace" | grep -Eo '^Set[A-Za-z]+\([^)]*\)' || true; }

command=("$@")

run save rig.txt 0 save saved.setup
expect save save.out '^Saved the set-up of bus 0 \(2 modules, 3 channels\) to saved.setup$'
expect save saved.setup '^format = 1$'
expect save saved.setup '^\[module 1 channel 0\]$'

run plan rig.txt 0 apply saved.setup --plan
expect plan plan.out 'Settings to write: 0; equal, not written: 18\.'
expect plan plan.out '^Nothing written \(--plan\)\.$'
[ -z "$(writes plan)" ] || { echo "check: plan: --plan wrote: $(writes plan)" >&2; failed=1; }

sed -e 's/^k-factor = .*/k-factor = 2.0000002/' -e 's/^measure rate = .*/measure rate = 18.75 Hz/' \
  -e 's/^supply voltage = 5 V$/supply voltage = 2.5 V/' saved.setup >edited.setup
run apply rig.txt 0 apply edited.setup
expect apply apply.out 'Module 0 channel 1: k-factor: 2 -> 2.0000002$'
expect apply apply.out '^  applied: Bus: measure rate: 18.75 Hz$'
expect apply apply.out '^  Applied: 6; unchanged: 12; refused: 0; not confirmed: 0\.$'
[ "$(writes apply | wc -l)" = 6 ] || { echo "check: apply: wrote, expected 6 settings:" >&2; writes apply >&2; failed=1; }
expect apply apply.trace '^SetKFactorResistor\(0, 1, 0, 2\.0000002\) = 0$'

run refused refusing.txt 1 apply edited.setup
expect refused refused.out '^  refused: Module 1 channel 0: k-factor: 2\.0000002 \(Value Out Of Range\)$'
expect refused refused.out '^  applied: Module 0 channel 1: k-factor: 2\.0000002$'

sed 's/^serial number = RIG-/serial number = OTHER-/' edited.setup >other.setup
run other rig.txt 1 apply other.setup
expect other other.out 'Not on the bus, not applied: module 0 of the file \(RM-230, serial number OTHER-A\)\.'
expect other other.out 'Not in the file, left as it is: module 1 of the bus \(RM-210, serial number RIG-B\)\.'
writes other | grep -Eq '^Set(SupplyVoltage|KFactor|SensorType|Active)' &&
  { echo "check: other: a module of another rig was written" >&2; failed=1; }

sed 's/^format = 1$/format = 2/' saved.setup >newer.setup
run newer rig.txt 2 apply newer.setup
expect newer newer.err 'the set-up file is refused: newer.setup, line 2: format version 2 is newer than this program reads \(1\)'
[ ! -s newer.trace ] || { echo "check: newer: a refused file reached the library:" >&2; cat newer.trace >&2; failed=1; }

run nobus rig.txt 2 save nobus.setup --bus 3
expect nobus nobus.err 'there is no bus 3'
run usage rig.txt 2 apply
expect usage usage.err 'tarvexrun setup apply FILE \[--bus N\] \[--plan\]'

exit $failed
