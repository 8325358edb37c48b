#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root) and builds
# libjpeg-turbo, zlib, libspng, libdeflate and libpng for Windows x64 from Debian's source
# packages. Safe to run again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/debian.sh"

PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  googletest nasm dpkg-dev wine wine64 xvfb xserver-xephyr xauth x11-utils imagemagick xclip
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
  dir=$(fetch_source "$package" "$VANTOREL_DEPS/src")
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

install_packages "${PACKAGES[@]}"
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
