#!/usr/bin/env bash
# server.sh start LOG: starts the Wine server of the prefix (env.sh) to stay until it is ended
# (wineserver -k), and with one `wine cmd /c exit` its services and desktop, all of them writing
# into LOG. Else the first Wine process in an idle prefix starts them, they inherit its standard
# output and error, a test's pipe, and CTest waits for that pipe until the prefix next goes idle.
# server.sh wait-idle [SECONDS]: waits (60 s unless told) until no program of the prefix runs
# but the server, its services and its desktop; `wineserver -w` would wait for the server itself.
set -uo pipefail
source "$(dirname "$0")/env.sh"

# The prefix's programs (Wine's loader marks its processes), less the server, its services and
# its desktop: their process ids and command lines.
prefix_programs() {
  local environ pid command
  for environ in $(grep -lszxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ); do
    grep -qszxF WINELOADERNOEXEC=1 "$environ" || continue
    pid=${environ#/proc/}
    pid=${pid%/environ}
    command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    case "$command" in
      "" | */wineserver* | *'\services.exe'* | *'\winedevice.exe'* | *'\plugplay.exe'* | *'\svchost.exe'* | \
        *'\rpcss.exe'* | *'\explorer.exe /desktop'*) ;;
      *) echo "$pid $command" ;;
    esac
  done
}

case "${1:-}" in
  start)
    [ $# -eq 2 ] || { echo "usage: server.sh start LOG" >&2; exit 2; }
    log=$2
    mkdir -p "$(dirname "$log")"
    # Exit code 2: a server of the prefix runs already.
    wineserver -p </dev/null >>"$log" 2>&1
    code=$?
    [ $code -eq 0 ] || [ $code -eq 2 ] || { echo "server.sh: wineserver failed ($code), see $log" >&2; exit 1; }
    loader=wine
    [ "$WINEARCH" = win64 ] && loader=$TARVEX_WINE64
    timeout 120 "$loader" cmd /c exit </dev/null >>"$log" 2>&1 ||
      { echo "server.sh: the prefix's services did not start, see $log" >&2; exit 1; }
    ;;
  wait-idle)
    seconds=${2:-60}
    for _ in $(seq $((seconds * 10))); do
      [ -z "$(prefix_programs)" ] && exit 0
      sleep 0.1
    done
    echo "server.sh: still running after ${seconds} s:" >&2
    prefix_programs >&2
    exit 1
    ;;
  *) echo "usage: server.sh start LOG | wait-idle [SECONDS]" >&2; exit 2 ;;
esac
