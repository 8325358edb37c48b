#!/usr/bin/env bash
# The release packages as a user meets them, under Wine in a Wine prefix of their own:
# - scripts/package.sh builds Vantorel.exe afresh in another folder: it equals build/win's,
#   byte for byte (the build is reproducible);
# - the zip, unpacked into a folder whose path has blanks and Japanese characters, starts and
#   keeps its settings beside itself;
# - the installer (/S /STARTUP) puts the program, its Start menu shortcut, its uninstall entry
#   and its Run entry in place, and the installed program starts and keeps its settings per user;
# - the uninstaller (/S) takes all of that away and leaves the settings and recorded images.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/common.sh"
source "$here/wine_checks.sh"

fail() {
  log "check_packages: $*"
  exit 1
}
check() {
  local what=$1
  shift
  "$@" || fail "$what"
}

"$VANTOREL_ROOT/scripts/setup.sh" unzip
"$VANTOREL_ROOT/scripts/package.sh" >/dev/null
built=$VANTOREL_WIN/Vantorel.exe
check "the release build differs from $built: the build is not reproducible" \
  cmp "$VANTOREL_BUILD/release/win/Vantorel.exe" "$built"
zip_file=$(ls "$VANTOREL_ROOT"/dist/Vantorel-*-x64.zip)
setup_file=$(ls "$VANTOREL_ROOT"/dist/Vantorel-*-setup.exe)

work=$VANTOREL_BUILD/package-test
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX=$work/prefix
# No desktop entries in the Unix user's menus for the shortcut the installer makes.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
ensure_display
trap '"$WINESERVER64" -k >/dev/null 2>&1 || true; stop_wine' EXIT
quietly "creating a Wine prefix for the packages (about 10 s)" "$VANTOREL_BUILD/logs/package-prefix.log" \
  run_wine wineboot -i
reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
tool=$VANTOREL_WIN/wintool.exe

log "check_packages: the zip, unpacked where the path has blanks and Japanese characters"
unpacked="$work/Program Files/ツール 試用"
mkdir -p "$unpacked"
check "cannot unpack $zip_file" unzip -q "$zip_file" -d "$unpacked"
[ "$(cd "$unpacked" && ls)" = "$(printf 'README.txt\nVantorel.exe')" ] || fail "the zip holds $(ls "$unpacked")"
start_and_close "$unpacked/Vantorel.exe" "$tool" || fail "the unpacked program did not run"
[ -f "$unpacked/Vantorel.INI" ] || fail "the unpacked program kept no settings beside itself"

log "check_packages: the installer, silent"
run_wine "$setup_file" /S /STARTUP || fail "the installer exited with status $?"
installed_win=$(windows_path '%LOCALAPPDATA%\Programs\Vantorel')
installed=$(unix_path "$installed_win")
[ "$(cd "$installed" && ls)" = "$(printf 'README.txt\nUninstall.exe\nVantorel.exe')" ] ||
  fail "installed: $(ls "$installed" 2>&1)"
check "the installed program is not the release build" cmp "$installed/Vantorel.exe" "$built"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Vantorel.lnk"
[ -f "$shortcut" ] || fail "no Start menu shortcut $shortcut"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$installed_win\\Uninstall.exe\"" ] ||
  fail "uninstall entry: $(reg_value "$uninstall_key" UninstallString)"
[ "$(reg_value "$uninstall_key" DisplayName)" = Vantorel ] || fail "no name in the uninstall entry"
[ "$(reg_value "$run_key" Vantorel)" = "\"$installed_win\\Vantorel.exe\"" ] ||
  fail "Run entry: $(reg_value "$run_key" Vantorel)"

start_and_close "$installed/Vantorel.exe" "$tool" || fail "the installed program did not run"
user_dir=$(unix_path '%APPDATA%')/Vantorel
[ -f "$user_dir/Vantorel.INI" ] || fail "the installed program kept no settings in $user_dir"
[ ! -e "$installed/Vantorel.INI" ] || fail "the installed program wrote its settings beside itself"
# A recorded image of the user's, which the uninstaller must leave.
pictures=$(unix_path '%USERPROFILE%')/Pictures/Vantorel
mkdir -p "$pictures" && echo image >"$pictures/Image_00000.BMP"

log "check_packages: the uninstaller, silent"
run_wine "$installed/Uninstall.exe" /S || fail "the uninstaller exited with status $?"
# It runs on from a copy of itself in the temporary folder: wait for that copy's last step.
for _ in $(seq 1 300); do
  [ -z "$(reg_value "$uninstall_key" DisplayName)" ] && [ ! -e "$installed" ] && break
  sleep 0.1
done
[ ! -e "$installed" ] || fail "left in the program's folder: $(ls -A "$installed")"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is left"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstall entry is left"
[ -z "$(reg_value "$run_key" Vantorel)" ] || fail "the Run entry is left"
[ -f "$user_dir/Vantorel.INI" ] || fail "the uninstaller removed the user's settings"
[ -f "$pictures/Image_00000.BMP" ] || fail "the uninstaller removed a recorded image"
log "check_packages: zip, installer and uninstaller work; the build is reproducible"
