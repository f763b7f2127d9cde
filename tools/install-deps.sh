#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, only when something is missing.
# Quick when everything is there already: it asks dpkg, not the network.
set -euo pipefail

native=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev python3 python3-markdown locales
  clang-format clang-tidy)
# x86-64 compiler and the wine64 loader: the 64-bit clients of TarvexAuto, run out of process.
cross=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools libwine-dev nsis)
# stress-ng: the load of tools/test.sh --load.
runtime=(wine wine32:i386 wine64 fonts-wine fonts-dejavu-core xvfb xauth imagemagick xdotool procps stress-ng)

missing=()
for p in "${native[@]}" "${cross[@]}" "${runtime[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The native tests record under a decimal comma, in the process's C locale too.
comma_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

if [ ${#missing[@]} -eq 0 ]; then
  comma_locale
  exit 0
fi
echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
comma_locale
