#!/usr/bin/env bash
# A copy of Vantorel in a folder it cannot write to (Program Files, for a normal user)
# starts and, at exit, writes its settings to %APPDATA%\Vantorel\ with the recording folder
# in the user's Pictures; nothing is written beside it.
#   check_read_only_folder.sh VANTOREL_EXE WINTOOL_EXE
# Tests run as root, for whom only `chattr +i` makes a folder unwritable under Wine; it is
# undone on every exit.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/common.sh"
source "$here/wine_checks.sh"
exe=${1:?needs Vantorel.exe} tool=${2:?needs wintool.exe}

fail() {
  log "check_read_only_folder: $*"
  exit 1
}

folder="$VANTOREL_BUILD/read-only-test/読めるが書けない folder"
# A name of its own keeps this copy's settings apart from the real program's.
name=VantorelReadOnlyTest
unlock() { chattr -i "$folder" 2>/dev/null || true; }
trap unlock EXIT
unlock
rm -rf "$(dirname "$folder")"
mkdir -p "$folder"
cp "$exe" "$folder/$name.exe"
chattr +i "$folder"
if touch "$folder/probe" 2>/dev/null; then fail "chattr +i did not lock $folder"; fi

user_dir=$(unix_path '%APPDATA%')/Vantorel
rm -f "$user_dir/$name.INI"
start_and_close "$folder/$name.exe" "$tool" || fail "the copy in a locked folder did not run"

[ -f "$user_dir/$name.INI" ] || fail "no settings in $user_dir: $(ls "$user_dir" 2>&1)"
grep -aq 'BitmapDirectory=.*\\Pictures\\Vantorel\\' "$user_dir/$name.INI" ||
  fail "the recording folder is not in Pictures: $(grep -a BitmapDirectory "$user_dir/$name.INI")"
[ "$(ls -A "$folder")" = "$name.exe" ] || fail "files appeared beside the program: $(ls -A "$folder")"
rm -f "$user_dir/$name.INI"
log "check_read_only_folder: a copy in a locked folder keeps its settings in $user_dir"
