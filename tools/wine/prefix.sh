#!/usr/bin/env bash
# Creates the Wine prefix once (6-9 s) and reuses it afterwards; safe to call often.
set -euo pipefail
source "$(dirname "$0")/env.sh"
stamp=$WINEPREFIX/.tarvex-ready
[ -f "$stamp" ] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$stamp" ] && exit 0
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
# Wine's virtual desktop gives windows a frame and a desktop without a window manager.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x900 /f >/dev/null 2>&1
wineserver -w
touch "$stamp"
