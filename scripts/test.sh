#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine on a private display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$VANTOREL_ROOT/scripts/build.sh"

# Tests always get their own display, so they neither disturb nor depend on a desktop.
unset DISPLAY
prepare_wine
trap stop_wine EXIT
start_desktop

log "running the tests under Wine (component_tests alone takes about a minute)"
cd "$VANTOREL_WIN"
ctest --output-on-failure --timeout 900 "$@"
