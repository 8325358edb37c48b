#!/usr/bin/env bash
# The release packages as a user meets them, under Wine in a Wine prefix of their own:
# - scripts/package.sh builds Vantorel.exe and its libraries afresh in another folder: it
#   equals build/win's, byte for byte, and a second run gives the same zip and installer
#   (the build is reproducible);
# - the packages carry the libraries' licence notices as the program shows them;
# - the zip, unpacked into a folder whose path has blanks and Japanese characters, starts and
#   keeps its settings beside itself;
# - the installer (/S /STARTUP), run while the unpacked copy runs, closes that copy as the user
#   would, puts the program, its Start menu shortcut, its uninstall entry and its Run entry in
#   place and starts the installed program, which takes copies of the unpacked copy's
#   settings and history and keeps its own per user;
# - the uninstaller (/S) takes all of that away and leaves the settings and recorded images;
# - an upgrade from an older installer while the program runs closes it as the user would
#   (its settings, history and numbering kept), puts the new program in place and starts it
#   again; an uninstall while it runs closes it and removes everything as above.
#   check_packages.sh [--again]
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

"$VANTOREL_ROOT/scripts/setup.sh" unzip openssl
# --again repeats the checks under Wine on the packages already in dist/ (to run them many
# times over), without building or comparing them.
again=${1:-}
[ "$again" = --again ] || "$VANTOREL_ROOT/scripts/package.sh" >/dev/null
built=$VANTOREL_BUILD/release/win/Vantorel.exe
check "the release build differs from $VANTOREL_WIN/Vantorel.exe: the build is not reproducible" \
  cmp "$built" "$VANTOREL_WIN/Vantorel.exe"
zip_file=$(ls "$VANTOREL_ROOT"/dist/Vantorel-*-x64.zip)
setup_file=$(ls "$VANTOREL_ROOT"/dist/Vantorel-*-setup.exe)
version=${setup_file##*/Vantorel-}
version=${version%-setup.exe}
if [ "$again" != --again ]; then
  first=$VANTOREL_BUILD/first-packages
  rm -rf "$first" && mkdir -p "$first" && cp "$zip_file" "$setup_file" "$first/"
  log "check_packages: packaging once more, its libraries built again"
  "$VANTOREL_ROOT/scripts/package.sh" >/dev/null
  for f in "$zip_file" "$setup_file"; do
    check "a second build gave another ${f##*/}: the packages are not reproducible" cmp "$first/${f##*/}" "$f"
  done
fi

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

log "check_packages: signing, with a certificate made for the check"
keys=$work/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Vantorel check" -days 2 \
  -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null || fail "openssl made no certificate"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/cert.pfx" -passout pass:check
echo check >"$keys/password"
cp "$built" "$keys/Vantorel.exe"
VANTOREL_SIGN_PKCS12=$keys/cert.pfx VANTOREL_SIGN_PASSWORD_FILE=$keys/password \
  "$VANTOREL_ROOT/scripts/sign.sh" "$keys/Vantorel.exe" || fail "sign.sh failed"
check "the signed program does not verify" \
  osslsigncode verify -CAfile "$keys/cert.pem" -in "$keys/Vantorel.exe" >/dev/null
osslsigncode remove-signature -in "$keys/Vantorel.exe" -out "$keys/unsigned.exe" >/dev/null
check "the signed program without its signature is not the build" cmp "$keys/unsigned.exe" "$built"
VANTOREL_SIGN_PKCS12=$keys/cert.pfx VANTOREL_SIGN_PASSWORD_FILE=$keys/password \
  quietly "making a signed installer" "$VANTOREL_BUILD/logs/makensis-signed.log" \
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION=0.0.1 -DPUBLISHER=Vantorel -DCOPYRIGHT=Vantorel \
  -DFILES="$VANTOREL_BUILD/release/zip" -DOUTFILE="$keys/setup.exe" -DSIGN="$VANTOREL_ROOT/scripts/sign.sh" \
  "$VANTOREL_ROOT/packaging/Vantorel.nsi"
check "the signed installer does not verify" osslsigncode verify -CAfile "$keys/cert.pem" -in "$keys/setup.exe" >/dev/null

log "check_packages: the zip, unpacked where the path has blanks and Japanese characters"
unpacked="$work/Program Files/ツール 試用"
mkdir -p "$unpacked"
check "cannot unpack $zip_file" unzip -q "$zip_file" -d "$unpacked"
[ "$(cd "$unpacked" && ls)" = "$(printf 'README.txt\nTHIRD-PARTY-NOTICES.txt\nVantorel.exe')" ] ||
  fail "the zip holds $(ls "$unpacked")"
check "the zip's notices are not those of the libraries built" \
  cmp "$unpacked/THIRD-PARTY-NOTICES.txt" "$VANTOREL_DEPS/THIRD-PARTY-NOTICES.txt"
grep -q "^- libjpeg-turbo [0-9]" "$unpacked/README.txt" || fail "README.txt does not list the libraries"
start_and_close "$unpacked/Vantorel.exe" "$tool" || fail "the unpacked program did not run"
[ -f "$unpacked/Vantorel.INI" ] || fail "the unpacked program kept no settings beside itself"

# The uninstaller runs on from a copy of itself in the temporary folder: waits (up to 40 s)
# for that copy's last step.
wait_for_uninstaller() {
  local _
  for _ in $(seq 1 400); do
    [ -z "$(reg_value "$uninstall_key" DisplayName)" ] && [ ! -e "$installed" ] && return
    sleep 0.1
  done
}

# Ends the program that another program started (it shows no process of ours to wait for).
close_program() {
  local _
  for _ in $(seq 1 100); do
    run_wine "$tool" close TVantorelForm || return 0
    sleep 0.3
  done
  fail "$1 did not exit"
}

log "check_packages: the installer, silent, while the unpacked copy runs"
run_wine "$unpacked/Vantorel.exe" >/dev/null 2>&1 &
portable_app=$!
run_wine "$tool" wait TVantorelForm || fail "the unpacked program showed no window"
run_wine "$tool" text "copied in the unpacked copy" || fail "cannot put a text on the clipboard"
run_wine "$setup_file" /S /STARTUP || fail "the installer exited with status $?"
kill -0 "$portable_app" 2>/dev/null && fail "the installer left the unpacked copy running"
wait "$portable_app" || fail "the unpacked copy did not exit cleanly when the installer closed it"
grep -q "copied in the unpacked copy" "$unpacked/Vantorel.HIS" || fail "closing the unpacked copy lost its history"
installed_win=$(windows_path '%LOCALAPPDATA%\Programs\Vantorel')
installed=$(unix_path "$installed_win")
[ "$(cd "$installed" && ls)" = "$(printf 'README.txt\nTHIRD-PARTY-NOTICES.txt\nUninstall.exe\nVantorel.exe')" ] ||
  fail "installed: $(ls "$installed" 2>&1)"
check "the installed program is not the release build" cmp "$installed/Vantorel.exe" "$built"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Vantorel.lnk"
[ -f "$shortcut" ] || fail "no Start menu shortcut $shortcut"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantorel'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$installed_win\\Uninstall.exe\"" ] ||
  fail "uninstall entry: $(reg_value "$uninstall_key" UninstallString)"
[ "$(reg_value "$uninstall_key" DisplayName)" = Vantorel ] || fail "no name in the uninstall entry"
reg_value "$uninstall_key" Publisher | grep -q Vantorel || fail "no publisher in the uninstall entry"
[ "$(reg_value "$run_key" Vantorel)" = "\"$installed_win\\Vantorel.exe\"" ] ||
  fail "Run entry: $(reg_value "$run_key" Vantorel)"
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
[ "$(reg_value "$approved_key" Vantorel)" = 020000000000000000000000 ] ||
  fail "Task Manager's switch for the Run entry: $(reg_value "$approved_key" Vantorel)"

# It closed a copy, so it started the installed one, which took copies of that copy's files.
run_wine "$tool" wait TVantorelForm || fail "the installer did not start the installed program"
close_program "the installed program"
user_dir=$(unix_path '%APPDATA%')/Vantorel
grep -q "copied in the unpacked copy" "$user_dir/Vantorel.HIS" ||
  fail "the installed program did not take over the unpacked copy's history"
grep -q "copied in the unpacked copy" "$unpacked/Vantorel.HIS" || fail "the takeover changed the unpacked copy's history"
start_and_close "$installed/Vantorel.exe" "$tool" || fail "the installed program did not run"
[ -f "$user_dir/Vantorel.INI" ] || fail "the installed program kept no settings in $user_dir"
[ ! -e "$installed/Vantorel.INI" ] || fail "the installed program wrote its settings beside itself"
# A recorded image of the user's, which the uninstaller must leave.
pictures=$(unix_path '%USERPROFILE%')/Pictures/Vantorel
mkdir -p "$pictures" && echo image >"$pictures/Image_00000.BMP"

log "check_packages: the uninstaller, silent"
run_wine "$installed/Uninstall.exe" /S || fail "the uninstaller exited with status $?"
wait_for_uninstaller
[ ! -e "$installed" ] || fail "left in the program's folder: $(ls -A "$installed")"
[ ! -e "$shortcut" ] || fail "the Start menu shortcut is left"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "the uninstall entry is left"
[ -z "$(reg_value "$run_key" Vantorel)" ] || fail "the Run entry is left"
[ -z "$(reg_value "$approved_key" Vantorel)" ] || fail "Task Manager's switch for the Run entry is left"
[ -f "$user_dir/Vantorel.INI" ] || fail "the uninstaller removed the user's settings"
[ -f "$pictures/Image_00000.BMP" ] || fail "the uninstaller removed a recorded image"
log "check_packages: an upgrade and an uninstall while the program runs"
# The previous version: the same program, told apart by bytes after its end (which Windows
# does not load), in an installer of an older version number.
old=$work/previous
mkdir -p "$old" && cp "$VANTOREL_BUILD"/release/zip/* "$old/"
printf 'the previous build' >>"$old/Vantorel.exe"
quietly "making the previous version's installer" "$VANTOREL_BUILD/logs/makensis-previous.log" \
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION=0.0.1 -DPUBLISHER=Vantorel -DCOPYRIGHT=Vantorel -DFILES="$old" \
  -DOUTFILE="$work/previous-setup.exe" \
  "$VANTOREL_ROOT/packaging/Vantorel.nsi"
run_wine "$work/previous-setup.exe" /S || fail "the previous version's installer exited with status $?"
check "the previous version is not in place" cmp "$installed/Vantorel.exe" "$old/Vantorel.exe"
# Numbering the user reached, and a text copied while it runs: both must outlive the upgrade.
printf '[BITMAPSettings]\r\nBitmapFirstNo=42\r\n' >"$user_dir/Vantorel.INI"
rm -f "$user_dir/Vantorel.HIS"
run_wine "$installed/Vantorel.exe" >/dev/null 2>&1 &
previous_app=$!
run_wine "$tool" wait TVantorelForm || fail "the previous version showed no window"
run_wine "$tool" text "copied before the upgrade" || fail "cannot put a text on the clipboard"
run_wine "$setup_file" /S || fail "the upgrade over the running program exited with status $?"
kill -0 "$previous_app" 2>/dev/null && fail "the upgrade left the previous version running"
wait "$previous_app" || fail "the previous version did not exit cleanly when the upgrade closed it"
check "the upgrade did not replace the running program" cmp "$installed/Vantorel.exe" "$built"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] ||
  fail "the uninstall entry names version $(reg_value "$uninstall_key" DisplayVersion)"
grep -q "^BitmapFirstNo=42" "$user_dir/Vantorel.INI" || fail "the upgrade lost the numbering"
grep -q "copied before the upgrade" "$user_dir/Vantorel.HIS" || fail "the upgrade lost the text history"
run_wine "$tool" wait TVantorelForm || fail "the upgrade did not start the program again"

run_wine "$installed/Uninstall.exe" /S || fail "the uninstaller exited with status $?"
wait_for_uninstaller
[ ! -e "$installed" ] || fail "uninstalling while the program runs left: $(ls -A "$installed")"
[ -z "$(reg_value "$uninstall_key" DisplayName)" ] || fail "uninstalling while the program runs left the entry"
run_wine "$tool" close TVantorelForm && fail "the uninstaller left the program running"
grep -q "copied before the upgrade" "$user_dir/Vantorel.HIS" || fail "the uninstaller lost the text history"
log "check_packages: zip, installer, upgrades and uninstaller work; the build is reproducible"
