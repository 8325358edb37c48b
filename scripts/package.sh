#!/usr/bin/env bash
# Builds the release packages from this checkout's sources into dist/:
#   Vantorel-<version>-x64.zip        Vantorel.exe, README.txt and THIRD-PARTY-NOTICES.txt,
#                                     to unpack anywhere
#   Vantorel-<version>-setup.exe      an installer for one user, no administrator rights
# Vantorel.exe is built afresh from a copy of the sources in a folder of its own
# (build/release/), with its libraries built afresh from Debian's sources there too, as
# anyone else would build it: the same sources give the same files, byte for byte, so a
# released file can be checked against the published source.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$VANTOREL_ROOT/scripts/setup.sh" nsis zip git osslsigncode

release=$VANTOREL_BUILD/release
dist=$VANTOREL_ROOT/dist

# The checkout's files as they stand, without build output. Only files whose content
# changed are written, so that the next run rebuilds just what changed.
copy_sources() {
  local to=$1 fresh=$release/src.new
  rm -rf "$fresh" && mkdir -p "$fresh" "$to"
  if git -C "$VANTOREL_ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$VANTOREL_ROOT" && git ls-files -z --cached --others --exclude-standard |
      tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$fresh" -xf -
  else
    tar -C "$VANTOREL_ROOT" --exclude=./build --exclude=./dist -cf - . | tar -C "$fresh" -xf -
  fi
  local f
  while IFS= read -r -d '' f; do
    cmp -s "$fresh/$f" "$to/$f" || { mkdir -p "$(dirname "$to/$f")" && cp "$fresh/$f" "$to/$f"; }
  done < <(cd "$fresh" && find . -type f -print0)
  while IFS= read -r -d '' f; do
    [ -e "$fresh/$f" ] || rm -f "$to/$f"
  done < <(cd "$to" && find . -type f -print0)
  rm -rf "$fresh"
}

deps=$release/deps
build_program() {
  cmake -S "$release/src" -B "$release/win" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$release/src/scripts/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DJPEG_ROOT="$deps/libjpeg-turbo" -DDEPS_ROOT="$deps" -DVANTOREL_PROGRAM_ONLY=ON &&
    cmake --build "$release/win" --target Vantorel -j"$(nproc)"
}

# The libraries of the program in a folder of their own, never one that another build filled.
rm -rf "$deps"
VANTOREL_DEPS=$deps "$VANTOREL_ROOT/scripts/libraries.sh" --program
copy_sources "$release/src"
quietly "building Vantorel.exe for release in $release (a few minutes)" "$VANTOREL_BUILD/logs/release.log" \
  build_program
exe=$release/win/Vantorel.exe
# Three parts, as the about box shows it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$release/win/CMakeCache.txt" | cut -d. -f1-3)
[ -n "$version" ] || { log "no version in $release/win/CMakeCache.txt"; exit 1; }
cached() { sed -n "s/^$1:INTERNAL=//p" "$release/win/CMakeCache.txt"; }
publisher=$(cached VANTOREL_PUBLISHER)
copyright=$(cached VANTOREL_COPYRIGHT)
# Signed when a certificate is given (scripts/sign.sh): the program, then the uninstaller and
# the installer as makensis writes them.
signing=()
if [ -n "${VANTOREL_SIGN_PKCS12:-}" ]; then
  signing=(-DSIGN="$VANTOREL_ROOT/scripts/sign.sh")
  log "signing with $VANTOREL_SIGN_PKCS12"
fi

# The packages' own dates: the last commit's, so that they too come out the same.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$VANTOREL_ROOT" log -1 --format=%ct 2>/dev/null || echo 0)}

mkdir -p "$dist"
zip_file=$dist/Vantorel-$version-x64.zip
staging=$release/zip
rm -rf "$staging" "$zip_file" && mkdir -p "$staging"
cp "$exe" "$staging/Vantorel.exe"
if [ ${#signing[@]} -gt 0 ]; then "$VANTOREL_ROOT/scripts/sign.sh" "$staging/Vantorel.exe"; fi
cp "$deps/THIRD-PARTY-NOTICES.txt" "$staging/"
# The README with the libraries and their versions as built, in its own line ends.
awk 'FNR == NR { if (/^\[/) name = substr($0, 2, length($0) - 2); else if (/^version: /) list = list "- " name " " $2 "\r\n"; next }
  /^@LIBRARIES@\r$/ { printf "%s", list; next } { print }' \
  "$deps/build-info.txt" "$VANTOREL_ROOT/packaging/README.txt" >"$staging/README.txt"
TZ=UTC touch -d "@$SOURCE_DATE_EPOCH" "$staging"/*
(cd "$staging" && TZ=UTC zip -q -X -D "$zip_file" Vantorel.exe README.txt THIRD-PARTY-NOTICES.txt)
log "made $zip_file"

setup_file=$dist/Vantorel-$version-setup.exe
quietly "making the installer $setup_file" "$VANTOREL_BUILD/logs/makensis.log" \
  makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPUBLISHER="$publisher" -DCOPYRIGHT="$copyright" \
  -DFILES="$staging" -DOUTFILE="$setup_file" "${signing[@]}" \
  "$VANTOREL_ROOT/packaging/Vantorel.nsi"
log "made $setup_file"
(cd "$dist" && sha256sum "Vantorel-$version-x64.zip" "Vantorel-$version-setup.exe")
log "Vantorel.exe: $(sha256sum "$exe" | cut -d' ' -f1)"
