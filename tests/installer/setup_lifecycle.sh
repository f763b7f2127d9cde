#!/usr/bin/env bash
# setup_lifecycle.sh SETUP BIN_DIR SAMPLES_DIR DOCS_DIR WORK_DIR INCLUDE_DIR
# The setup program in a fresh Wine prefix of its own under WORK_DIR, silent throughout:
#  1. install; the files, the uninstall entry, the start-menu entry and the registration are
#     there, tarvexdiag shows its window from the installed folder and Measure.vbs runs there;
#  2. install again over it; 3. /NOSIM over it: the simulated library goes, registration fails
#     with exit code 3; 4. uninstall: no file and no registry entry is left;
#  5. with someone else's Tarvex.dll in the folder: install keeps it, /NOSIM registers against
#     it, and uninstalling leaves it byte for byte; 6. the setup with its pages asks before it
#     replaces that library and keeps it when told no.
# BIN_DIR holds the built binaries and the test programs version_check, window_probe and setup_driver;
# INCLUDE_DIR the header, identifiers and type library that the setup ships for C++ authors.
# The prefix is a 32-bit Windows: the component "64-bit clients" writes nothing there (tests/win64
# runs the setup in a 64-bit one).
set -uo pipefail
setup=$1 bin=$2 samples=$3 docs=$4 work=$5 include=$6
source "$(dirname "$0")/fresh_prefix.sh"
fresh_prefix "$work"
source "$(dirname "$0")/registry.sh"

install_dir='C:\Program Files\Ostrel\Tarvex'
install_unix=$WINEPREFIX/drive_c/Program\ Files/Ostrel/Tarvex
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvex'
clsid='{28F6F632-5B6E-4FAF-9F6E-3BFF42F91FD8}'
# Every key that registering TarvexAuto writes, and that uninstalling must remove.
server_keys=("HKCR\\CLSID\\$clsid" 'HKCR\AppID\{CEE520BE-7C21-43B7-9541-C55C5FCC32A8}' 'HKCR\AppID\TarvexAuto.DLL'
  'HKCR\TarvexAuto.Tarvex' 'HKCR\TarvexAuto.Tarvex.1' 'HKCR\TypeLib\{E01EFB81-EBEA-4A9B-9AED-95BEAF552467}'
  'HKCR\Interface\{DECCC673-E4D0-4D49-843A-B9CEB0507DD9}')
start_menu_entry=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tarvex/tarvexdiag.lnk

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

# Runs the setup silently with the given options; prints the time it took; passes its exit code on.
run_setup() {
  local started ended code
  started=$(date +%s.%N)
  wine "$(winepath -w "$setup")" /S "$@"
  code=$?
  ended=$(date +%s.%N)
  wait_idle || fail "the prefix did not go idle"
  awk -v options="$*" -v code=$code -v started="$started" -v ended="$ended" \
    'BEGIN { printf "silent setup %s: exit code %d, %.1f s\n", options, code, ended - started }'
  return $code
}

# The uninstaller hands over to a copy of itself and returns at once: wait for the prefix to idle.
run_uninstall() {
  [ -f "$install_unix/uninstall.exe" ] || fail "no uninstall.exe"
  wine "$install_dir\\uninstall.exe" /S || fail "the uninstaller answered $?"
  wait_idle || fail "the prefix did not go idle"
}

# The files a full install holds, relative to the install folder.
expected_files() {
  {
    printf '%s\n' tarvexdiag.exe TarvexAuto.dll uninstall.exe include/TarvexAuto.h include/TarvexAuto_i.c include/TarvexAuto.tlb
    [ "$1" = with-library ] && echo Tarvex.dll
    (cd "$bin" && find Icons -type f)
    (cd "$samples/.." && find "$(basename "$samples")" -type f)
    (cd "$docs" && find . -type f | sed 's|^\./|docs/|')
  } | sort
}

check_files() {
  local installed missing
  installed=$(cd "$install_unix" && find . -type f | sed 's|^\./||' | sort)
  diff <(expected_files "$1") <(echo "$installed") >&2 || fail "installed files differ from the expected ones (< expected, > installed)"
  for file in tarvexdiag.exe TarvexAuto.dll $([ "$1" = with-library ] && echo Tarvex.dll); do
    cmp -s "$bin/$file" "$install_unix/$file" || fail "$file differs from the built one"
  done
  while read -r file; do
    case $file in
      Icons/*) cmp -s "$bin/$file" "$install_unix/$file" ;;
      docs/*) cmp -s "$docs/${file#docs/}" "$install_unix/$file" ;;
      samples/*) cmp -s "$samples/${file#samples/}" "$install_unix/$file" ;;
      include/*) cmp -s "$include/${file#include/}" "$install_unix/$file" ;;
      *) true ;;
    esac || fail "$file differs from its source"
  done <<<"$installed"
}

check_uninstall_entry() {
  local name expected
  while IFS='|' read -r name expected; do
    [ "$(reg_value "$uninstall_key" "$name")" = "$expected" ] ||
      fail "$name is '$(reg_value "$uninstall_key" "$name")', expected '$expected'"
  done <<EOF
DisplayName|Tarvex
DisplayVersion|1.0.0.1
Publisher|Ostrel
DisplayIcon|$install_dir\\tarvexdiag.exe,0
InstallLocation|$install_dir
UninstallString|"$install_dir\\uninstall.exe"
QuietUninstallString|"$install_dir\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
  local size=$(reg_value "$uninstall_key" EstimatedSize)
  [ -n "$size" ] && [ $((size)) -gt 0 ] || fail "EstimatedSize is '$size'"
}

check_registered() {
  [ "$(reg_value "HKCR\\CLSID\\$clsid\\InprocServer32" "(Default)")" = "$install_dir\\TarvexAuto.dll" ] ||
    fail "TarvexAuto.Tarvex is not registered from the install folder"
}

check_measure_sample() {
  local output
  output=$(cd "$work" && wine cscript //nologo "$install_dir\\samples\\Measure.vbs" | tr -d '\r') ||
    fail "Measure.vbs exit code $?"
  printf '%s\n' "$output" | tail -n 2
  grep -Eq 'Module 3 channel 9: 1[0-9][0-9] values, last' <<<"$output" || fail "Measure.vbs did not measure"
}

check_nothing_left() {
  local key
  for key in "${server_keys[@]}" "$uninstall_key"; do
    key_exists "$key" && fail "$key is still there"
  done
  [ -e "$start_menu_entry" ] && fail "the start-menu entry is still there"
  [ -e "$(dirname "$start_menu_entry")" ] && fail "the start-menu folder is still there"
  true
}

stat -c 'setup program: %n, %s bytes' "$setup"

step "1. silent install into a fresh prefix"
run_setup || fail "the setup answered $?"
check_files with-library
check_uninstall_entry
check_registered
[ "$(reg_value "$uninstall_key" SimulatedLibrary)" = 0x1 ] || fail "the setup does not remember its Tarvex.dll"
value_exists 'HKCR\AppID\{CEE520BE-7C21-43B7-9541-C55C5FCC32A8}' DllSurrogate &&
  fail "a 32-bit Windows got the entries of 64-bit clients"
[ -f "$start_menu_entry" ] || fail "no start-menu entry for tarvexdiag"
wine "$bin/version_check.exe" "$install_dir\\uninstall.exe" CompanyName=Ostrel ProductName=Tarvex \
  FileVersion=1.0.0.1 ProductVersion=1.0.0.1 || fail "the uninstaller's version information"
wine "$bin/window_probe.exe" "$install_dir\\tarvexdiag.exe" "Ostrel DIVODUrudadu System-Check" ||
  fail "tarvexdiag did not show its window from the install folder"
check_measure_sample

step "2. silent install over it"
run_setup || fail "the second setup answered $?"
check_files with-library
check_registered
check_measure_sample

step "3. /NOSIM over it, no other Tarvex.dll anywhere"
run_setup /NOSIM
code=$?
[ $code -eq 3 ] || fail "a setup that cannot register TarvexAuto answered $code, expected 3"
[ -e "$install_unix/Tarvex.dll" ] && fail "the simulated library of the earlier setup is still there"
check_files without-library
[ "$(reg_value "$uninstall_key" SimulatedLibrary)" = 0x0 ] || fail "the setup still counts Tarvex.dll as its own"

step "4. silent uninstall (TarvexAuto unregistered without a Tarvex.dll in the folder)"
run_uninstall
[ -e "$install_unix" ] && { find "$install_unix" >&2; fail "the install folder is still there"; }
check_nothing_left

step "5. someone else's Tarvex.dll in the install folder"
mkdir -p "$install_unix"
# A stand-in for the maker's library: the simulated one with bytes of its own appended.
{ cat "$bin/Tarvex.dll"; echo "maker's build"; } >"$install_unix/Tarvex.dll"
cp "$install_unix/Tarvex.dll" "$work/maker-Tarvex.dll"
run_setup || fail "the setup answered $?"
cmp -s "$work/maker-Tarvex.dll" "$install_unix/Tarvex.dll" || fail "the silent setup replaced the existing Tarvex.dll"
[ "$(reg_value "$uninstall_key" SimulatedLibrary)" = 0x0 ] || fail "the setup counts the existing Tarvex.dll as its own"
run_setup /NOSIM || fail "/NOSIM beside an existing Tarvex.dll answered $?"
cmp -s "$work/maker-Tarvex.dll" "$install_unix/Tarvex.dll" || fail "/NOSIM changed the existing Tarvex.dll"
check_registered
check_measure_sample
run_uninstall
cmp -s "$work/maker-Tarvex.dll" "$install_unix/Tarvex.dll" || fail "the uninstaller removed or changed the existing Tarvex.dll"
[ "$(cd "$install_unix" && find . -mindepth 1)" = ./Tarvex.dll ] ||
  { find "$install_unix" >&2; fail "files of the setup are left beside the existing Tarvex.dll"; }
check_nothing_left

step "6. the setup with its pages, beside someone else's Tarvex.dll"
wine "$bin/setup_driver.exe" "$(winepath -w "$setup")" no || fail "the setup with its pages, answering no"
cmp -s "$work/maker-Tarvex.dll" "$install_unix/Tarvex.dll" || fail "answering no replaced the existing Tarvex.dll"
wine "$bin/setup_driver.exe" "$(winepath -w "$setup")" yes || fail "the setup with its pages, answering yes"
cmp -s "$bin/Tarvex.dll" "$install_unix/Tarvex.dll" || fail "answering yes did not install the simulated library"
wine "$bin/setup_driver.exe" "$(winepath -w "$setup")" none || fail "the setup asked again about its own Tarvex.dll"
check_files with-library
check_measure_sample
run_uninstall
[ -e "$install_unix" ] && { find "$install_unix" >&2; fail "the install folder is still there"; }
check_nothing_left

echo "PASS"
