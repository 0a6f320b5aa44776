#!/bin/sh
# Makes the small test pictures (ImageMagick) and stores them as the player's
# "IMG" resources hold pictures: every byte with its two nibbles exchanged.
set -eu
cd "$(dirname "$0")"
plain=$(mktemp -d)
trap 'rm -rf "$plain"' EXIT
convert -size 260x260 xc:'#ff0000' -size 260x260 xc:'#0000ff' +append -quality 92 "$plain/wide-520x260.jpg"
convert -size 300x200 xc:'#00ff00' -size 300x200 xc:'#0000ff' -append "$plain/tall-300x400.gif"
convert -size 50x50 xc:'#ffff00' -size 50x50 xc:'#000000' +append -type TrueColor "BMP3:$plain/small-100x50.bmp"
convert -size 130x90 xc:'#ff00ff' "$plain/second-130x90.gif"
printf 'this is not a picture at all\n' > "$plain/broken.txt"
for f in "$plain"/*; do
    name=$(basename "$f")
    perl -0777 -ne 'binmode STDOUT; print pack "C*", map { (($_ & 15) << 4) | ($_ >> 4) } unpack "C*", $_' \
        "$f" > "${name%.*}.img"
done
