#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root) and builds
# libjpeg-turbo, zlib, libspng, libdeflate and libpng for Windows x64 from Debian's source
# packages (scripts/libraries.sh). Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/debian.sh"

PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  googletest nasm dpkg-dev bzip2 wine wine64 xvfb xserver-xephyr xauth x11-utils imagemagick xclip
  locales fonts-ipafont-gothic fonts-wine
  printer-driver-cups-pdf cups-daemon cups-client libcups2 poppler-utils
  e2fsprogs # chattr, which locks the read-only folder of a test
)
# A script may ask for more (scripts/package.sh: nsis zip git; check_packages.sh: unzip).
PACKAGES+=("$@")

# A UTF-8 locale such as ja_JP.UTF-8, which `locale -a` lists as ja_JP.utf8.
ensure_locale() {
  local name=$1
  locale -a 2>/dev/null | grep -qix "${name%.UTF-8}.utf8" && return
  quietly "generating the locale $name for Wine" "$LOGS/localedef.log" \
    localedef -i "${name%.UTF-8}" -f UTF-8 "$name"
}

install_packages "${PACKAGES[@]}"
ensure_locale "$WINE_LOCALE"
ensure_locale "$WINE_LOCALE_CP1252"
"$VANTOREL_ROOT/scripts/libraries.sh"
