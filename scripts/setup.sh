#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root) and builds
# libjpeg-turbo for Windows x64 from Debian's source package. Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  googletest nasm dpkg-dev wine wine64 xvfb xserver-xephyr xauth x11-utils imagemagick xclip
  locales fonts-ipafont-gothic fonts-wine
  printer-driver-cups-pdf cups-daemon cups-client libcups2 poppler-utils
)
# A script may ask for more (scripts/package.sh: nsis zip).
PACKAGES+=("$@")

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  quietly "updating the package lists" "$LOGS/apt-update.log" apt-get update -q
  quietly "installing ${missing[*]} (a few minutes)" "$LOGS/apt-install.log" \
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A UTF-8 locale such as ja_JP.UTF-8, which `locale -a` lists as ja_JP.utf8.
ensure_locale() {
  local name=$1
  locale -a 2>/dev/null | grep -qix "${name%.UTF-8}.utf8" && return
  quietly "generating the locale $name for Wine" "$LOGS/localedef.log" \
    localedef -i "${name%.UTF-8}" -f UTF-8 "$name"
}

ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  log "adding deb-src lines for the configured mirrors"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      >/etc/apt/sources.list.d/vantorel-src.sources
  else
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/vantorel-src.list
  fi
  quietly "updating the package lists" "$LOGS/apt-update.log" apt-get update -q
}

build_libjpeg_turbo() {
  local prefix=$VANTOREL_DEPS/libjpeg-turbo
  [ -f "$prefix/lib/libjpeg.a" ] && return
  ensure_deb_src
  local src=$VANTOREL_DEPS/src
  rm -rf "$src" && mkdir -p "$src"
  (cd "$src" && quietly "fetching the libjpeg-turbo sources" "$LOGS/libjpeg-source.log" \
    apt-get source -q libjpeg-turbo)
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
  quietly "building libjpeg-turbo for Windows x64 (about half a minute)" "$LOGS/libjpeg-build.log" \
    compile_libjpeg_turbo "$dir" "$src/build" "$prefix"
}

compile_libjpeg_turbo() {
  local dir=$1 build=$2 prefix=$3
  cmake -S "$dir" -B "$build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$VANTOREL_ROOT/scripts/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build "$build" -j"$(nproc)" &&
    cmake --install "$build"
}

LOGS=$VANTOREL_BUILD/logs
install_packages
ensure_locale "$WINE_LOCALE"
ensure_locale "$WINE_LOCALE_CP1252"
mkdir -p "$VANTOREL_DEPS"
build_libjpeg_turbo
