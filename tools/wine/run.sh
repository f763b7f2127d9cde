#!/usr/bin/env bash
# Runs a Windows program under the bench's Wine prefix and passes its exit code on.
# CTest uses it as the emulator of every Windows test binary.
set -uo pipefail
here=$(dirname "$0")
"$here/prefix.sh" || { echo "run.sh: the Wine prefix could not be created" >&2; exit 125; }
source "$here/env.sh"
exec wine "$@"
