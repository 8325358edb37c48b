#!/usr/bin/env bash
# Runs a Wine program (a test suite, a benchmark) on a desktop of two monitors: 1280 x 1024,
# the primary, and 1024 x 768 to its right, with a band under the smaller one that no
# monitor shows. With --second-on-the-left the 1024 x 768 one is the primary and the
# 1280 x 1024 one lies left of it, at negative coordinates. Xvfb gives Wine one monitor
# whatever its options; a nested Xephyr with two screens, Xinerama on and RandR off, makes
# Wine report two.
#   on_two_monitors.sh [--second-on-the-left] PROGRAM [ARGUMENTS...]
# It uses a Wine prefix of its own per layout (made once), so the Wine server and display of
# the test run that calls it are left alone; its own are stopped when the program ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
primary=0
prefix=$VANTOREL_BUILD/wineprefix-two-monitors
if [[ ${1:-} == --second-on-the-left ]]; then
  shift
  primary=1
  prefix=$prefix-left
fi
export WINEPREFIX=$prefix
mkdir -p "$VANTOREL_BUILD/logs"

wait_for_display() {
  for _ in $(seq 1 100); do
    DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return
    sleep 0.1
  done
  log "no X display $1 (see $VANTOREL_BUILD/logs/two-monitors-x.log)"
  exit 1
}

pids=()
stop_all() {
  "$WINESERVER64" -k >/dev/null 2>&1 || true
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap stop_all EXIT

outer=$(free_display 150)
Xvfb ":$outer" -screen 0 2400x1100x24 -nolisten tcp >"$VANTOREL_BUILD/logs/two-monitors-x.log" 2>&1 &
pids+=($!)
wait_for_display ":$outer"
inner=$(free_display $((outer + 1)))
DISPLAY=":$outer" Xephyr ":$inner" -screen 1280x1024 -screen 1024x768 +xinerama -extension RANDR \
  -nolisten tcp >>"$VANTOREL_BUILD/logs/two-monitors-x.log" 2>&1 &
pids+=($!)
wait_for_display ":$inner"
export DISPLAY=":$inner"

ensure_prefix
start_wineserver
set_wine_dpi 96
# Wine makes this Xinerama screen the primary monitor and puts its corner at (0, 0).
reg_add 'HKCU\Software\Wine\X11 Driver' /v PrimaryMonitor /t REG_SZ /d "$primary"
start_desktop
run_wine "$@"
