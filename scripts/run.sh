#!/usr/bin/env bash
# Installs what is missing, builds and starts Vantorel under Wine.
#   scripts/run.sh                     run on $DISPLAY, or on a virtual display
#   scripts/run.sh --screenshot FILE   save a PNG of the screen once Vantorel's window is up
#                                      (and VANTOREL_SHOT_DELAY seconds more, 2 by default),
#                                      then close Vantorel with WM_CLOSE and wait for its exit
#   VANTOREL_DPI=144 scripts/run.sh    the same at a display scale of 150 % (96 dpi = 100 %)
#   VANTOREL_LOCALE=en_US.UTF-8 scripts/run.sh
#                                      the same in another locale (here code page 1252)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

shot=""
if [ "${1:-}" = "--screenshot" ]; then
  shot=$(realpath -m "${2:?--screenshot needs a file name}")
fi
"$VANTOREL_ROOT/scripts/build.sh" >/dev/null

# The PDF printer too, so that the Viewer's print button has a printer to print on.
start_session
app_dir=$VANTOREL_BUILD/app
mkdir -p "$app_dir"
cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"

if [ -z "$shot" ]; then
  log "Vantorel runs on display $DISPLAY; settings and history go to $app_dir, prints to $VANTOREL_PDF_DIR"
  run_vantorel "$app_dir/Vantorel.exe"
  exit 0
fi

fail() {
  log "$*"
  exit 1
}
wintool() { run_wine "$VANTOREL_WIN/wintool.exe" "$@"; }

run_vantorel "$app_dir/Vantorel.exe" &
app=$!
wintool wait TVantorelForm || fail "Vantorel's window did not appear"
sleep "${VANTOREL_SHOT_DELAY:-2}"
import -window root "$shot"
log "screenshot saved to $shot"

wintool close TVantorelForm || fail "Vantorel's window is gone before WM_CLOSE"
# Vantorel writes its settings on the way out; give it time to finish.
for _ in $(seq 1 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Vantorel did not exit within 30 s of WM_CLOSE"
wait "$app" || fail "Vantorel exited with status $?"
log "Vantorel closed; settings in $app_dir/Vantorel.INI"
