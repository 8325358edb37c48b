#!/usr/bin/env bash
# Installs what is missing, builds and starts Vantorel under Wine.
#   scripts/run.sh                     run on $DISPLAY, or on a virtual display
#   scripts/run.sh --screenshot FILE   save a PNG of the screen a few seconds after
#                                      start-up, then close Vantorel with WM_CLOSE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

shot=""
if [ "${1:-}" = "--screenshot" ]; then
  shot=$(realpath -m "${2:?--screenshot needs a file name}")
fi
"$VANTOREL_ROOT/scripts/build.sh" >/dev/null

prepare_wine
trap stop_wine EXIT
start_desktop
app_dir=$VANTOREL_BUILD/app
mkdir -p "$app_dir"
cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"

if [ -z "$shot" ]; then
  log "Vantorel runs on display $DISPLAY; settings and history go to $app_dir"
  run_wine "$app_dir/Vantorel.exe"
  exit 0
fi

run_wine "$app_dir/Vantorel.exe" &
app=$!
sleep "${VANTOREL_SHOT_DELAY:-6}"
import -window root "$shot"
log "screenshot saved to $shot"
run_wine "$VANTOREL_WIN/wintool.exe" close Vantorel
wait "$app"
