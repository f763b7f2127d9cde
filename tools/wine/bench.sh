#!/usr/bin/env bash
# bench.sh start: the prefix and an Xvfb of our own on a free display.
# bench.sh stop: ends every Wine process of our prefix and our Xvfb, by prefix and by process id.
set -euo pipefail
here=$(dirname "$0")
TARVEX_KEEP_DISPLAY=1 source "$here/env.sh"
mkdir -p "$TARVEX_BENCH_DIR"

free_display() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return 0; }
  done
  return 1
}

start_xvfb() {
  local pidfile=$TARVEX_BENCH_DIR/xvfb.pid
  if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then return 0; fi
  local n
  n=$(free_display) || { echo "bench.sh: no free X display" >&2; return 1; }
  Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >"$TARVEX_BENCH_DIR/xvfb.log" 2>&1 &
  echo $! >"$pidfile"
  echo ":$n" >"$TARVEX_BENCH_DIR/display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "bench.sh: Xvfb did not come up on :$n" >&2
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
  start) "$here/prefix.sh"; start_xvfb ;;
  stop) stop_all ;;
  *) echo "usage: bench.sh start|stop" >&2; exit 2 ;;
esac
