#!/usr/bin/env bash
# Small disks that fill up for the Windows tests: a 64 KB tmpfs for each of the drives
# Q: (the file tests) and R: (the end-to-end tests) of the bench's prefix.
#   small-disk.sh mount | unmount
# Mounting needs root. Without it there are no such drives, and the tests that need one
# say so and are skipped.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/prefix.sh" || exit 1
source "$here/env.sh"
disks=$(dirname "$WINEPREFIX")/small-disks

for letter in q r; do
  folder=$disks/$letter
  drive=$WINEPREFIX/dosdevices/$letter:
  case ${1:-} in
  mount)
    mkdir -p "$folder"
    if ! mountpoint -q "$folder" && ! mount -t tmpfs -o size=64k tarvex-small-disk "$folder" 2>/dev/null; then
      echo "small-disk.sh: no small disk $letter: (mounting a tmpfs needs root)" >&2
      rm -f "$drive"
      continue
    fi
    ln -sfn "$folder" "$drive"
    ;;
  unmount)
    rm -f "$drive"
    if mountpoint -q "$folder"; then umount "$folder"; fi
    rmdir "$folder" 2>/dev/null
    ;;
  *)
    echo "usage: small-disk.sh mount|unmount" >&2
    exit 2
    ;;
  esac
done
exit 0
