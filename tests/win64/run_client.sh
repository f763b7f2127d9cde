#!/usr/bin/env bash
# run_client.sh WORK_DIR PATTERN PROGRAM [ARGUMENTS...]: runs a 64-bit PROGRAM with the wine64
# loader in the prefix of install.sh. Passes when it exits 0, its output matches PATTERN, and the
# call crossed: while it ran, its process never mapped TarvexAuto.dll and a surrogate of the
# prefix did (each seen in /proc/PID/maps).
set -uo pipefail
source "$(dirname "$0")/win64.sh" "$1"
start_wine_server
pattern=$2
shift 2
server="$install_unix/TarvexAuto.dll"

# Into files: the surrogate inherits the client's standard handles and would hold a pipe open.
out=$work/client-$$.out
"$TARVEX_WINE64" "$@" >"$out" 2>"$out.err" </dev/null &
client=$!
loader="" in_client="" surrogate=""
# Until the forked shell has exec'd the loader, its image is still this shell's.
shell=$(readlink /proc/$$/exe)
while kill -0 $client 2>/dev/null; do
  [ -n "$loader" ] && [ "$loader" != "$shell" ] || loader=$(readlink /proc/$client/exe 2>/dev/null)
  grep -qF "$server" /proc/$client/maps 2>/dev/null && in_client=yes
  if [ -z "$surrogate" ]; then
    for maps in $(grep -lF "$server" /proc/[0-9]*/maps 2>/dev/null); do
      pid=${maps#/proc/}
      pid=${pid%/maps}
      [ "$pid" = "$client" ] || surrogate="$pid $(tr '\0' ' ' </proc/$pid/cmdline 2>/dev/null)"
    done
  fi
  sleep 0.1
done
wait $client
status=$?
tr -d '\r' <"$out"
echo "client loader: $loader; surrogate: ${surrogate:-none}"
[ $status -eq 0 ] || { tail -n 20 "$out.err" >&2; fail "exit code $status"; }
grep -Eq "$pattern" "$out" || fail "the output does not match: $pattern"
[[ "$loader" == *wine64* ]] || fail "the client did not run as a 64-bit process ($loader)"
[ -z "$in_client" ] || fail "TarvexAuto.dll was loaded into the client's process"
[ -n "$surrogate" ] || fail "no surrogate process held TarvexAuto.dll"
echo "PASS"
