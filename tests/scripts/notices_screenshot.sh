#!/usr/bin/env bash
# On demand, not part of the test run: starts Vantorel under Wine, opens the about box from
# the Help menu and its licence notices, and saves a PNG of the screen with each open.
#   tests/scripts/notices_screenshot.sh PREFIX     writes PREFIX-about.png and PREFIX-notices.png
# VANTOREL_DPI=144 takes them at 150 %.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/shot_support.sh"
prefix=$(realpath -m "${1:?a file name prefix is needed}")

start_app_for_shot notices-shot
# Another program's menu cannot be read under Wine: the Help menu by its mnemonic, then
# "ﾊﾞｰｼﾞｮﾝ情報(&A)" by its own.
wintool menu TVantorelForm H
sleep 0.7
wintool key A
wintool wait TAboutBox || { log "the about box did not appear"; exit 1; }
take_shot "$prefix-about.png"
wintool click TAboutBox "ライセンス情報(&L)..." || { log "no button ライセンス情報(&L)..."; exit 1; }
wintool wait TNoticesBox || { log "the notices box did not appear"; exit 1; }
take_shot "$prefix-notices.png"
close_app_after_shot TNoticesBox TAboutBox
