#!/usr/bin/env bash
# Installs what is missing, builds, runs every test under Wine on a private display, then
# checks that scripts/run.sh --screenshot works and that the release packages install and
# uninstall. Arguments go to ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$VANTOREL_ROOT/scripts/build.sh"

# Tests always get their own display, so they neither disturb nor depend on a desktop.
unset DISPLAY
# The printing tests print to the PDF printer, which must be up before the Wine programs start.
start_session

log "running the tests under Wine (component_tests alone takes about a minute)"
(cd "$VANTOREL_WIN" && ctest --output-on-failure --timeout 900 "$@")

# run.sh starts a Wine server of its own, which ends any other: only after ctest.
stop_wine
trap stop_cups EXIT
"$VANTOREL_ROOT/tests/scripts/check_run_screenshot.sh"
"$VANTOREL_ROOT/tests/scripts/check_packages.sh"
