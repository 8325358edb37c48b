#!/usr/bin/env bash
# The real screen pictures bench_png times: the GNOME help's screenshots (gnome-user-docs)
# laid out like windows over a photograph (the ladybird of mate-backgrounds), at 1920 x 1080
# and 3840 x 2160, in a light theme and in a dark one. Both packages come from Debian with
# `apt-get download` into $VANTOREL_BUILD/bench-corpus; nothing of them is committed.
# Writes 24-bit BMP files there (docs-light-1920x1080.bmp ...) and prints their folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

CORPUS=$VANTOREL_BUILD/bench-corpus
PICTURES=$CORPUS/pictures
FILES=$CORPUS/files
# Raise it when the pictures change: older ones are then made afresh.
CORPUS_VERSION=1

fetch_packages() {
  mkdir -p "$CORPUS/debs" "$FILES"
  local package
  for package in gnome-user-docs mate-backgrounds; do
    if ! ls "$CORPUS/debs/${package}_"*.deb >/dev/null 2>&1; then
      log "fetching $package for the PNG benchmark's pictures"
      (cd "$CORPUS/debs" && apt-get download -q "$package" >/dev/null 2>&1) ||
        { apt-get update -q >/dev/null && (cd "$CORPUS/debs" && apt-get download -q "$package" >/dev/null); }
    fi
    dpkg-deb -x "$CORPUS/debs/${package}_"*.deb "$FILES"
  done
}

# The screenshots, the small icons left out, as "width height file" lines in two lists: the
# light theme's (applications, the classic desktop) and the dark theme's (GNOME Shell's),
# told apart by their mean brightness. Each list takes every kind of window once (in one
# language or another: the help comes in many) before it takes one again.
list_screenshots() {
  identify -format '%w %h %[fx:mean] %i\n' "$FILES"/usr/share/help/*/gnome-help/figures/*.png |
    awk '$1 >= 250 && $2 >= 100 {
           n = split($4, path, "/"); kind = path[n]; seen[kind]++
           print ($3 < 0.4 ? "dark" : "light"), seen[kind], kind, $1, $2, $4 }' |
    sort -k2,2n -k3,3 >"$CORPUS/screenshots.txt"
}

# Lays the theme's screenshots out in rows from the top left, 24 pixels apart, until the
# screen is full; the photograph (dimmed behind the dark theme) shows between and around them.
compose() {
  local width=$1 height=$2 theme=$3 out=$4
  local photo=$FILES/usr/share/backgrounds/mate/nature/LadyBird.jpg
  local gap=24 x=24 y=24 row=0 w h f
  local args=("$photo" -resize "${width}x${height}^" -gravity center -extent "${width}x${height}" -gravity northwest)
  [ "$theme" = dark ] && args+=(-fill black -colorize 45%)
  while read -r w h f; do
    if ((x + w > width - gap)); then
      x=$gap
      y=$((y + row + gap))
      row=0
    fi
    ((y + h > height - gap)) && continue
    args+=("$f" -geometry "+$x+$y" -composite)
    x=$((x + w + gap))
    ((h > row)) && row=$h
  done < <(awk -v theme="$theme" '$1 == theme { print $4, $5, $6 }' "$CORPUS/screenshots.txt")
  convert "${args[@]}" -alpha off -type TrueColor "BMP3:$out"
}

if [ "$(cat "$PICTURES/.version" 2>/dev/null)" != "$CORPUS_VERSION" ]; then
  fetch_packages
  rm -rf "$PICTURES" && mkdir -p "$PICTURES"
  list_screenshots
  log "laying out the PNG benchmark's pictures in $PICTURES"
  for size in 1920x1080 3840x2160; do
    for theme in light dark; do
      compose "${size%x*}" "${size#*x}" "$theme" "$PICTURES/docs-$theme-$size.bmp"
    done
  done
  echo "$CORPUS_VERSION" >"$PICTURES/.version"
fi
echo "$PICTURES"
