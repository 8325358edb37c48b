#!/usr/bin/env bash
# Builds libjpeg-turbo, zlib, libspng and libdeflate natively for Linux x64 with clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, into
# $VANTOREL_BUILD/fuzz/deps, one folder each as in $VANTOREL_DEPS: the image decoders are
# fuzzed and unit-tested natively against the very versions the Windows build links.
#   fuzz_libraries.sh   installs what it needs and builds (as root)
# Sourced, it only defines FUZZ_DEPS, FUZZ_CC, FUZZ_CXX, FUZZ_LIBRARY_FLAGS, FUZZ_PACKAGES
# (what building needs, for install_packages) and build_fuzz_libraries.
# A library is built again when the version of its sources changes: that of the Windows build
# in $VANTOREL_DEPS, or, with no Windows build, the newest Debian lists.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/debian.sh"
source "$(dirname "${BASH_SOURCE[0]}")/library_builders.sh"

FUZZ_DEPS=$VANTOREL_BUILD/fuzz/deps
FUZZ_CC=clang-14
FUZZ_CXX=clang++-14
# The libraries get libFuzzer's coverage but not its main(): fuzz targets link them with
# -fsanitize=fuzzer, the unit tests with -fsanitize=address,undefined alone.
# -fPIC: libspng's build links its shared library as well, with our static zlib in it.
FUZZ_LIBRARY_FLAGS="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fsanitize=fuzzer-no-link -fPIC"
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14 cmake make nasm dpkg-dev)

# The version of PACKAGE the Windows build of library NAME was made from; none without one.
windows_version() {
  sed -n 's/^version: //p' "$VANTOREL_DEPS/$1/source.txt" 2>/dev/null
}

# Builds a library into $FUZZ_DEPS/NAME unless its PRODUCT is there, built from the sources
# the Windows build was made from, or with no Windows build from the newest listed (as
# libraries.sh would), and with the flags of now.
#   build_library NAME PACKAGE PRODUCT BUILDER [ARGUMENTS...]
build_library() {
  local name=$1 package=$2 product=$3 builder=$4
  shift 4
  local prefix=$FUZZ_DEPS/$name version listed built_from
  local built_with="built with: $FUZZ_CC $FUZZ_LIBRARY_FLAGS"
  version=$(windows_version "$name")
  listed=$(newest_source_version "$package")
  built_from=${version:+version: $version}
  built_from=${built_from:-listed: $listed}
  if [ -f "$prefix/$product" ] && grep -qxF "$built_from" "$prefix/source.txt" 2>/dev/null &&
    grep -qxF "$built_with" "$prefix/source.txt"; then
    return
  fi
  rebuild_library "$name" "$package" "$prefix" "$version" "$listed" "$builder" "$@"
  echo "$built_with" >>"$prefix/source.txt"
}

build_fuzz_libraries() {
  # Their logs beside the Windows builds' would take their names.
  local LOGS=$LOGS/fuzz
  LIBRARY_ROOT=$FUZZ_DEPS
  TARGET_NAME="Linux x64 with sanitizers"
  # Release with no flags of its own: the optimisation is ours, and assertions stay on.
  CMAKE_TARGET_ARGS=(-DCMAKE_C_COMPILER="$FUZZ_CC" -DCMAKE_C_FLAGS="$FUZZ_LIBRARY_FLAGS" -DCMAKE_C_FLAGS_RELEASE=)
  MAKE_TARGET_VARS=(CC="$FUZZ_CC" AR=llvm-ar-14 RANLIB=llvm-ranlib-14 CFLAGS="$FUZZ_LIBRARY_FLAGS")
  LIBDEFLATE_STATIC=libdeflate.a
  build_image_libraries
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  install_packages "${FUZZ_PACKAGES[@]}"
  build_fuzz_libraries
fi
