#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine, starts a rectangle capture
# (Ctrl+Alt+R), drags a selection over the main window and saves a PNG of the screen with the
# band and the loupe showing.
#   tests/scripts/overlay_screenshot.sh FILE       VANTOREL_DPI=144 takes it at 150 %.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/shot_support.sh"
shot=$(realpath -m "${1:?a PNG file name is needed}")

start_app_for_shot overlay-shot
# Something under the selection: the main window hides for the capture.
run_wine notepad &
notepad=$!
wintool wait Notepad || { log "Notepad did not appear"; exit 1; }
wintool mouse 300 250
wintool hotkey R
wintool wait TVantorelCapture || { log "the selection did not appear"; exit 1; }
sleep 0.5
wintool mouse 300 250 down
wintool mouse 200 150
wintool mouse 44 33
take_shot "$shot"
wintool key $'\e' || true
close_app_after_shot TVantorelCapture
wintool close Notepad
wait "$notepad" || true
