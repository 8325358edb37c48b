# Shared paths and the Wine environment for the build, run and test scripts (sourced).
VANTOREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VANTOREL_BUILD=${VANTOREL_BUILD:-$VANTOREL_ROOT/build}
VANTOREL_DEPS=${VANTOREL_DEPS:-$VANTOREL_BUILD/deps}
VANTOREL_WIN=$VANTOREL_BUILD/win
WINE64=/usr/lib/wine/wine64
WINESERVER64=/usr/lib/wine/wineserver64

export WINEPREFIX=${WINEPREFIX:-$VANTOREL_BUILD/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Code page 932 inside Wine follows the Unix locale. Only Wine programs get it: apt, cmake
# and ctest keep the user's language, and nothing names the locale before it exists.
WINE_LOCALE=ja_JP.UTF-8
# The unit tests run once more in a Western locale (code page 1252); VANTOREL_LOCALE runs
# the program itself in another one.
WINE_LOCALE_CP1252=en_US.UTF-8
# Debian's fonts-wine puts Wine's own fonts here, where this Wine build does not look.
WINE_FONT_DIR=/usr/share/wine/fonts

log() { printf '[vantorel] %s\n' "$*" >&2; }

# Runs a long step with one line saying what it does. Its output goes to a log, which is
# shown in full when the step fails.
quietly() {
  local what=$1 log_file=$2
  shift 2
  log "$what"
  mkdir -p "$(dirname "$log_file")"
  if ! "$@" >"$log_file" 2>&1; then
    cat "$log_file" >&2
    log "failed: $what (the output above is kept in $log_file)"
    return 1
  fi
}

# A Wine program (wine64 itself, wineboot, reg, a test) in the Japanese locale.
run_wine() { LC_ALL=$WINE_LOCALE "$WINE64" "$@"; }
# Vantorel itself, in VANTOREL_LOCALE when set.
run_vantorel() { LC_ALL=${VANTOREL_LOCALE:-$WINE_LOCALE} "$WINE64" "$@"; }

# The first X display number from $1 on that no server holds. Besides the socket and lock
# files in /tmp, the abstract socket counts: it is shared by everything on the machine's
# network, also by X servers in a chroot whose /tmp is another folder, and clients try it
# first, so a number held only there would connect us to somebody else's display.
free_display() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] ||
    grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do
    n=$((n + 1))
  done
  echo "$n"
}

# Starts a private Xvfb when there is no usable display; sets DISPLAY. VANTOREL_SCREEN sets
# its size (1280x1024 by default; the loupe benchmark wants 3840x2160).
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return
  fi
  local n=76 try
  for try in 1 2 3; do
    n=$(free_display $((n + 1)))
    Xvfb ":$n" -screen 0 "${VANTOREL_SCREEN:-1280x1024}x24" -nolisten tcp >"$VANTOREL_BUILD/xvfb.log" 2>&1 &
    VANTOREL_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      # A server that took the number just before ours answers as well: only ours will do.
      kill -0 "$VANTOREL_XVFB_PID" 2>/dev/null || break
      xdpyinfo >/dev/null 2>&1 && kill -0 "$VANTOREL_XVFB_PID" 2>/dev/null && return
      sleep 0.1
    done
    kill "$VANTOREL_XVFB_PID" 2>/dev/null || true
    wait "$VANTOREL_XVFB_PID" 2>/dev/null || true
  done
  log "Xvfb did not start on $DISPLAY (see $VANTOREL_BUILD/xvfb.log)"
  exit 1
}

reg_add() { run_wine reg add "$@" /f >/dev/null; }

# Raise it when ensure_prefix sets up more: older prefixes are then made afresh.
PREFIX_VERSION=2

# Creates the private Wine prefix: frames drawn by Wine (no 2 s waits without a window
# manager), Wine's own fonts (Marlett draws the title bar buttons), and the Japanese
# interface fonts mapped to installed ones.
ensure_prefix() {
  local stamp=$WINEPREFIX/.vantorel-ready
  if [ "$(cat "$stamp" 2>/dev/null)" = "$PREFIX_VERSION" ]; then
    return
  fi
  "$WINESERVER64" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  quietly "creating the Wine prefix $WINEPREFIX (about 10 s)" "$VANTOREL_BUILD/logs/wineboot.log" \
    run_wine wineboot -i
  reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
  reg_add 'HKCU\Software\Wine\Fonts' /v Path /t REG_SZ /d "Z:${WINE_FONT_DIR//\//\\}"
  # Titles and menus use "MS Shell Dlg", which code page 932 turns into "MS UI Gothic".
  reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d 'IPAPGothic'
  reg_add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'ＭＳ Ｐゴシック' /t REG_SZ /d 'IPAPGothic'
  reg_add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'ＭＳ ゴシック' /t REG_SZ /d 'IPAGothic'
  "$WINESERVER64" -w
  echo "$PREFIX_VERSION" >"$stamp"
}

# A persistent server, so the desktop process and the clipboard survive between programs.
# A server left from another display would serve this one badly: start afresh.
start_wineserver() {
  "$WINESERVER64" -k >/dev/null 2>&1 || true
  "$WINESERVER64" -p >/dev/null 2>&1 || true
}

# Starts Wine's desktop with no inherited pipes and keeps it up with one idle program.
start_desktop() {
  run_wine "$VANTOREL_WIN/wintool.exe" idle >/dev/null 2>&1 &
  run_wine "$VANTOREL_WIN/wintool.exe" desktop >/dev/null 2>&1 || true
}

stop_wine() {
  "$WINESERVER64" -k >/dev/null 2>&1 || true
  if [ -n "${VANTOREL_XVFB_PID:-}" ]; then
    kill "$VANTOREL_XVFB_PID" 2>/dev/null || true
  fi
}

# The display scale Wine programs started from now on see, in dots per inch (96 = 100 %).
set_wine_dpi() {
  reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1"
}

# VANTOREL_DPI chooses the scale (144 = 150 %); every start sets it, so a run cut short at
# another scale leaves nothing behind.
prepare_wine() {
  ensure_display
  ensure_prefix
  start_wineserver
  set_wine_dpi "${VANTOREL_DPI:-96}"
}

# The PDF printer the printing tests and benchmarks print to: CUPS with the cups-pdf back
# end, as the default printer "PDF". Finished jobs land in $VANTOREL_PDF_DIR.
export VANTOREL_PDF_DIR=${VANTOREL_PDF_DIR:-$VANTOREL_BUILD/pdf}
CUPS_PDF_CONF=/etc/cups/cups-pdf.conf

# Sets a key of cups-pdf.conf, whether it is there, commented out or missing.
set_cups_pdf_key() {
  local key=$1 value=$2
  if grep -qE "^#?$key[[:space:]]" "$CUPS_PDF_CONF"; then
    sed -i -E "s|^#?$key[[:space:]].*|$key $value|" "$CUPS_PDF_CONF"
  else
    echo "$key $value" >>"$CUPS_PDF_CONF"
  fi
}

# The scheduler is reached through its local socket only, by our programs, the tests'
# lpstat and Wine's printing alike: never through TCP port 631, which belongs to the whole
# machine (a run in a chroot shares it with the host), so that a run neither finds and
# changes another root's scheduler nor lends it its own.
CUPS_SOCKET=/run/cups/cups.sock
export CUPS_SERVER=$CUPS_SOCKET

# In English whatever the user's language, for the grep.
cups_running() { LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; }

# Our cupsd's settings: the installed ones, listening on the local socket alone and
# announcing nothing on the network.
write_cupsd_conf() {
  sed -E '/^[[:space:]]*(Listen|Port|Browsing|BrowseLocalProtocols)[[:space:]]/d' /etc/cups/cupsd.conf
  printf 'Listen %s\nBrowsing No\n' "$CUPS_SOCKET"
}

# Starts cupsd (unless one runs already) with no inherited output, so that nobody waiting
# on our pipes waits for it, and makes "PDF" the default printer. Wine programs started
# afterwards see it.
start_cups() {
  mkdir -p "$VANTOREL_PDF_DIR" "$VANTOREL_BUILD/logs"
  # Jobs of root are written as an anonymous user.
  chmod 1777 "$VANTOREL_PDF_DIR"
  set_cups_pdf_key Out "$VANTOREL_PDF_DIR"
  set_cups_pdf_key AnonDirName "$VANTOREL_PDF_DIR"
  if ! cups_running; then
    write_cupsd_conf >"$VANTOREL_BUILD/cupsd.conf"
    setsid /usr/sbin/cupsd -f -c "$VANTOREL_BUILD/cupsd.conf" </dev/null >"$VANTOREL_BUILD/logs/cupsd.log" 2>&1 &
    VANTOREL_CUPSD_PID=$!
    for _ in $(seq 1 100); do
      cups_running && break
      sleep 0.1
    done
    cups_running || { log "cupsd did not start (see $VANTOREL_BUILD/logs/cupsd.log)"; return 1; }
  fi
  quietly "setting up the PDF printer (cups-pdf into $VANTOREL_PDF_DIR)" "$VANTOREL_BUILD/logs/lpadmin.log" \
    add_pdf_printer
}

add_pdf_printer() {
  if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=A4
  fi
  cupsenable PDF && cupsaccept PDF && lpadmin -d PDF
}

# Stops the cupsd that start_cups started, not one that was there before.
stop_cups() {
  if [ -n "${VANTOREL_CUPSD_PID:-}" ]; then
    kill "$VANTOREL_CUPSD_PID" 2>/dev/null || true
    wait "$VANTOREL_CUPSD_PID" 2>/dev/null || true
    VANTOREL_CUPSD_PID=""
  fi
}

# The printer, Wine and its desktop for a run of Wine programs; stopped again at exit.
start_session() {
  trap stop_session EXIT
  start_cups
  prepare_wine
  start_desktop
}

stop_session() {
  stop_wine
  stop_cups
}
