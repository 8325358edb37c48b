#!/usr/bin/env bash
# Builds the libraries for Windows x64 from Debian's source packages into $VANTOREL_DEPS, one
# folder each, and writes beside them what was built (build-info.txt) and the notices that
# their licences ask to go with every copy of the program (THIRD-PARTY-NOTICES.txt; the
# build puts it into Vantorel.exe, the packages ship it).
#   libraries.sh            what the program, the tests and the benchmarks link
#   libraries.sh --program  only what Vantorel.exe links (the release build)
# A library is built again when the newest version of its sources that Debian lists is not
# the one it was built from. Run by setup.sh, which installs what this needs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/debian.sh"
source "$(dirname "${BASH_SOURCE[0]}")/library_builders.sh"

LIBRARY_ROOT=$VANTOREL_DEPS
TARGET_NAME="Windows x64"
CMAKE_TARGET_ARGS=(-DCMAKE_TOOLCHAIN_FILE="$VANTOREL_ROOT/scripts/cmake/mingw-w64-x86_64.cmake")
MAKE_TARGET_VARS=(CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar RANLIB=x86_64-w64-mingw32-ranlib)
LIBDEFLATE_STATIC=libdeflatestatic.lib

# Builds a library into $VANTOREL_DEPS/NAME unless its PRODUCT (a path in that folder) is
# there, built from the newest sources listed: fetches the Debian source PACKAGE, then runs
# BUILDER with the source folder, the install folder and the ARGUMENTS.
#   build_library NAME PACKAGE PRODUCT BUILDER [ARGUMENTS...]
build_library() {
  local name=$1 package=$2 product=$3 builder=$4
  shift 4
  local prefix=$VANTOREL_DEPS/$name listed
  listed=$(newest_source_version "$package")
  # With no list to compare with (no network, say), what was built stays.
  if [ -f "$prefix/$product" ] && [ -f "$prefix/source.txt" ] &&
    { [ -z "$listed" ] || grep -qxF "listed: $listed" "$prefix/source.txt"; }; then
    return
  fi
  rebuild_library "$name" "$package" "$prefix" "" "$listed" "$builder" "$@"
}

# The MinGW-w64 runtime and its threads library, linked into the program from the toolchain's
# own package: their licence files from the very version of the sources that package was
# made from.
record_runtime() {
  local prefix=$VANTOREL_DEPS/mingw-w64-runtime version
  version=$(dpkg-query -W -f='${source:Version}' mingw-w64-x86-64-dev)
  [ -f "$prefix/source.txt" ] && grep -qxF "version: $version" "$prefix/source.txt" && return
  local src=$VANTOREL_DEPS/src/mingw-w64
  ensure_deb_src
  log "fetching the mingw-w64 $version sources for the runtime's licences"
  rm -rf "$src" "$prefix" && mkdir -p "$src" "$prefix/licences"
  (cd "$src" && apt-get source -q --download-only "mingw-w64=$version") >"$LOGS/mingw-w64-source.log" 2>&1 || {
    cat "$LOGS/mingw-w64-source.log" >&2
    log "failed: no sources of mingw-w64 $version"
    return 1
  }
  local tarball
  tarball=$(ls "$src"/mingw-w64_*.orig.tar.* | grep -v '\.asc$')
  tar -C "$src" -xf "$tarball" --wildcards \
    '*/COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt' '*/mingw-w64-libraries/winpthreads/COPYING'
  cp "$src"/*/COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt "$prefix/licences/"
  cp "$src"/*/mingw-w64-libraries/winpthreads/COPYING "$prefix/licences/winpthreads-COPYING"
  {
    echo "package: mingw-w64"
    echo "version: $version"
    (cd "$src" && sha256sum -- *.dsc *.tar.*) | sed 's/^/sha256: /'
  } >"$prefix/source.txt"
}

# Writes the file only when its text changed, so that the program is not linked again for
# nothing.
#   write_if_changed FILE < TEXT
write_if_changed() {
  local file=$1
  cat >"$file.new"
  if cmp -s "$file.new" "$file"; then rm "$file.new"; else mv "$file.new" "$file"; fi
}

# The folders of the libraries in the program, in the order the notices give them.
PROGRAM_LIBRARIES=(libjpeg-turbo libspng libdeflate zlib mingw-w64-runtime)

build_info() {
  local name
  for name in "$@"; do
    echo "[$name]"
    cat "$VANTOREL_DEPS/$name/source.txt"
    echo
  done
  echo "[toolchain]"
  dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
}

# The notices: each library's licence files, then what was built. UTF-8 with a byte-order
# mark and CR LF line ends, as Windows' Notepad reads best.
notices() {
  local name file version
  printf '\xEF\xBB\xBF'
  {
    echo "Vantorel includes the following software. Their licences ask that these notices go"
    echo "with every copy of the program."
    echo
    echo "This software is based in part on the work of the Independent JPEG Group."
    for name in "${PROGRAM_LIBRARIES[@]}"; do
      version=$(sed -n 's/^version: //p' "$VANTOREL_DEPS/$name/source.txt")
      echo
      echo "================================================================================"
      echo "$name (Debian source package $(sed -n 's/^package: //p' "$VANTOREL_DEPS/$name/source.txt") $version)"
      echo "================================================================================"
      for file in "$VANTOREL_DEPS/$name/licences"/*; do
        echo
        echo "--- ${file##*/} ---"
        echo
        cat "$file"
      done
    done
    echo
    echo "================================================================================"
    echo "GCC's runtime libraries (libstdc++, libgcc; $(dpkg-query -W -f='${source:Package} ${source:Version}' gcc-mingw-w64-x86-64-posix))"
    echo "================================================================================"
    echo
    echo "GNU General Public License, version 3, with the GCC Runtime Library Exception, which"
    echo "allows them in programs under any licence without further notice."
    echo
    echo "================================================================================"
    echo "What was built, from which sources (build-info.txt)"
    echo "================================================================================"
    echo
    build_info "${PROGRAM_LIBRARIES[@]}"
  } | sed 's/\r$//; s/$/\r/'
}

build_image_libraries
record_runtime
built=("${PROGRAM_LIBRARIES[@]}")
if [ "${1:-}" != --program ]; then
  # libpng with zlib at its default level: the reference the PNG benchmark measures against.
  build_library libpng libpng1.6 lib/libpng16.a build_cmake_project -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF "${ZLIB_OF_DEPS[@]}"
  built+=(libpng)
fi
build_info "${built[@]}" | write_if_changed "$VANTOREL_DEPS/build-info.txt"
notices | write_if_changed "$VANTOREL_DEPS/THIRD-PARTY-NOTICES.txt"
