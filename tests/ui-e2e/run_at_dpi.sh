#!/usr/bin/env bash
# run_at_dpi.sh DPI WORK_DIR [--desktop WxH] PROGRAM [ARGUMENTS...]: runs a Windows test
# PROGRAM in a Wine prefix of its own at DPI (WORK_DIR/prefix-DPI, made once), on the
# bench's display; the prefix's every Wine process ends with it. The program reads the DPI
# from TARVEX_TEST_DPI. --desktop gives the prefix a virtual desktop of that size instead of
# the bench's 1280x900, in a prefix of its own and on a display of that size of its own
# (started and stopped here); the program finds the size in TARVEX_TEST_DESKTOP.
set -uo pipefail
dpi=$1
work=$2
shift 2
desktop=
if [ "${1:-}" = --desktop ]; then
  desktop=$2
  shift 2
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
export TARVEX_WINEPREFIX=$work/prefix-$dpi${desktop:+-$desktop} TARVEX_TEST_DPI=$dpi
if [ -n "$desktop" ]; then
  export TARVEX_TEST_DESKTOP=$desktop TARVEX_BENCH_DIR=$work/display-$desktop TARVEX_SCREEN=$desktop
  "$here/../../tools/wine/bench.sh" start || { echo "run_at_dpi.sh: no display of $desktop" >&2; exit 125; }
  trap '"$here/../../tools/wine/bench.sh" stop' EXIT
else
  unset TARVEX_TEST_DESKTOP
  trap 'wineserver -k 2>/dev/null' EXIT
fi
source "$here/../../tools/wine/env.sh"

"$here/../../tools/wine/prefix.sh" || { echo "run_at_dpi.sh: the prefix could not be created" >&2; exit 125; }
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  timeout 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    { echo "run_at_dpi.sh: LogPixels could not be set" >&2; exit 125; }
done
if [ -n "$desktop" ]; then
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f >/dev/null 2>&1 ||
    { echo "run_at_dpi.sh: the desktop could not be set" >&2; exit 125; }
fi
# The server reads the DPI when it starts.
wineserver -k 2>/dev/null
timeout 30 wineserver -w 2>/dev/null
"$here/../../tools/wine/server.sh" start "$work/wine-$dpi.log" || exit 125
wine "$@"
