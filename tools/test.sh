#!/usr/bin/env bash
# Every test: the native ones under AddressSanitizer and UBSan, then the Windows ones under Wine.
# Exits non-zero on any failure; leaves no Wine or Xvfb process of its own behind.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh native-asan win32

tools/wine/bench.sh start
trap 'tools/wine/bench.sh stop' EXIT
source tools/wine/env.sh

status=0
ctest --preset native-asan || status=1
ctest --preset win32 || status=1
exit $status
