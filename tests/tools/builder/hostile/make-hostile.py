#!/usr/bin/env python3
"""Makes the crafted inputs that must be refused quickly and in little memory
by `varlo inspect` and `varlo build` (see hostile_inputs_test.sh)."""
import struct

FILE_ALIGN = 0x200


def pe(section_count, sections, size):
    """A 32-bit PE of `size` bytes whose section table says `section_count`
    and holds the (name, rva, raw offset, raw size) records given."""
    out = bytearray(size)
    out[0:2] = b"MZ"
    struct.pack_into("<I", out, 0x3C, 0x40)
    out[0x40:0x44] = b"PE\0\0"
    struct.pack_into("<HH", out, 0x44, 0x14C, section_count)
    struct.pack_into("<H", out, 0x54, 224)
    optional = 0x58
    struct.pack_into("<H", out, optional, 0x10B)
    struct.pack_into("<I", out, optional + 92, 16)
    table = optional + 224
    for i, (name, rva, raw, raw_size) in enumerate(sections):
        at = table + 40 * i
        if at + 40 > size:
            break
        out[at:at + 8] = name.ljust(8, b"\0")
        struct.pack_into("<IIII", out, at + 8, raw_size, rva, raw_size, raw)
    return out, optional


def resource_bomb():
    """One ".rsrc" section spanning the file: 4096 type entries that all
    point at one id directory of 4096 entries, all pointing at one language
    directory whose data is the whole section: 16 million resources."""
    entries = 4096
    rsrc_raw = 0x400
    types_dir = 0
    ids_dir = 16 + 8 * entries
    lang_dir = ids_dir + 16 + 8 * entries
    data_entry = lang_dir + 16 + 8
    rsrc_size = data_entry + 16
    size = rsrc_raw + rsrc_size
    rva = 0x1000
    out, optional = pe(1, [(b".rsrc", rva, rsrc_raw, rsrc_size)], size)
    struct.pack_into("<II", out, optional + 96 + 16, rva, rsrc_size)
    base = rsrc_raw
    struct.pack_into("<HH", out, base + types_dir + 12, 0, entries)
    for i in range(entries):
        struct.pack_into("<II", out, base + types_dir + 16 + 8 * i, 1000 + i, 0x80000000 | ids_dir)
    struct.pack_into("<HH", out, base + ids_dir + 12, 0, entries)
    for i in range(entries):
        struct.pack_into("<II", out, base + ids_dir + 16 + 8 * i, 1 + i, 0x80000000 | lang_dir)
    struct.pack_into("<HH", out, base + lang_dir + 12, 0, 1)
    struct.pack_into("<II", out, base + lang_dir + 16, 0x409, data_entry)
    struct.pack_into("<II", out, base + data_entry, rva, rsrc_size)
    return out


def section_bomb():
    """96 sections (the most Windows loads) that each span the whole file."""
    size = 20 * 1024
    return pe(96, [(b".s%d" % i, 0x1000 * (i + 1), 0, size) for i in range(96)], size)[0]


def too_many_sections():
    """A header claiming 65,535 sections, each spanning the file."""
    size = 20 * 1024
    return pe(65535, [(b".s%d" % i, 0x1000 * (i + 1), 0, size) for i in range(512)], size)[0]


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


write("resources-4096x4096.exe", resource_bomb())
write("sections-96-spanning.exe", section_bomb())
write("sections-65535.exe", too_many_sections())
write("dotted-key-20000.toml", ("titre = \"t\"\n" + "a" + ".a" * 20000 + " = 1\n").encode())
write("table-header-20000.toml", ("titre = \"t\"\n[" + "a." * 20000 + "a]\n").encode())
write("array-of-tables-20000.toml", ("[[" + "a." * 20000 + "a]]\n").encode())
