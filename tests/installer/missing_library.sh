#!/usr/bin/env bash
# missing_library.sh SETUP WORK_DIR
# TarvexAuto installed with the simulated library, which then goes missing from the installed
# folder (deleted by hand, or by another program's uninstaller). A VBScript and a JScript
# client creating the class must get a clear error, not a crash or a hang; once the library is
# back, the same scripts create the object again without a new registration.
set -uo pipefail
setup=$1 work=$2
source "$(dirname "$0")/fresh_prefix.sh"
fresh_prefix "$work"

install_unix=$WINEPREFIX/drive_c/Program\ Files/Ostrel/Tarvex
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each script prints one line: "created" and the version, or "refused" and the error's number
# and text; it ends with exit code 0 when it printed, so that cscript's own 0 after an
# unhandled error is told apart by the missing line.
cat >"$work/create.vbs" <<'VBS'
On Error Resume Next
Set tarvex = CreateObject("TarvexAuto.Tarvex")
If Err.Number <> 0 Then
  WScript.Echo "refused " & Hex(Err.Number) & " " & Err.Description
  WScript.Quit 0
End If
Dim count
result = tarvex.FindBusSystems(count)
If Err.Number <> 0 Then
  WScript.Echo "call failed " & Hex(Err.Number) & " " & Err.Description
  WScript.Quit 1
End If
WScript.Echo "created, FindBusSystems " & result & " with " & count & " buses"
WScript.Quit 0
VBS
cat >"$work/create.js" <<'JS'
try {
  var tarvex = new ActiveXObject("TarvexAuto.Tarvex");
  WScript.Echo("created");
} catch (e) {
  WScript.Echo("refused " + (e.number >>> 0).toString(16).toUpperCase() + " " + e.description);
}
WScript.Quit(0);
JS

# Runs the script with a time limit; its output line, or FAIL.
run_script() {
  local output code
  output=$(cd "$work" && timeout 60 wine cscript //nologo "$(winepath -w "$work/$1")" 2>"$work/$1.stderr" | tr -d '\r')
  code=${PIPESTATUS[0]}
  echo "$1: exit code $code: $output"
  [ "$code" -eq 124 ] && fail "$1 hung"
  grep -qi "unhandled exception\|page fault" "$work/$1.stderr" && fail "$1 crashed: $(head -3 "$work/$1.stderr")"
  [ "$code" -eq 0 ] || fail "$1 ended with exit code $code"
  [ -n "$output" ] || fail "$1 printed nothing: cscript died of an unhandled script error"
  last_output=$output
}

echo "== install with the simulated library"
wine "$(winepath -w "$setup")" /S; code=$?
wait_idle || fail "the setup did not end"
[ "$code" -eq 0 ] || fail "the setup answered $code"
[ -f "$install_unix/Tarvex.dll" ] || fail "no Tarvex.dll was installed"
run_script create.vbs
[[ $last_output == "created, FindBusSystems 0 with 2 buses" ]] || fail "with the library: $last_output"

echo "== Tarvex.dll gone from the installed folder"
mkdir -p "$work/aside"  # not the scripts' working folder, where the loader would look
mv "$install_unix/Tarvex.dll" "$work/aside/Tarvex.dll"
run_script create.vbs
[[ $last_output == "refused 1AD ActiveX component can't create object" ]] || fail "create.vbs without the library: $last_output"
run_script create.js
[[ $last_output == "refused 800A01AD Automation server can't create object" ]] ||
  fail "create.js without the library: $last_output"
# Nothing of the failed creations may stay behind (a COM surrogate, say): the prefix goes idle.
wait_idle 30 || fail "a process kept running after the failed creations"

echo "== Tarvex.dll back"
mv "$work/aside/Tarvex.dll" "$install_unix/Tarvex.dll"
run_script create.vbs
[[ $last_output == "created, FindBusSystems 0 with 2 buses" ]] || fail "with the library back: $last_output"
run_script create.js
[[ $last_output == "created" ]] || fail "create.js with the library back: $last_output"
echo "PASS"
