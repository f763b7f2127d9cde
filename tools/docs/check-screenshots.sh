#!/usr/bin/env bash
# check-screenshots.sh SHOTS_DIR: every picture docs/*.md shows from images/ must have
# been taken fresh into SHOTS_DIR by this test run (docs_screenshot_tests empties it
# first), and the committed PNG must show what the fresh picture shows, so that a change
# of the windows without new pictures is caught:
# - the same size;
# - the same pixels, but for a few strays of font rendering: at most 4 and one in 100,000 may
#   differ by more than 10 %, so that one wrong digit already shows;
# - where the picture has live content (a <name>.live file beside it: values, the curve),
#   those areas are left out of the pixel comparison, and what must show there (pixels of
#   the area's colour) is in both pictures in like amounts: at least half as much in either;
#   an area without a colour (labels that come and go with the data) is only left out.
set -uo pipefail
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
shots=$1
refresh="tools/docs/refresh-screenshots.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

size_of() { /usr/bin/identify -format '%wx%h' "$1" 2>/dev/null; }

# The live areas as ImageMagick draw commands that cover them.
covers() {
  local geometry colour w h x y
  [ -f "$1" ] || return 0
  while read -r geometry colour; do
    IFS='x+' read -r w h x y <<<"$geometry"
    printf -- '-draw\nrectangle %d,%d %d,%d\n' "$x" "$y" $((x + w - 1)) $((y + h - 1))
  done <"$1"
}

# How many pixels of the area (WxH+X+Y) of the picture have the colour, give or take 25 %.
pixels_of_colour() {
  /usr/bin/convert "$1" -crop "$2" +repage -fuzz 25% -fill white +opaque "$3" -fill black -opaque "$3" \
    -colorspace gray -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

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
  if [ ! -f "$committed" ]; then
    echo "docs/images/$name.png is missing; run $refresh" >&2
    status=1
    continue
  fi
  crop=()
  [ -f "$shots/$name.crop" ] && crop=(-crop "$(sed -E 's/^([0-9x+]+).*/\1/' "$shots/$name.crop")" +repage)
  /usr/bin/convert "$fresh" "${crop[@]}" "$work/$name.png"
  expected=$(size_of "$work/$name.png")
  if [ "$(size_of "$committed")" != "$expected" ]; then
    echo "docs/images/$name.png is $(size_of "$committed"), the window now $expected; run $refresh" >&2
    status=1
    continue
  fi

  mapfile -t draw < <(covers "$shots/$name.live")
  /usr/bin/convert "$work/$name.png" -fill '#808080' "${draw[@]}" "$work/$name.fresh.png"
  /usr/bin/convert "$committed" -fill '#808080' "${draw[@]}" "$work/$name.committed.png"
  differing=$(/usr/bin/compare -metric AE -fuzz 10% "$work/$name.fresh.png" "$work/$name.committed.png" null: 2>&1)
  IFS=x read -r width height <<<"$expected"
  allowed=$((4 + width * height / 100000))
  if ! [[ $differing =~ ^[0-9]+$ ]] || [ "$differing" -gt "$allowed" ]; then
    echo "docs/images/$name.png: $differing pixels differ from the window now (at most $allowed may); run $refresh" >&2
    status=1
    continue
  fi

  live_fault=""
  if [ -f "$shots/$name.live" ]; then
    while read -r geometry colour; do
      [ -n "$colour" ] || continue
      now=$(pixels_of_colour "$work/$name.png" "$geometry" "$colour")
      then=$(pixels_of_colour "$committed" "$geometry" "$colour")
      if [ "$now" -eq 0 ] || [ "$then" -lt $((now / 2)) ] || [ "$now" -lt $((then / 2)) ]; then
        live_fault+=" the area $geometry shows $then pixels of $colour, the window now $now;"
      fi
    done <"$shots/$name.live"
  fi
  if [ -n "$live_fault" ]; then
    echo "docs/images/$name.png:$live_fault run $refresh" >&2
    status=1
  else
    echo "docs/images/$name.png: $expected, $differing pixels differ, current"
  fi
done
exit $status
