#!/usr/bin/env bash
# bench.sh start: the prefix, an Xvfb of our own on a free display, and the prefix's server,
# services and desktop started there with their output in a log (wine.log), not in a test's.
# bench.sh stop: ends every Wine process of our prefix and our Xvfb, by prefix and by process id.
set -euo pipefail
here=$(dirname "$0")
TARVEX_KEEP_DISPLAY=1 source "$here/env.sh"
mkdir -p "$TARVEX_BENCH_DIR"

# A display is taken when its lock file or socket exists, or when its abstract socket does
# (those are shared with every X server of the network namespace, also across a chroot).
display_taken() {
  [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ] || grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# Starts Xvfb on display $1; fails when it does not come up (another server won the race).
# The screen is the prefixes' desktop, 1280x900, or TARVEX_SCREEN (WxH) for a desktop of
# another size (tests/ui-e2e/run_at_dpi.sh --desktop): as large, so that what the desktop
# shows can be captured and the pointer cannot leave it.
try_xvfb() {
  local n=$1 pid
  Xvfb ":$n" -screen 0 "${TARVEX_SCREEN:-1280x900}x24" -nolisten tcp >"$TARVEX_BENCH_DIR/xvfb.log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      echo "$pid" >"$TARVEX_BENCH_DIR/xvfb.pid"
      echo ":$n" >"$TARVEX_BENCH_DIR/display"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  return 1
}

start_xvfb() {
  local pidfile=$TARVEX_BENCH_DIR/xvfb.pid n
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then return 0; fi
  for n in $(seq 90 199); do
    display_taken "$n" && continue
    try_xvfb "$n" && return 0
  done
  echo "bench.sh: no X display could be started (last log: $TARVEX_BENCH_DIR/xvfb.log)" >&2
  return 1
}

stop_all() {
  wineserver -k 2>/dev/null || true
  local pidfile=$TARVEX_BENCH_DIR/xvfb.pid
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile" "$TARVEX_BENCH_DIR/display"
  fi
}

case "${1:-}" in
  start)
    "$here/prefix.sh"
    start_xvfb
    DISPLAY=$(cat "$TARVEX_BENCH_DIR/display") "$here/server.sh" start "$TARVEX_BENCH_DIR/wine.log"
    ;;
  stop) stop_all ;;
  *) echo "usage: bench.sh start|stop" >&2; exit 2 ;;
esac
