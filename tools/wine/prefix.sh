#!/usr/bin/env bash
# Creates the Wine prefix once (6-9 s) and reuses it afterwards; safe to call often.
# The stamp holds the version of the settings below: a prefix of an older version gets them anew.
set -euo pipefail
source "$(dirname "$0")/env.sh"
stamp=$WINEPREFIX/.tarvex-ready
version=2
[ "$(cat "$stamp" 2>/dev/null)" = "$version" ] && exit 0

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ "$(cat "$stamp" 2>/dev/null)" = "$version" ] && exit 0
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  # A 64-bit prefix is made by the 64-bit loader, which the wineboot command does not start.
  if [ "$WINEARCH" = win64 ]; then "$TARVEX_WINE64" wineboot -i; else wineboot -i; fi >/dev/null 2>&1
fi
# Wine's virtual desktop gives windows a frame and a desktop without a window manager.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x900 /f >/dev/null 2>&1
# This Wine does not find its own fonts (Tahoma, and Marlett for the caption buttons) unless they
# are in the prefix; Verdana, which the program asks for, is drawn with its look-alike DejaVu Sans.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f >/dev/null 2>&1
wineserver -w
echo "$version" >"$stamp"
