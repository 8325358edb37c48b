#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine from build/app, clicks
# "参照(&B)" and saves a PNG of the screen with the folder dialog open, then closes both.
#   tests/scripts/folder_dialog_screenshot.sh FILE [FOLDER]
# The dialog opens at the program's current folder: FOLDER (a Unix path), build/app by default.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/common.sh"
shot=$(realpath -m "${1:?a PNG file name is needed}")
start=${2:-}

unset DISPLAY
prepare_wine
trap stop_wine EXIT
start_desktop
app_dir=$VANTOREL_BUILD/app
mkdir -p "$app_dir"
cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"
wintool() { run_wine "$VANTOREL_WIN/wintool.exe" "$@"; }

(cd "${start:-$app_dir}" && run_wine "$app_dir/Vantorel.exe") &
app=$!
wintool wait TVantorelForm || { log "Vantorel's window did not appear"; exit 1; }
wintool click TVantorelForm "参照(&B)" || { log "no button 参照(&B)"; exit 1; }
wintool wait TDirSelectDlg || { log "the folder dialog did not appear"; exit 1; }
sleep "${VANTOREL_SHOT_DELAY:-1}"
import -window root "$shot"
log "screenshot saved to $shot"
wintool close TDirSelectDlg
sleep 0.5
wintool close TVantorelForm
wait "$app"
