# Sourced by the tests of 64-bit clients with WORK_DIR: the 64-bit Wine prefix WORK_DIR/prefix,
# into which install.sh installed the setup; every Wine process of it ends with the test.
work=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export TARVEX_WINEARCH=win64 TARVEX_WINEPREFIX=$work/prefix
source "$here/../../tools/wine/env.sh"
source "$here/../installer/registry.sh"
# Wine's surrogate outlives the last Release and the client: only the prefix's end stops it.
trap 'wineserver -k 2>/dev/null' EXIT

# The prefix's server, services and desktop, writing into a log of the test, not its output.
start_wine_server() {
  "$here/../../tools/wine/server.sh" start "$work/wine-$(basename "$0" .sh).log" ||
    fail "the Wine server could not be started"
}
# Until the prefix's programs have ended (the server stays).
wait_idle() { "$here/../../tools/wine/server.sh" wait-idle || fail "the prefix did not go idle"; }

install_dir='C:\Program Files (x86)\Ostrel\Tarvex'
install_unix="$WINEPREFIX/drive_c/Program Files (x86)/Ostrel/Tarvex"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvex'
appid_key='HKLM\Software\Classes\AppID\{CEE520BE-7C21-43B7-9541-C55C5FCC32A8}'
interface_key='HKLM\Software\Classes\Interface\{DECCC673-E4D0-4D49-843A-B9CEB0507DD9}'
clsid_key='HKLM\Software\Classes\CLSID\{28F6F632-5B6E-4FAF-9F6E-3BFF42F91FD8}'
typelib_key='HKLM\Software\Classes\TypeLib\{E01EFB81-EBEA-4A9B-9AED-95BEAF552467}'
universal_marshaler='{00020424-0000-0000-C000-000000000046}'

fail() { echo "FAIL: $*" >&2; exit 1; }
