#!/usr/bin/env bash
# tools/test.sh [PRESET] [LABEL] [--load N [--runs K]]: every test, the native ones under
# AddressSanitizer and UBSan, then the Windows ones under Wine. PRESET (native-asan or win32)
# runs only that build's tests; LABEL only the tests with a CTest label that matches it (core,
# ui-e2e, measure|config ...). A failed test fails the run: nothing runs twice. The whole
# command (no PRESET, no LABEL) also runs tools/lint.sh: the format check and clang-tidy.
# --load N: the Windows tests (unless PRESET says otherwise) beside N busy CPU workers, as many
# tests side by side as the preset runs; --runs K repeats that K times in a row, stopping at
# the first failure, and says each run's time and result.
# Exits non-zero on any failure; leaves no Wine, Xvfb or load process of its own behind.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/test.sh [native-asan|win32] [LABEL] [--load N [--runs K]]" >&2
  exit 2
}

presets=(native-asan win32)
preset_given=false
label=""
load=0
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    native-asan | win32) presets=("$1"); preset_given=true ;;
    --load) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; load=$2; shift ;;
    --runs) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage; runs=$2; shift ;;
    -*) usage ;;
    *) [ -z "$label" ] || usage; label=$1 ;;
  esac
  shift
done
[ "$runs" -eq 1 ] || [ "$load" -gt 0 ] || usage
if [ "$load" -gt 0 ] && ! $preset_given; then
  presets=(win32)
fi

tools/build.sh "${presets[@]}"

load_pids=()
bench_started=false
clean_up() {
  local pid
  for pid in "${load_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${load_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if $bench_started; then tools/wine/bench.sh stop; fi
}
trap clean_up EXIT

# N workers that keep N cores busy: stress-ng where it is installed, else shell loops.
start_load() {
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu "$load" --timeout 0 --quiet &
    load_pids+=($!)
  else
    for _ in $(seq "$load"); do
      (while :; do :; done) &
      load_pids+=($!)
    done
  fi
}

filter=()
[ -n "$label" ] && filter=(-L "$label")
# One pass over the presets' tests; a filter that leaves no test of a build is no failure.
run_tests() {
  local preset status=0
  for preset in "${presets[@]}"; do
    if [ "$preset" = win32 ] && ! $bench_started; then
      tools/wine/bench.sh start
      bench_started=true
      source tools/wine/env.sh
    fi
    ctest --preset "$preset" "${filter[@]}" --no-tests=ignore || status=1
  done
  return $status
}

# The whole tree's layout and clang-tidy's checks go with the whole test command.
if [ "$load" -eq 0 ]; then
  status=0
  run_tests || status=1
  if [ ${#presets[@]} -eq 2 ] && [ -z "$label" ]; then
    tools/lint.sh || status=1
  fi
  exit $status
fi

start_load
echo "tools/test.sh: ${presets[*]} beside $load busy CPU workers ($(nproc) cores), $runs run(s)"
results=()
status=0
for run in $(seq "$runs"); do
  started=$SECONDS
  if run_tests; then result=passed; else result=FAILED; status=1; fi
  results+=("run $run: $result in $((SECONDS - started)) s")
  echo "tools/test.sh: ${results[-1]}"
  [ $status -eq 0 ] || break
done
echo "tools/test.sh: beside $load busy CPU workers:"
printf '  %s\n' "${results[@]}"
exit $status
