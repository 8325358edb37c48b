#!/usr/bin/env bash
# Runs public conformance files through the Viewer's reader: PngSuite (complete in libspng's
# sources; libpng's add their free-licensed transparency files), bmpsuite (in Pillow's
# sources) and libjpeg-turbo's test images, from Debian's source packages fetched into
# CACHE once (never committed). ImageMagick, a native decoder built on libpng and
# libjpeg-turbo with a BMP reader of its own, gives every good file's reference pixels.
# Each file's expectation (pixel-exact, shown, refused) is written to a list that PROGRAM
# checks under Wine.
#   conformance.sh CACHE PROGRAM
# Exits 77 (CTest's skip) when no Debian source package can be fetched.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
source "$VANTOREL_ROOT/scripts/debian.sh"
cache=${1:?conformance.sh needs a cache folder}
program=${2:?conformance.sh needs the test program}
SKIP=77

# apt-get source unpacks with dpkg-source (dpkg-dev).
install_packages dpkg-dev imagemagick

# The folder of a package's sources, fetched the first time.
sources_of() {
  cached_source "$1" "$cache" || {
    log "no sources of $1 could be fetched from Debian (is a deb-src mirror reachable?): conformance run skipped"
    exit $SKIP
  }
}

spng=$(sources_of libspng)
png=$(sources_of libpng1.6)
pillow=$(sources_of pillow)
jpeg=$(sources_of libjpeg-turbo)

# What the Viewer should do with a file: exact (shown, pixel for pixel as the reference),
# shown (at its size; its colours follow a convention the reference does not share),
# refused (an error naming the file).
expectation() {
  case $1 in
    */x*.png) echo refused ;; # PngSuite's broken files
    */*.png) echo exact ;;
    # bmpsuite's "bad" files whose picture is whole: the header fields they get wrong are
    # ones the Viewer never reads (pixels per metre, the sizes of the file and of the
    # picture data), a palette size past what the depth allows (the full palette is taken)
    # and a header size of no known version (the reader takes every header of 40 bytes and
    # more as an info header followed by fields it does not need, as the platform does).
    */b/baddens1.bmp | */b/baddens2.bmp | */b/badbitssize.bmp | */b/badfilesize.bmp | \
      */b/badpalettesize.bmp | */b/badheadersize.bmp) echo exact ;;
    # Indices past the palette: their colour is undefined (the platform draws black).
    */b/pal8badindex.bmp) echo shown ;;
    */b/*.bmp) echo refused ;;
    */g/*.bmp) echo exact ;;
    # bmpsuite's "questionable" files, decided one by one as the platform draws them:
    # 2 bits a pixel and alpha bitfields (Windows CE only), an OS/2 2.x header shorter than an
    # info header, JPEG or PNG inside (printers only): the platform draws none of them.
    */q/pal2.bmp | */q/rgba32abf.bmp | */q/pal8os2v2-16.bmp | */q/rgb24jpeg.bmp | */q/rgb24png.bmp) echo refused ;;
    # Pixels left undrawn by RLE moves (their colour is undefined: black here); 16 and 32-bit
    # masks of unusual widths, whose levels the platform widens by shifting, not scaling;
    # an alpha channel, which a bitmap file shown by the Viewer does not have.
    */q/pal4rletrns.bmp | */q/pal8rletrns.bmp | */q/rgb16-231.bmp | */q/rgba16-4444.bmp | \
      */q/rgb32-111110.bmp | */q/rgba32.bmp) echo shown ;;
    # A palette of one colour or of more than 256, bytes between the palette and the pixels,
    # a short OS/2 palette, a full OS/2 2.x header (an info header and more), colour
    # profiles, masks in another order, a fourth byte that is not alpha: all drawn as they
    # should be.
    */q/*.bmp) echo exact ;;
    # 12-bit samples: the libjpeg the Viewer is built with reads 8-bit files only.
    */testorig12.jpg) echo refused ;;
    */*.jpg) echo exact ;;
  esac
}

files=(
  "$spng"/tests/images/*.png
  "$png"/contrib/pngsuite/*.png "$png"/contrib/pngsuite/interlaced/*.png
  "$pillow"/Tests/images/bmp/{g,b,q}/*.bmp
  "$jpeg"/testimages/*.jpg
)

# The file ImageMagick reads for the reference: the file itself, but for four it refuses or
# misreads. For a header stating a file size of 2 GB, a copy with the size put right; for a
# palette of 300 colours or one stated as 305 million, and for an OS/2 2.x header (whose
# palette ImageMagick looks for 24 bytes early), the same picture with a plain header
# (bmpsuite's g/pal8.bmp: the same pixels and colours).
reference_source() {
  case $1 in
    */q/pal8oversizepal.bmp | */b/badpalettesize.bmp | */q/pal8os2v2.bmp) echo "${1%/[bq]/*}/g/pal8.bmp" ;;
    */b/badfilesize.bmp)
      local copy=$references/badfilesize-put-right.bmp size
      size=$(stat -c %s "$1")
      cp "$1" "$copy"
      printf "$(printf '\\x%02x' $((size & 255)) $((size >> 8 & 255)) $((size >> 16 & 255)) $((size >> 24)))" |
        dd of="$copy" bs=1 seek=2 conv=notrunc status=none
      echo "$copy"
      ;;
    *) echo "$1" ;;
  esac
}

# The reference pixels (16-bit RGBA, most significant byte first) and the size of each good
# file, made once. The samples are taken as they stand, as the Viewer shows them: ImageMagick
# would convert those of a file with a gamma chunk to sRGB.
references=$cache/references
mkdir -p "$references"
list=$cache/list.txt
: >"$list"
windows_path() { echo "Z:${1//\//\\}"; }
for file in "${files[@]}"; do
  expect=$(expectation "$file")
  reference=$references/$(echo "${file#"$cache"/src/}" | tr '/' '_').rgba
  size="0 0"
  if [ "$expect" = shown ]; then
    # The size alone; ImageMagick may not take the pixels (indices past the palette).
    size=$(identify -ping -format '%w %h' "$file" 2>/dev/null || true)
  elif [ "$expect" = exact ]; then
    if [ ! -s "$reference.size" ]; then
      convert -define jpeg:dct-method=islow "$(reference_source "$file")" -set colorspace sRGB -depth 16 -endian MSB \
        -write "rgba:$reference" -format '%w %h' info: >"$reference.size"
    fi
    size=$(cat "$reference.size")
  fi
  printf '%s\t%s\t%s\t%s\n' "$expect" "$(windows_path "$file")" "$(windows_path "$reference")" "$size" >>"$list"
done
log "conformance: $(wc -l <"$list") files"
VANTOREL_CONFORMANCE_LIST=$(windows_path "$list") run_wine "$program"
