# Sourced by the screenshot scripts: Vantorel started under Wine on a display of its own,
# from a folder under build/, and the screen saved as a PNG.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/common.sh"
wintool() { run_wine "$VANTOREL_WIN/wintool.exe" "$@"; }

# start_app_for_shot NAME: starts a copy in build/NAME and waits for its window; $app is its pid.
start_app_for_shot() {
  unset DISPLAY
  start_session
  local app_dir=$VANTOREL_BUILD/$1
  mkdir -p "$app_dir"
  cp "$VANTOREL_WIN/Vantorel.exe" "$app_dir/"
  run_wine "$app_dir/Vantorel.exe" &
  app=$!
  wintool wait TVantorelForm || { log "Vantorel's window did not appear"; exit 1; }
}

# take_shot FILE: waits VANTOREL_SHOT_DELAY seconds (1 by default) and saves the screen.
take_shot() {
  sleep "${VANTOREL_SHOT_DELAY:-1}"
  import -window root "$1"
  log "screenshot saved to $1"
}

# close_app_after_shot CLASS...: closes the windows of these classes in turn, then Vantorel's.
close_app_after_shot() {
  local class
  for class in "$@"; do
    wintool close "$class"
    sleep 0.5
  done
  wintool close TVantorelForm
  wait "$app"
}
