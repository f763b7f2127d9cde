#!/usr/bin/env bash
# Installs what is missing, then configures (once) and builds the given presets.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
for preset in "$@"; do
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
