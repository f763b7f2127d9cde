# Sourced by the bench scripts: the project's own Wine prefix, never ~/.wine. 32-bit by
# default; TARVEX_WINEARCH=win64 gives the 64-bit (WoW64) prefix of the 64-bit clients.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export TARVEX_BENCH_DIR=${TARVEX_BENCH_DIR:-$bench_root/build/bench}
export WINEARCH=${TARVEX_WINEARCH:-win32}
if [ "$WINEARCH" = win64 ]; then
  export WINEPREFIX=${TARVEX_WINEPREFIX:-$bench_root/build/wineprefix64}
else
  export WINEPREFIX=${TARVEX_WINEPREFIX:-$bench_root/build/wineprefix}
fi
# Debian's wine command always starts the 32-bit loader, also for a 64-bit program: a 64-bit
# client run with it would load TarvexAuto in process and prove nothing.
export TARVEX_WINE64=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
# The bench's own display, once bench.sh started it.
if [ -z "${TARVEX_KEEP_DISPLAY:-}" ] && [ -f "$TARVEX_BENCH_DIR/display" ]; then
  export DISPLAY=$(cat "$TARVEX_BENCH_DIR/display")
fi
