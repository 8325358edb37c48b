#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine, opens the about box from
# the Help menu and its licence notices, and saves a PNG of the screen with each open.
#   tests/scripts/notices_screenshot.sh PREFIX     writes PREFIX-about.png and PREFIX-notices.png
# VANTOREL_DPI=144 takes them at 150 %.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/common.sh"
prefix=$(realpath -m "${1:?a file name prefix is needed}")

unset DISPLAY
start_session
app_dir=$VANTOREL_BUILD/notices-shot
mkdir -p "$app_dir"
cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"
wintool() { run_wine "$VANTOREL_WIN/wintool.exe" "$@"; }

run_wine "$app_dir/Vantorel.exe" &
app=$!
wintool wait TVantorelForm || { log "Vantorel's window did not appear"; exit 1; }
# Another program's menu cannot be read under Wine: the Help menu by its mnemonic, then
# "ﾊﾞｰｼﾞｮﾝ情報(&A)" by its own.
wintool menu TVantorelForm H
sleep 0.7
wintool key A
wintool wait TAboutBox || { log "the about box did not appear"; exit 1; }
sleep "${VANTOREL_SHOT_DELAY:-1}"
import -window root "$prefix-about.png"
wintool click TAboutBox "ライセンス情報(&L)..." || { log "no button ライセンス情報(&L)..."; exit 1; }
wintool wait TNoticesBox || { log "the notices box did not appear"; exit 1; }
sleep "${VANTOREL_SHOT_DELAY:-1}"
import -window root "$prefix-notices.png"
log "screenshots saved to $prefix-about.png and $prefix-notices.png"
wintool close TNoticesBox
sleep 0.5
wintool close TAboutBox
sleep 0.5
wintool close TVantorelForm
wait "$app"
