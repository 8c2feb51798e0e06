#!/bin/sh
# Redraws the program's pictures (icon.png, tile.png, about.png) from their SVG sources.
# ImageMagick renders each at four times its size and averages every 4 x 4 block down, which
# smooths the edges and keeps the tile's period a whole number of pixels, so it still repeats
# without a seam. The sources stick to what ImageMagick's own SVG reader draws well: flat
# colours, absolute coordinates, explicit strokes.
set -eu
cd "$(dirname "$0")"

# draw NAME WIDTH HEIGHT ALPHA: renders NAME.svg into NAME.png of exactly WIDTH x HEIGHT;
# ALPHA is "set" for a picture with transparent parts, "off" for an opaque one.
draw() {
  name=$1 width=$2 height=$3 alpha=$4
  if [ "$alpha" = set ]; then format=PNG32; else format=PNG24; fi
  convert -background none -density 384 "$name.svg" -scale "${width}x${height}!" \
    -alpha "$alpha" -depth 8 -strip -define png:exclude-chunks=date,time "$format:$name.png"
  size=$(identify -format '%wx%h' "$name.png")
  if [ "$size" != "${width}x${height}" ]; then
    echo "draw-pictures: $name.png is $size, not ${width}x${height}" >&2
    exit 1
  fi
  echo "$name.png $size"
}

draw icon 48 48 set
draw tile 155 134 off
draw about 282 125 off
