#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine in a folder of sample
# pictures, opens the print dialog from the Viewer's print button, moves one picture into
# the print list (the next one is previewed), saves a PNG of the screen, then closes both.
#   tests/scripts/print_dialog_screenshot.sh FILE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/common.sh"
shot=$(realpath -m "${1:?a PNG file name is needed}")

unset DISPLAY
start_session
# A program folder of its own: the recording folder BITMAP beside it holds the samples.
app_dir=$VANTOREL_BUILD/print-shot
pictures=$app_dir/BITMAP
mkdir -p "$app_dir" "$pictures"
cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"
convert -size 640x480 gradient:orange-navy "BMP3:$pictures/Sunset.BMP"
convert -size 300x400 plasma:fractal -seed 7 "$pictures/Plasma.JPG"
convert -size 120x90 xc:teal "BMP3:$pictures/small.bmp"
wintool() { run_wine "$VANTOREL_WIN/wintool.exe" "$@"; }

run_wine "$app_dir/Vantorel.exe" &
app=$!
wintool wait TVantorelForm || { log "Vantorel's window did not appear"; exit 1; }
wintool hotkey V
sleep 1
wintool click TVantorelForm "印刷(&P)..." || { log "no button 印刷(&P)..."; exit 1; }
wintool wait TPrintImgForm || { log "the print dialog did not appear"; exit 1; }
wintool click TPrintImgForm ">"
sleep 0.5
wintool click TPrintImgForm ">"
sleep "${VANTOREL_SHOT_DELAY:-1}"
import -window root "$shot"
log "screenshot saved to $shot"
wintool close TPrintImgForm
sleep 0.5
wintool close TVantorelForm
wait "$app"
