#!/usr/bin/env bash
# tools/test.sh [PRESET] [LABEL]: every test, the native ones under AddressSanitizer and
# UBSan, then the Windows ones under Wine (a Windows test that fails runs again alone
# before it counts as broken). PRESET (native-asan or win32) runs only that
# build's tests; LABEL only the tests with a CTest label that matches it (core, ui-e2e,
# measure|config ...). Exits non-zero on any failure; leaves no Wine or Xvfb process of
# its own behind.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=(native-asan win32)
case "${1:-}" in
  native-asan | win32) presets=("$1"); shift ;;
esac
label=${1:-}
if [ $# -gt 1 ]; then
  echo "usage: tools/test.sh [native-asan|win32] [LABEL]" >&2
  exit 2
fi

tools/build.sh "${presets[@]}"

filter=()
[ -n "$label" ] && filter=(-L "$label")
status=0
for preset in "${presets[@]}"; do
  if [ "$preset" = win32 ]; then
    tools/wine/bench.sh start
    trap 'tools/wine/bench.sh stop' EXIT
    source tools/wine/env.sh
  fi
  # A filter that leaves no test of this build is no failure.
  if ctest --preset "$preset" "${filter[@]}" --no-tests=ignore; then
    continue
  fi
  if [ "$preset" = win32 ]; then
    # The Windows tests run side by side on one display and few cores: one that failed
    # runs again alone before it counts as broken. The run above names it either way.
    echo "tools/test.sh: the failed Windows tests once more, one at a time" >&2
    ctest --preset "$preset" --rerun-failed -j 1 || status=1
  else
    status=1
  fi
done
exit $status
