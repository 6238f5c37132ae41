#!/bin/sh
# Renders the program's icon, packaging/icons/AppIcon.svg, into the PNG sizes of the hicolor
# theme that are checked in beside it. Only needed after the SVG changes; the build uses the
# checked-in PNGs. Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")/../packaging/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" AppIcon.svg -o "AppIcon-$size.png"
done
