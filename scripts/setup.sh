#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root) and builds
# libjpeg-turbo, zlib, libspng, libdeflate and libpng for Windows x64 from Debian's source
# packages. Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  googletest nasm dpkg-dev wine wine64 xvfb xserver-xephyr xauth x11-utils imagemagick xclip
  locales fonts-ipafont-gothic fonts-wine
  printer-driver-cups-pdf cups-daemon cups-client libcups2 poppler-utils
  e2fsprogs # chattr, which locks the read-only folder of a test
)
# A script may ask for more (scripts/package.sh: nsis zip git; check_packages.sh: unzip).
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

# Fetches a source package into a folder of its own under $VANTOREL_DEPS/src and prints the
# folder of its sources. The mirror may not yet hold the newest version the package lists
# name (a fresh security update): then the other versions they name are tried, newest first.
fetch_source() {
  local package=$1 src=$VANTOREL_DEPS/src/$1 log_file=$LOGS/$1-source.log
  ensure_deb_src
  log "fetching the $package sources"
  rm -rf "$src" && mkdir -p "$src" "$LOGS"
  if ! (cd "$src" && apt-get source -q "$package") >"$log_file" 2>&1; then
    local version
    for version in $(apt-cache showsrc "$package" | awk '/^Version:/ {print $2}' | sort -ruV); do
      rm -rf "${src:?}"/* && (cd "$src" && apt-get source -q "$package=$version") >>"$log_file" 2>&1 && break
    done
  fi
  local dir
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  if [ -z "$dir" ]; then
    cat "$log_file" >&2
    log "failed: no sources of $package"
    return 1
  fi
  echo "$dir"
}

TOOLCHAIN_FILE=$VANTOREL_ROOT/scripts/cmake/mingw-w64-x86_64.cmake

# Builds a library for Windows x64 into $VANTOREL_DEPS/NAME unless its PRODUCT (a path in
# that folder) is there: fetches the Debian source PACKAGE, then runs BUILDER with the source
# folder, the install folder and the ARGUMENTS.
#   build_library NAME PACKAGE PRODUCT BUILDER [ARGUMENTS...]
build_library() {
  local name=$1 package=$2 product=$3 builder=$4
  shift 4
  local prefix=$VANTOREL_DEPS/$name
  [ -f "$prefix/$product" ] && return
  local dir
  dir=$(fetch_source "$package")
  quietly "building $name for Windows x64" "$LOGS/$name-build.log" "$builder" "$dir" "$prefix" "$@"
}

# A CMake project, configured with the extra arguments, built and installed.
build_cmake_project() {
  local dir=$1 prefix=$2
  shift 2
  local build=$dir-build
  cmake -S "$dir" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN_FILE" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    cmake --build "$build" -j"$(nproc)" &&
    cmake --install "$build"
}

compile_zlib() {
  local dir=$1 prefix=$2
  cd "$dir" &&
    CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib \
      ./configure --static --prefix="$prefix" &&
    make -j"$(nproc)" libz.a &&
    make install
}

compile_libdeflate() {
  local dir=$1 prefix=$2
  make -C "$dir" -j"$(nproc)" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libdeflatestatic.lib &&
    mkdir -p "$prefix/lib" "$prefix/include" &&
    cp "$dir/libdeflatestatic.lib" "$prefix/lib/libdeflate.a" &&
    cp "$dir/libdeflate.h" "$prefix/include/"
}

ZLIB_OF_DEPS=(-DZLIB_INCLUDE_DIR="$VANTOREL_DEPS/zlib/include" -DZLIB_LIBRARY="$VANTOREL_DEPS/zlib/lib/libz.a")

LOGS=$VANTOREL_BUILD/logs
install_packages
ensure_locale "$WINE_LOCALE"
ensure_locale "$WINE_LOCALE_CP1252"
mkdir -p "$VANTOREL_DEPS"
# JPEG files.
build_library libjpeg-turbo libjpeg-turbo lib/libjpeg.a build_cmake_project \
  -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
# Inflating PNG data (libspng) and the reference encoder of the benchmarks (libpng).
build_library zlib zlib lib/libz.a compile_zlib
# Reading PNG files. Its build wants the shared library as well; we link the static one.
build_library libspng libspng lib/libspng_static.a build_cmake_project -DBUILD_EXAMPLES=OFF "${ZLIB_OF_DEPS[@]}"
# Compressing the PNG files we write: several times faster than zlib at the same size on
# screen pictures (bench/bench_png.cpp).
build_library libdeflate libdeflate lib/libdeflate.a compile_libdeflate
# libpng with zlib at its default level: the reference the PNG benchmark measures against.
build_library libpng libpng1.6 lib/libpng16.a build_cmake_project -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_TESTS=OFF "${ZLIB_OF_DEPS[@]}"
