# Building the image libraries from Debian's source packages, for whichever target the
# sourcing script sets up (sourced after common.sh and debian.sh):
#   LIBRARY_ROOT       the folder that gets one folder per library
#   TARGET_NAME        the target, as the log lines name it
#   CMAKE_TARGET_ARGS  what CMake needs for the target (a toolchain file, compilers, flags)
#   MAKE_TARGET_VARS   CC=, AR=, RANLIB= and such for the projects built with make
#   LIBDEFLATE_STATIC  the name libdeflate's makefile gives its static library there
# and a build_library NAME PACKAGE PRODUCT BUILDER [ARGUMENTS...] that decides which sources
# to build and when (see libraries.sh and fuzz_libraries.sh).

# The files of each source package that hold the notices its licence asks to be shipped.
declare -A LICENCE_FILES=(
  [libjpeg-turbo]="LICENSE.md README.ijg" [zlib]=LICENSE [libspng]=LICENSE [libdeflate]=COPYING
  [libpng1.6]=LICENSE
)

newest_source_version() {
  ensure_deb_src
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}

# What a library was built from: its source package and version, the newest version Debian
# listed then, and the SHA-256 of each file of the package; and its licence files.
#   record_source PACKAGE SOURCE-FOLDER PREFIX LISTED
record_source() {
  local package=$1 dir=$2 prefix=$3 listed=$4 file
  mkdir -p "$prefix/licences"
  {
    echo "package: $package"
    echo "version: $(cd "$dir" && dpkg-parsechangelog -S Version)"
    echo "listed: $listed"
    (cd "$(dirname "$dir")" && sha256sum -- *.dsc *.tar.*) | sed 's/^/sha256: /'
  } >"$prefix/source.txt"
  for file in ${LICENCE_FILES[$package]}; do
    cp "$dir/$file" "$prefix/licences/"
  done
}

# Fetches the Debian source PACKAGE (VERSION, or the newest when empty) into
# $LIBRARY_ROOT/src, builds it afresh into PREFIX by running BUILDER with the source folder,
# PREFIX and the ARGUMENTS, and records what it was built from, LISTED being the newest
# version Debian lists.
#   rebuild_library NAME PACKAGE PREFIX VERSION LISTED BUILDER [ARGUMENTS...]
rebuild_library() {
  local name=$1 package=$2 prefix=$3 version=$4 listed=$5 builder=$6 dir
  shift 6
  rm -rf "$prefix"
  dir=$(fetch_source "$package" "$LIBRARY_ROOT/src" "$version")
  # What a library stamps into itself of its build (libjpeg-turbo: the date) comes from its
  # sources, so that every build of one version is the same, byte for byte. A subshell:
  # the builders change folder.
  (
    SOURCE_DATE_EPOCH=$(cd "$dir" && dpkg-parsechangelog -S Timestamp)
    BUILT_ON=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)
    export SOURCE_DATE_EPOCH
    quietly "building $name for $TARGET_NAME" "$LOGS/$name-build.log" "$builder" "$dir" "$prefix" "$@"
  )
  record_source "$package" "$dir" "$prefix" "$listed"
}

# A CMake project, configured with the extra arguments, built and installed.
build_cmake_project() {
  local dir=$1 prefix=$2
  shift 2
  local build=$dir-build
  rm -rf "$build"
  cmake -S "$dir" -B "$build" -G "Unix Makefiles" "${CMAKE_TARGET_ARGS[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    cmake --build "$build" -j"$(nproc)" &&
    cmake --install "$build"
}

build_libjpeg_turbo() {
  build_cmake_project "$@" -DBUILD="$BUILT_ON"
}

compile_zlib() {
  local dir=$1 prefix=$2
  cd "$dir" &&
    env "${MAKE_TARGET_VARS[@]}" ./configure --static --prefix="$prefix" &&
    make -j"$(nproc)" libz.a &&
    make install
}

compile_libdeflate() {
  local dir=$1 prefix=$2
  make -C "$dir" -j"$(nproc)" "${MAKE_TARGET_VARS[@]}" "$LIBDEFLATE_STATIC" &&
    mkdir -p "$prefix/lib" "$prefix/include" &&
    cp "$dir/$LIBDEFLATE_STATIC" "$prefix/lib/libdeflate.a" &&
    cp "$dir/libdeflate.h" "$prefix/include/"
}

# The libraries the program links for its image files.
build_image_libraries() {
  # zlib as built here, for the projects that inflate or deflate with it (libraries.sh's
  # libpng as well).
  ZLIB_OF_DEPS=(-DZLIB_INCLUDE_DIR="$LIBRARY_ROOT/zlib/include" -DZLIB_LIBRARY="$LIBRARY_ROOT/zlib/lib/libz.a")
  mkdir -p "$LIBRARY_ROOT"
  # JPEG files.
  build_library libjpeg-turbo libjpeg-turbo lib/libjpeg.a build_libjpeg_turbo \
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON
  # Inflating PNG data (libspng) and the reference encoder of the benchmarks (libpng).
  build_library zlib zlib lib/libz.a compile_zlib
  # Reading PNG files. Its build wants the shared library as well; we link the static one.
  build_library libspng libspng lib/libspng_static.a build_cmake_project -DBUILD_EXAMPLES=OFF \
    "${ZLIB_OF_DEPS[@]}"
  # Compressing the PNG files we write: several times faster than zlib at the same size on
  # screen pictures (bench/bench_png.cpp).
  build_library libdeflate libdeflate lib/libdeflate.a compile_libdeflate
}
