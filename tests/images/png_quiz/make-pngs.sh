#!/bin/sh
# Makes the PNG pictures of the PNG quiz test (ImageMagick and Python's zlib).
# They are stored as they are, in RT_RCDATA resources, for the player's own
# PNG reader.
set -eu
cd "$(dirname "$0")"
# Palette (8-bit indexes): red left half, blue right half.
convert -size 150x200 xc:'#ff0000' -size 150x200 xc:'#0000ff' +append -type Palette PNG8:palette-300x200.png
# RGBA: opaque green top half, half-transparent magenta bottom half (the
# stored colour shows: alpha plays no part in the stretch).
convert -size 200x100 xc:'#00ff00' \( -size 200x100 xc:'#ff00ff80' \) -append -type TrueColorAlpha \
    PNG32:rgba-200x200.png
# Adam7-interlaced RGB: yellow left half, cyan right half.
convert -size 65x90 xc:'#ffff00' -size 65x90 xc:'#00ffff' +append -interlace PNG -type TrueColor \
    PNG24:adam7-130x90.png
# Damaged ones: a stream that does not inflate, a row of filter type 7, and
# bytes that are no PNG.
python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height, rows, stream=None):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", stream or zlib.compress(rows))
            + chunk(b"IEND", b""))
rows = b"".join(b"\x00" + b"\x80\x80\x80" * 8 for _ in range(8))
open("damaged-stream.png", "wb").write(png(8, 8, rows, zlib.compress(rows)[:2] + b"\xff" * 20))
open("unknown-filter.png", "wb").write(png(8, 8, b"\x07" + rows[1:]))
open("not-a-png.bin", "wb").write(b"this is not a picture at all\n")
PY
