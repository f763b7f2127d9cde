#!/usr/bin/env bash
# run_at_dpi.sh DPI WORK_DIR PROGRAM [ARGUMENTS...]: runs a Windows test PROGRAM in a Wine
# prefix of its own at DPI (WORK_DIR/prefix-DPI, made once), on the bench's display; the
# prefix's every Wine process ends with it. The program reads the DPI from TARVEX_TEST_DPI.
set -uo pipefail
dpi=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
export TARVEX_WINEPREFIX=$work/prefix-$dpi TARVEX_TEST_DPI=$dpi
source "$here/../../tools/wine/env.sh"
trap 'wineserver -k 2>/dev/null' EXIT

"$here/../../tools/wine/prefix.sh" || { echo "run_at_dpi.sh: the prefix could not be created" >&2; exit 125; }
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  timeout 60 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    { echo "run_at_dpi.sh: LogPixels could not be set" >&2; exit 125; }
done
# The server reads the DPI when it starts.
wineserver -k 2>/dev/null
timeout 30 wineserver -w 2>/dev/null
"$here/../../tools/wine/server.sh" start "$work/wine-$dpi.log" || exit 125
wine "$@"
