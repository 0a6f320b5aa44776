#!/usr/bin/env python3
"""Draws the player's own play and stop icons and the link's pointing-hand
cursor, 32 x 32 in two colours, and writes them as .ico/.cur files.

    scripts/make-icons.py [output-directory]   (default: resources/)

Each picture is drawn below as rows of characters:
    '.'  transparent
    'X'  colour 0 of the palette (black outline)
    'o'  colour 1 of the palette (the fill)
"""
import os
import struct
import sys

SIZE = 32


def triangle_rows():
    rows = []
    for y in range(SIZE):
        row = ["."] * SIZE
        top, bottom = 5, 26
        if top <= y <= bottom:
            # A right-pointing triangle: its width grows to the middle row.
            half = (bottom - top) // 2
            reach = half - abs(y - (top + half))
            right = 9 + reach * 2
            for x in range(8, right + 1):
                edge = x in (8, right) or y in (top, bottom)
                row[x] = "X" if edge else "o"
        rows.append("".join(row))
    return rows


def square_rows():
    rows = []
    for y in range(SIZE):
        row = ["."] * SIZE
        if 7 <= y <= 24:
            for x in range(7, 25):
                edge = x in (7, 24) or y in (7, 24)
                row[x] = "X" if edge else "o"
        rows.append("".join(row))
    return rows


# Pointing hand; the fingertip's top pixel is (6, 0), the hot spot.
HAND = [
    "......XX..........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooXXX.......",
    ".....XooXooXXX....",
    ".....XooXooXooXX..",
    ".....XooXooXooXoX.",
    ".XX..XooXooXooXooX",
    "XooX.XoooooooooooX",
    "XoooXXoooooooooooX",
    ".XoooXoooooooooooX",
    "..XooooooooooooooX",
    "...XoooooooooooooX",
    "...XooooooooooooX.",
    "....XoooooooooooX.",
    "....XooooooooooX..",
    ".....XoooooooooX..",
    ".....XoooooooooX..",
    ".....XXXXXXXXXXX..",
]


def hand_rows():
    rows = [r.ljust(SIZE, ".") for r in HAND]
    return rows + ["." * SIZE] * (SIZE - len(rows))


def pack_bits(bits):
    """One row of 32 pixels as 4 bytes, most significant bit first."""
    out = bytearray()
    for i in range(0, SIZE, 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        out.append(byte)
    return bytes(out)


def image_bytes(rows, palette):
    """BITMAPINFOHEADER, two-colour palette, colour bits and transparency mask,
    both bottom-up, as an icon or cursor resource stores them."""
    assert len(rows) == SIZE and all(len(r) == SIZE for r in rows)
    colour = b"".join(pack_bits([1 if c == "o" else 0 for c in r]) for r in reversed(rows))
    mask = b"".join(pack_bits([1 if c == "." else 0 for c in r]) for r in reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0,
                         len(colour) + len(mask), 0, 0, 2, 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header + quads + colour + mask


def icon_file(rows, palette, cursor_hot_spot=None):
    data = image_bytes(rows, palette)
    kind = 2 if cursor_hot_spot else 1
    # Icons store planes and bit count here; cursors store their hot spot.
    first, second = cursor_hot_spot if cursor_hot_spot else (1, 1)
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, first, second, len(data), 6 + 16)
    return directory + entry + data


BLACK = (0, 0, 0)
FILES = {
    "play.ico": lambda: icon_file(triangle_rows(), [BLACK, (0, 170, 0)]),
    "stop.ico": lambda: icon_file(square_rows(), [BLACK, (210, 0, 0)]),
    "hand.cur": lambda: icon_file(hand_rows(), [BLACK, (255, 255, 255)], cursor_hot_spot=(6, 0)),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources")
    for name, make in FILES.items():
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(make())
        print(path)


if __name__ == "__main__":
    main()
