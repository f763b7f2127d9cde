#!/usr/bin/env bash
# install.sh SETUP WORK_DIR: a fresh 64-bit prefix in WORK_DIR and the setup installed into it
# silently; the entries of the component "64-bit clients" are in the 64-bit registry view, /NO64
# over it takes them away, and the last setup puts them back for the tests that follow.
set -uo pipefail
setup=$1
rm -rf "$2"
mkdir -p "$2"
source "$(dirname "$0")/win64.sh" "$2"

"$(dirname "$0")/../../tools/wine/prefix.sh" || fail "the 64-bit prefix could not be created"
[ -f "$WINEPREFIX/drive_c/windows/syswow64/dllhost.exe" ] || fail "the prefix is no 64-bit one"
start_wine_server

run_setup() {
  wine "$(winepath -w "$setup")" /S "$@" || fail "the silent setup $* answered $?"
  wait_idle
}

expect_value() {
  local key=$1 name=$2 expected=$3
  value_exists "$key" "$name" /reg:64 || [ "$name" = "(Default)" ] || fail "no $name under $key"
  [ "$(reg_value "$key" "$name" /reg:64)" = "$expected" ] ||
    fail "$key $name is '$(reg_value "$key" "$name" /reg:64)', expected '$expected'"
}

check_clients64_entries() {
  expect_value "$appid_key" DllSurrogate ""
  expect_value "$appid_key" "(Default)" TarvexAuto
  expect_value "$interface_key" "(Default)" ITarvex
  expect_value "$interface_key\\ProxyStubClsid32" "(Default)" "$universal_marshaler"
  expect_value "$interface_key\\TypeLib" "(Default)" '{E01EFB81-EBEA-4A9B-9AED-95BEAF552467}'
  expect_value "$interface_key\\TypeLib" Version 1.0
  [ "$(reg_value "$uninstall_key" Clients64)" = 0x1 ] || fail "the setup does not remember the entries of 64-bit clients"
}

echo "== silent setup"
run_setup
check_clients64_entries
for file in TarvexAuto.h TarvexAuto_i.c TarvexAuto.tlb; do
  [ -s "$install_unix/include/$file" ] || fail "include\\$file is not installed"
done
[ -f "$install_unix/samples/Measure.cpp" ] || fail "the C++ sample is not installed"

echo "== /NO64 over it"
run_setup /NO64
value_exists "$appid_key" DllSurrogate /reg:64 && fail "/NO64 left DllSurrogate"
expect_value "$appid_key" "(Default)" TarvexAuto
[ "$(reg_value "$uninstall_key" Clients64)" = 0x0 ] || fail "/NO64: the setup still counts the entries as its own"

echo "== silent setup again"
run_setup
check_clients64_entries
echo "PASS"
