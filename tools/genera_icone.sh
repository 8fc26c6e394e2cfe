#!/usr/bin/env bash
# Renders the program's picture into the PNG icon sizes the desktop asks for.
# Usage: tools/genera_icone.sh [picture.svg]   (default resources/icons/tempix.svg)
# The PNGs are committed; run this again whenever the picture changes.
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-resources/icons/tempix.svg}
out=resources/icons
for size in 16 22 24 32 48 64 128 256; do
    # Rendered at the target size (not scaled down from one large bitmap) so
    # small icons stay sharp; metadata stripped so the files are reproducible.
    density=$((96 * size / 256 + 1))
    convert -background none -density "$density" "$src" -resize "${size}x${size}" \
        -strip -define png:exclude-chunks=date,time "PNG32:$out/tempix-${size}.png"
done
ls -l "$out"
