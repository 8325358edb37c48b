#!/usr/bin/env bash
# Builds Vantorel.exe, the tests and the benchmarks for Windows x64.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$VANTOREL_ROOT/scripts/setup.sh"
log "building Vantorel, its tests and benchmarks in $VANTOREL_WIN (minutes the first time)"
cmake -S "$VANTOREL_ROOT" -B "$VANTOREL_WIN" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$VANTOREL_ROOT/scripts/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DJPEG_ROOT="$VANTOREL_DEPS/libjpeg-turbo" -DDEPS_ROOT="$VANTOREL_DEPS" \
  -DWINE64="$WINE64" -DWINE_LOCALE="$WINE_LOCALE" -DWINE_LOCALE_CP1252="$WINE_LOCALE_CP1252" >/dev/null
cmake --build "$VANTOREL_WIN" -j"$(nproc)"
