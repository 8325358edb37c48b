# Helpers for the scripts that check Vantorel as a user's copy of it (sourced after
# scripts/common.sh).

# A Windows path with its variables (%APPDATA%) expanded, and its Unix path.
windows_path() { run_wine cmd /c echo "$1" | tr -d '\r'; }
unix_path() { run_wine winepath -u "$(windows_path "$1")" | tr -d '\r'; }

# Starts a Vantorel.exe, waits for its window, closes it as the user would and waits for
# its exit (it writes its settings on the way out); non-zero when a step fails.
start_and_close() {
  local exe=$1 tool=$2 app
  run_wine "$exe" >/dev/null 2>&1 &
  app=$!
  if ! run_wine "$tool" wait TVantorelForm; then
    kill "$app" 2>/dev/null || true
    log "$exe showed no window"
    return 1
  fi
  run_wine "$tool" close TVantorelForm
  for _ in $(seq 1 300); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null || true
    log "$exe did not exit within 30 s of WM_CLOSE (a message box?)"
    return 1
  fi
  wait "$app"
}

# A value of the registry as `reg query` shows it, empty when there is none.
reg_value() {
  run_wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
