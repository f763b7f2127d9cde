#!/usr/bin/env bash
# uninstall.sh WORK_DIR: the silent uninstaller in the prefix of install.sh; no surrogate value,
# no entry in either registry view and no file of the setup is left.
set -uo pipefail
source "$(dirname "$0")/win64.sh" "$1"
start_wine_server

[ -f "$install_unix/uninstall.exe" ] || fail "no uninstall.exe"
wine "$install_dir\\uninstall.exe" /S || fail "the uninstaller answered $?"
# It hands over to a copy of itself and returns at once: wait for the prefix to idle.
wait_idle
for view in /reg:64 /reg:32; do
  value_exists "$appid_key" DllSurrogate $view && fail "DllSurrogate is still there ($view)"
  for key in "$appid_key" "$interface_key" "$clsid_key" "$typelib_key" "$uninstall_key"; do
    key_exists "$key" $view && fail "$key is still there ($view)"
  done
done
[ -e "$install_unix" ] && { find "$install_unix" >&2; fail "the install folder is still there"; }
echo "PASS"
