#!/usr/bin/env bash
# tools/lint.sh [format|tidy]: the gates a review should not have to be: every C and C++
# file of the tree laid out as .clang-format says (clang-format 14), and clang-tidy's
# checks of .clang-tidy clean over the native and the Windows build. Both by default.
# Exits non-zero on any finding; expects the builds that tools/build.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sources() { git ls-files -- '*.cpp' '*.h' '*.c'; }

check_format() {
  local unformatted
  unformatted=$(sources | xargs clang-format --dry-run 2>&1 | { grep -oE '^[^:]+:[0-9]+:[0-9]+: warning' || true; } |
    cut -d: -f1 | sort -u)
  if [ -n "$unformatted" ]; then
    echo "tools/lint.sh: not formatted as .clang-format says (clang-format -i FILE):" >&2
    echo "$unformatted" >&2
    return 1
  fi
}

# The mingw C++ headers, which clang does not find by itself for the cross target.
mingw_cxx=$(echo /usr/lib/gcc/i686-w64-mingw32/*-posix/include/c++ | cut -d' ' -f1)
windows_args=(-extra-arg=--target=i686-w64-mingw32 "-extra-arg=-isystem$mingw_cxx"
  "-extra-arg=-isystem$mingw_cxx/i686-w64-mingw32" "-extra-arg=-isystem$mingw_cxx/backward")

# The native build covers the portable code; the Windows build what only it compiles.
windows_only="^$root/(.*/win32/|automation/|tests/(automation|e2e|ui-e2e|config-e2e|measure-e2e|docs|installer|win64|sim/dll)/|bench/(ui|automation)/).*\.cpp$"
portable="^$root/(base|device|core|config|measure|ui|sim|tools|tests|bench)/.*\.cpp$"

check_tidy() {
  local log status=0
  log=$(mktemp)
  run-clang-tidy -quiet -p build/native-asan -j "$(nproc)" "$portable" >"$log" 2>&1 || status=1
  run-clang-tidy -quiet -p build/win32 -j "$(nproc)" "${windows_args[@]}" "$windows_only" >>"$log" 2>&1 || status=1
  if [ $status -ne 0 ]; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sed -E "s#build/[a-z0-9-]+/layers/[a-z_0-9]+/##" | sort -u >&2
    echo "tools/lint.sh: clang-tidy found the above (.clang-tidy)" >&2
  fi
  rm -f "$log"
  return $status
}

case "${1:-all}" in
  format) check_format ;;
  tidy) check_tidy ;;
  all) check_format && check_tidy ;;
  *) echo "usage: tools/lint.sh [format|tidy]" >&2; exit 2 ;;
esac
