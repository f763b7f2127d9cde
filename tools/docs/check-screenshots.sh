#!/usr/bin/env bash
# check-screenshots.sh SHOTS_DIR: every picture docs/*.md shows from images/ must have
# been taken fresh into SHOTS_DIR by this test run (docs_screenshot_tests empties it
# first), and the committed PNG must have the size of the fresh picture, so that a
# change of the windows' layout without new pictures is caught.
set -uo pipefail
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
shots=$1
refresh="tools/docs/refresh-screenshots.sh"

size_of() { /usr/bin/identify -format '%wx%h' "$1" 2>/dev/null; }

status=0
names=$(grep -ohE '\(images/[A-Za-z0-9_-]+\.png\)' "$docs"/*.md | sed -E 's/^\(images\/(.*)\.png\)$/\1/' | sort -u)
[ -n "$names" ] || { echo "the documentation shows no picture from images/" >&2; exit 1; }
for name in $names; do
  fresh="$shots/$name.bmp"
  committed="$docs/images/$name.png"
  if [ ! -f "$fresh" ]; then
    echo "docs/images/$name.png: no screenshot $name was taken in this run; take it in tests/docs/GuideScreenshotsTest.cpp, then run $refresh" >&2
    status=1
    continue
  fi
  if [ -f "$shots/$name.crop" ]; then
    expected=$(sed -E 's/^([0-9]+x[0-9]+).*/\1/' "$shots/$name.crop")
  else
    expected=$(size_of "$fresh")
  fi
  if [ ! -f "$committed" ]; then
    echo "docs/images/$name.png is missing; run $refresh" >&2
    status=1
  elif [ "$(size_of "$committed")" != "$expected" ]; then
    echo "docs/images/$name.png is $(size_of "$committed"), the window now $expected; run $refresh" >&2
    status=1
  else
    echo "docs/images/$name.png: $expected, current"
  fi
done
exit $status
