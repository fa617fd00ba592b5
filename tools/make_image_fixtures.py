#!/usr/bin/env python3
"""Writes the small image files the texture-loading tests read
(tests/fixtures/images). Each file's contents are described in
tests/fixtures/images/README.md; run again only when that description changes."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures", "images")


def dds_header(width, height, mips, pixel_format, caps, caps2, pitch):
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | (0x20000 if mips > 1 else 0) | 0x8
    head = b"DDS " + struct.pack("<7I", 124, flags, height, width, pitch, 0, mips)
    head += b"\0" * 44  # reserved
    head += pixel_format
    head += struct.pack("<5I", caps, caps2, 0, 0, 0)
    assert len(head) == 128
    return head


def rgb_format(bits, r, g, b, a, alpha):
    return struct.pack("<8I", 32, 0x40 | (0x1 if alpha else 0), 0, bits, r, g, b, a)


def fourcc_format(code):
    return struct.pack("<2I", 32, 0x4) + code + struct.pack("<5I", 0, 0, 0, 0, 0)


def solid(width, height, argb):
    return struct.pack("<I", argb) * (width * height)


def mips_dds():
    # 16x8 A8R8G8B8, five levels, each level one colour.
    colours = [0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0x00000000]
    data, w, h = b"", 16, 8
    for c in colours:
        data += solid(w, h, c)
        w, h = max(w // 2, 1), max(h // 2, 1)
    fmt = rgb_format(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, True)
    return dds_header(16, 8, 5, fmt, 0x1000 | 0x400000 | 0x8, 0, 64) + data


def cube_dds():
    # 8x8 X8R8G8B8 cube map, two levels; face f is one colour at both levels.
    faces = [0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00]
    data = b""
    for c in faces:
        data += solid(8, 8, c) + solid(4, 4, c)
    fmt = rgb_format(32, 0xFF0000, 0xFF00, 0xFF, 0, False)
    return dds_header(8, 8, 2, fmt, 0x1000 | 0x8 | 0x400000, 0x200 | 0xFC00, 32) + data


def dxt1_block(rgb565):
    return struct.pack("<HHI", rgb565, rgb565, 0)


def dxt1_dds():
    # 8x8 DXT1, one level: blocks red, green (top row), blue, white (bottom row).
    blocks = [0xF800, 0x07E0, 0x001F, 0xFFFF]
    data = b"".join(dxt1_block(b) for b in blocks)
    return dds_header(8, 8, 1, fourcc_format(b"DXT1"), 0x1000, 0, 32) + data


def tga():
    # 6x4 true colour with alpha, stored bottom-up: the top two rows red, the bottom two blue.
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 6, 4, 32, 8)
    red, blue = bytes([0, 0, 255, 255]), bytes([255, 0, 0, 255])
    rows = [blue * 6, blue * 6, red * 6, red * 6]  # first stored row is the bottom one
    return head + b"".join(rows)


def png():
    # 5x3 RGB without alpha: the top row white, the rest black.
    raw = b""
    for y in range(3):
        raw += b"\0" + (b"\xff\xff\xff" if y == 0 else b"\0\0\0") * 5

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 5, 3, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in [("mips.dds", mips_dds()), ("cube.dds", cube_dds()), ("dxt1.dds", dxt1_dds()),
                       ("image.tga", tga()), ("image.png", png())]:
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
