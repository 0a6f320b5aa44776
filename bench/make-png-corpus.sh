#!/bin/sh
# Makes the PNG corpus of bench_png with ImageMagick into a folder of the
# build tree (never committed): two contents (photo-like plasma, drawn shapes
# and text) at two sizes (quiz-sized 300 x 200, large 2048 x 1536), each in
# seven kinds (RGB8, RGBA8, grey 8, palette 8, palette 4, RGB16, Adam7 RGB8).
#   bench/make-png-corpus.sh OUT_FOLDER
set -eu
out=${1:?usage: make-png-corpus.sh OUT_FOLDER}
command -v convert >/dev/null || { echo "make-png-corpus: ImageMagick's convert is missing" >&2; exit 1; }
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in quiz:300x200 large:2048x1536; do
    name=${size%%:*} dims=${size#*:}
    w=${dims%x*} h=${dims#*x}
    # Photo-like: a seeded plasma, softened, with a smooth gradient in 16 bits.
    convert -seed 7 -size "$dims" plasma:fractal -blur 0x2 -depth 16 "$work/photo-$name.miff"
    # Drawn: flat colours, shapes, lines and text, as quiz pictures often are.
    convert -size "$dims" xc:'#F4F1E8' \
        -fill '#1F5AA6' -draw "rectangle 0,0 $((w / 3)),$h" \
        -fill '#E8B400' -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),$((h / 5))" \
        -fill '#C0392B' -draw "polygon $((w * 2 / 3)),$((h - 10)) $((w - 10)),$((h / 3)) $((w - 10)),$((h - 10))" \
        -stroke black -strokewidth 3 -draw "line 0,$((h / 2)) $w,$((h / 2))" -stroke none \
        -font "$font" -pointsize $((h / 8)) -fill black -gravity north -annotate +0+10 "Quel pays ?" \
        -depth 16 "$work/drawn-$name.miff"
    # An alpha channel that varies: a diagonal gradient.
    convert -size "${h}x${w}" gradient: -rotate 90 "$work/alpha-$name.miff"
    for content in photo drawn; do
        base="$work/$content-$name.miff"
        stem="$out/$content-$name"
        convert "$base" -depth 8 -type TrueColor "PNG24:$stem-rgb8.png"
        convert "$base" -depth 8 "$work/alpha-$name.miff" -alpha off -compose CopyOpacity -composite \
            -type TrueColorAlpha "PNG32:$stem-rgba8.png"
        convert "$base" -colorspace Gray -depth 8 -define png:color-type=0 -define png:bit-depth=8 "PNG:$stem-grey8.png"
        convert "$base" -depth 8 -dither FloydSteinberg -colors 256 "PNG8:$stem-palette8.png"
        convert "$base" -depth 8 -dither FloydSteinberg -colors 16 -define png:bit-depth=4 "PNG8:$stem-palette4.png"
        convert "$base" -depth 16 -type TrueColor "PNG48:$stem-rgb16.png"
        convert "$base" -depth 8 -type TrueColor -interlace PNG "PNG24:$stem-adam7.png"
    done
done
ls "$out" | wc -l | sed 's/$/ PNG files/'
