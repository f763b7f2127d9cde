# Sourced by the setup's tests: a fresh Wine prefix of the test's own under WORK_DIR/prefix,
# with the bench's environment for it, its server started with its output in WORK_DIR/wine.log
# and ended when the test ends.
fresh_prefix() {
  local work=$1 wine_tools
  wine_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine" && pwd)
  export TARVEX_WINEPREFIX=$work/prefix
  rm -rf "$work"
  mkdir -p "$work"
  "$wine_tools/prefix.sh" || { echo "FAIL: the Wine prefix could not be created" >&2; exit 1; }
  source "$wine_tools/env.sh"
  trap 'wineserver -k 2>/dev/null' EXIT
  "$wine_tools/server.sh" start "$work/wine.log" || { echo "FAIL: the Wine server could not be started" >&2; exit 1; }
}

# Waits until the prefix's programs have ended (the server stays); fails after SECONDS (60).
wait_idle() {
  "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine/server.sh" wait-idle "$@"
}
