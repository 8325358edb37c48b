#!/usr/bin/env bash
# Runs a Wine program (a test suite) at another display scale, then sets the scale back.
#   at_dpi.sh DPI PROGRAM [ARGUMENTS...]
# The Wine server and desktop the test run started stay up; only programs started while
# the scale is set see it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
dpi=${1:?at_dpi.sh needs a DPI}
shift
trap 'set_wine_dpi "${VANTOREL_DPI:-96}"' EXIT
set_wine_dpi "$dpi"
run_wine "$@"
