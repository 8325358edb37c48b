#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine, opens "ホットキーの設定"
# from the File menu and saves a PNG of the screen with it open.
#   tests/scripts/hotkeys_screenshot.sh FILE       VANTOREL_DPI=144 takes it at 150 %.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/shot_support.sh"
shot=$(realpath -m "${1:?a PNG file name is needed}")

start_app_for_shot hotkeys-shot
# Another program's menu cannot be read under Wine: the File menu by its mnemonic, then the
# item by its own.
wintool menu TVantorelForm F
sleep 0.7
wintool key K
wintool wait THotKeyDialog || { log "the hotkey dialog did not appear"; exit 1; }
take_shot "$shot"
close_app_after_shot THotKeyDialog
