#!/usr/bin/env python3
"""Draws the help overlays of a few screens: game/textures/overlays/<screen>.dds,
a dimmed veil over the whole picture with framed call-outs and their texts,
authored for the 1920 x 1200 area the overlay crops to the visible part of
the screen.

    python3 tools/make_help_overlays.py [--out game]

Pictures are DXT5 (colour and alpha), at a quarter of the layout size; the
text is drawn with a small built-in block font. Everything comes from the
table below: the same files every run."""
import argparse
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WIDTH, HEIGHT = 480, 300  # pixels; a pixel is 4 x 4 layout units
VEIL = (0, 0, 0, 190)
FRAME = (255, 255, 255, 255)
TEXT = (255, 255, 255, 255)
TITLE = (255, 200, 40, 255)

# 5 x 7 glyphs, one string of five characters a row.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    ",": [".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "-": [".....", ".....", ".....", ".###.", ".....", ".....", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
}

# Per screen: a title, and call-outs as (x, y, width, height) in layout units
# of the 1920 x 1200 area with the lines of text written under each frame.
OVERLAYS = {
    "Scr_DiaPartido": ("TU DESPACHO", [
        ((80, 260, 760, 420), ["LOS MENUS LLEVAN A CADA", "PANTALLA DEL CLUB"]),
        ((1040, 260, 800, 300), ["EL PROXIMO PARTIDO, SU", "ESTADIO Y EL TIEMPO"]),
        ((1320, 960, 520, 140), ["CONTINUAR AVANZA EL DIA"]),
    ]),
    "Scr_Alineacion": ("LA ALINEACION", [
        ((80, 220, 900, 760), ["ARRASTRA A LOS JUGADORES", "ENTRE TITULARES Y", "SUPLENTES"]),
        ((1060, 220, 780, 560), ["EL RENDIMIENTO DE CADA", "PUESTO EN EL CAMPO"]),
    ]),
    "Scr_Tacticas": ("LAS TACTICAS", [
        ((80, 220, 1000, 700), ["MUEVE LAS FICHAS PARA", "CAMBIAR EL ESQUEMA"]),
        ((1160, 220, 680, 420), ["ELIGE UN ESQUEMA", "GUARDADO O CREA UNO"]),
    ]),
}


def blank():
    return [[VEIL for _ in range(WIDTH)] for _ in range(HEIGHT)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(HEIGHT, y1)):
        row = img[y]
        for x in range(max(0, x0), min(WIDTH, x1)):
            row[x] = colour


def frame(img, x, y, w, h, thickness=1):
    rect(img, x, y, x + w, y + thickness, FRAME)
    rect(img, x, y + h - thickness, x + w, y + h, FRAME)
    rect(img, x, y, x + thickness, y + h, FRAME)
    rect(img, x + w - thickness, y, x + w, y + h, FRAME)
    # The framed part shows the screen through the veil.
    rect(img, x + thickness, y + thickness, x + w - thickness, y + h - thickness, (0, 0, 0, 0))


def text(img, x, y, line, colour, scale=1):
    for i, ch in enumerate(line):
        glyph = GLYPHS.get(ch, GLYPHS["?"])
        for gy, row in enumerate(glyph):
            for gx, cell in enumerate(row):
                if cell == "#":
                    px, py = x + (i * 6 + gx) * scale, y + gy * scale
                    rect(img, px, py, px + scale, py + scale, colour)


def draw(title, callouts):
    img = blank()
    text(img, 20, 20, title, TITLE, 2)
    for (x, y, w, h), lines in callouts:
        px, py, pw, ph = x // 4, y // 4, w // 4, h // 4
        frame(img, px, py, pw, ph)
        for n, line in enumerate(lines):
            text(img, px + 4, py + ph + 4 + n * 10, line, TEXT)
    return img


def rgb565(c):
    return ((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)


def expand565(v):
    r, g, b = (v >> 11) & 31, (v >> 5) & 63, v & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def alpha_block(alphas):
    a0, a1 = max(alphas), min(alphas)
    if a0 == a1:
        return struct.pack("<BB", a0, a1) + bytes(6)
    # Eight-value mode (a0 > a1): 0 a0, 1 a1, 2..7 between, from a0 towards a1.
    palette = [a0, a1] + [((7 - i) * a0 + i * a1) // 7 for i in range(1, 7)]
    bits = 0
    for n, a in enumerate(alphas):
        index = min(range(8), key=lambda i: abs(palette[i] - a))
        bits |= index << (3 * n)
    return struct.pack("<BB", a0, a1) + bits.to_bytes(6, "little")


def colour_block(colours):
    def luminance(c):
        return c[0] * 299 + c[1] * 587 + c[2] * 114
    hi, lo = max(colours, key=luminance), min(colours, key=luminance)
    c0, c1 = rgb565(hi), rgb565(lo)
    if c0 == c1:
        return struct.pack("<HHI", c0, c1, 0)
    if c0 < c1:
        c0, c1 = c1, c0
    e0, e1 = expand565(c0), expand565(c1)
    palette = [e0, e1, tuple((2 * a + b) // 3 for a, b in zip(e0, e1)), tuple((a + 2 * b) // 3 for a, b in zip(e0, e1))]
    bits = 0
    for n, c in enumerate(colours):
        index = min(range(4), key=lambda i: sum((palette[i][k] - c[k]) ** 2 for k in range(3)))
        bits |= index << (2 * n)
    return struct.pack("<HHI", c0, c1, bits)


def dxt5(img):
    out = bytearray()
    for by in range(0, HEIGHT, 4):
        for bx in range(0, WIDTH, 4):
            block = [img[by + y][bx + x] for y in range(4) for x in range(4)]
            out += alpha_block([p[3] for p in block])
            out += colour_block([p[:3] for p in block])
    return bytes(out)


def dds(data):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x81007, HEIGHT, WIDTH, len(data), 0, 0)
    header += bytes(44)
    header += struct.pack("<II4sIIIII", 32, 0x4, b"DXT5", 0, 0, 0, 0, 0)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    return header + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "game"))
    args = parser.parse_args()
    folder = os.path.join(args.out, "textures", "overlays")
    os.makedirs(folder, exist_ok=True)
    for screen, (title, callouts) in sorted(OVERLAYS.items()):
        with open(os.path.join(folder, screen + ".dds"), "wb") as f:
            f.write(dds(dxt5(draw(title, callouts))))


if __name__ == "__main__":
    main()
