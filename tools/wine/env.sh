# Sourced by the bench scripts: the project's own 32-bit Wine prefix, never ~/.wine.
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export TARVEX_BENCH_DIR=${TARVEX_BENCH_DIR:-$bench_root/build/bench}
export WINEPREFIX=${TARVEX_WINEPREFIX:-$bench_root/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
# The bench's own display, once bench.sh started it.
if [ -z "${TARVEX_KEEP_DISPLAY:-}" ] && [ -f "$TARVEX_BENCH_DIR/display" ]; then
  export DISPLAY=$(cat "$TARVEX_BENCH_DIR/display")
fi
