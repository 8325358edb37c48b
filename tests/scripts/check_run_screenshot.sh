#!/usr/bin/env bash
# The README's run command, end to end: `scripts/run.sh --screenshot FILE` exits 0, the
# PNG shows Vantorel's window, and Vantorel, closed normally, writes its settings file.
# A settings file already in build/app is put aside for the run and back afterwards.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ini=${VANTOREL_BUILD:-$root/build}/app/Vantorel.INI

fail() {
  printf '[vantorel] check_run_screenshot: %s\n' "$*" >&2
  exit 1
}

work=$(mktemp -d)
restore() {
  if [ -f "$work/Vantorel.INI" ]; then mv -f "$work/Vantorel.INI" "$ini"; fi
  rm -rf "$work"
}
trap restore EXIT
if [ -f "$ini" ]; then mv "$ini" "$work/"; fi

printf '[vantorel] checking scripts/run.sh --screenshot\n' >&2
unset DISPLAY
"$root/scripts/run.sh" --screenshot "$work/shot.png" || fail "run.sh exited with status $?"

[ "$(identify -format '%m' "$work/shot.png" 2>/dev/null)" = PNG ] || fail "no PNG was written"
# A black screen (no window drawn yet) has a mean near 0; the light grey window raises it.
mean=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || fail "the screenshot shows no window (mean $mean)"
[ -f "$ini" ] || fail "Vantorel did not write $ini at exit"
printf '[vantorel] scripts/run.sh --screenshot: exit 0, PNG and Vantorel.INI written\n' >&2
