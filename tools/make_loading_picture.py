#!/usr/bin/env python3
"""Writes the loading view's picture, game/textures/background_loading_screen.png:
a pitch seen from above in mown stripes with its white lines, between two
navy bands, the game's name in block letters on the upper one. The picture
is 1920 by 1200 virtual units drawn at half size (960 by 600); the loading
view shows its middle 1080 units, so the bands' outer 30 pixels are cut.

    python3 tools/make_loading_picture.py [--out game]

Plain Python (zlib only); the same file every time."""
import argparse
import os
import struct
import zlib

WIDTH, HEIGHT = 960, 600
BAND = 110  # height of each navy band, in pixels
NAVY = (11, 30, 63)
GOLD = (212, 175, 55)
GREENS = ((46, 125, 50), (56, 142, 60))
WHITE = (255, 255, 255)

# 5 by 7 block letters of the title.
LETTERS = {
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def picture():
    px = [[NAVY] * WIDTH for _ in range(HEIGHT)]
    top, bottom = BAND, HEIGHT - BAND
    # Stripes across the pitch's length.
    stripe = WIDTH // 16
    for y in range(top, bottom):
        row = px[y]
        for x in range(WIDTH):
            row[x] = GREENS[(x // stripe) & 1]
    # A gold edge on each band.
    for y in list(range(top - 4, top)) + list(range(bottom, bottom + 4)):
        px[y] = [GOLD] * WIDTH

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, HEIGHT)):
            for x in range(max(x0, 0), min(x1, WIDTH)):
                px[y][x] = colour

    def outline(x0, y0, x1, y1, w=3):
        rect(x0, y0, x1, y0 + w, WHITE)
        rect(x0, y1 - w, x1, y1, WHITE)
        rect(x0, y0, x0 + w, y1, WHITE)
        rect(x1 - w, y0, x1, y1, WHITE)

    # The pitch's lines: touch and goal lines, halfway line, centre circle
    # and spot, penalty and goal areas.
    m = 24
    left, right, ptop, pbottom = 60, WIDTH - 60, top + m, bottom - m
    outline(left, ptop, right, pbottom)
    cx, cy = WIDTH // 2, (ptop + pbottom) // 2
    rect(cx - 1, ptop, cx + 2, pbottom, WHITE)
    radius = 60
    for y in range(cy - radius - 3, cy + radius + 4):
        for x in range(cx - radius - 3, cx + radius + 4):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if (radius - 1.5) ** 2 <= d2 <= (radius + 1.5) ** 2 or d2 <= 16:
                px[y][x] = WHITE
    area_h, area_w = 200, 110
    goal_h, goal_w = 90, 40
    for side in (0, 1):
        x0 = left if side == 0 else right - area_w
        outline(x0, cy - area_h // 2, x0 + area_w, cy + area_h // 2)
        g0 = left if side == 0 else right - goal_w
        outline(g0, cy - goal_h // 2, g0 + goal_w, cy + goal_h // 2)

    # The title, centred on the upper band's visible part.
    title, scale = "QVENDO", 8
    advance = 6 * scale
    tx = (WIDTH - (len(title) * advance - scale)) // 2
    ty = 30 + (BAND - 30 - 7 * scale) // 2
    for i, ch in enumerate(title):
        for row, bits in enumerate(LETTERS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x = tx + i * advance + col * scale
                    y = ty + row * scale
                    rect(x, y, x + scale, y + scale, WHITE)
    return px


def png(px):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "game"))
    args = parser.parse_args()
    folder = os.path.join(args.out, "textures")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "background_loading_screen.png"), "wb") as f:
        f.write(png(picture()))


if __name__ == "__main__":
    main()
