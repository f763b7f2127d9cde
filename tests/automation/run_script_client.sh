#!/usr/bin/env bash
# run_script_client.sh BIN_DIR SCRIPT PATTERN: runs SCRIPT under Wine's cscript against the
# TarvexAuto.dll of BIN_DIR; the output must match PATTERN, as cscript also exits 0 when a
# script dies of an unhandled error.
script=$2
exec "$(dirname "$0")/run_registered.sh" "$1" "$3" cscript //nologo "Z:${script//\//\\}"
