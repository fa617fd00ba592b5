#!/usr/bin/env python3
"""Draws the backgrounds of the screen table into game/textures: one picture
per background (a vertical gradient between two colours of its own, lit by a
soft band across its upper third, with a faint diagonal grain) and its atlas
description, which names the image "<background>" (the atlas registry finds
it as "<background>\\<background>" too, the name the screens give). The
"1200" backgrounds are 1920 by 1200 virtual units drawn at a quarter size
(480 by 300); the screens show them over the whole frame.

"background_loading_screen", the title's background, is the loading view's
own picture (tools/make_loading_picture.py): only its description is written.

    python3 tools/make_screen_backgrounds.py [--out game]

Plain Python (the PNG writer of tools/make_ui_art.py); the same files every run."""
import argparse
import os

from make_ui_art import png

WIDTH, HEIGHT = 480, 300

# Background -> (top colour, bottom colour), by the screens that show it.
BACKGROUNDS = {
    "background_main_1200": ((8, 24, 48), (28, 84, 120)),            # the match-day hub
    "background_loop_1200": ((14, 18, 30), (52, 64, 92)),            # the default
    "background_map_1200": ((10, 30, 26), (40, 104, 88)),            # preseason, team map
    "background_entrenamiento_1200": ((12, 36, 14), (56, 120, 52)),  # line-up, tactics, match flow
    "background_copa_1200": ((40, 28, 6), (150, 112, 30)),           # end of a competition
    "background_sorteos_1200": ((30, 10, 40), (104, 52, 130)),       # draws
    "background_competiciones_1200": ((8, 20, 44), (40, 78, 150)),   # calendar, standings
    "background_finanzas_1200": ((26, 26, 12), (104, 104, 46)),      # finances, board, staff
    "background_fichajes_1200": ((40, 12, 12), (140, 46, 40)),       # market, squad
    "background_logros_1200": ((34, 24, 6), (126, 92, 28)),          # manager's history
    "background_opciones_1200": ((20, 20, 20), (86, 86, 90)),        # options
    "background_credits_1200": ((4, 4, 12), (36, 30, 64)),           # credits
}
# The league's start: one picture per stadium level, warmer as the stadium grows.
for level in range(1, 6):
    BACKGROUNDS["background_comienzo_liga_1200-nivel%d" % level] = (
        (10 + 6 * level, 16, 30 - 3 * level), (40 + 22 * level, 70 + 6 * level, 110 - 12 * level))

# The title's background is the loading view's picture, 960 by 600.
LOADING = ("background_loading_screen", 960, 600)


def picture(top, bottom):
    rows = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        # A soft light across the upper third.
        light = max(0.0, 1.0 - abs(t - 0.3) / 0.3) * 0.18
        base = [a + (b - a) * t for a, b in zip(top, bottom)]
        row = bytearray(WIDTH * 4)
        for x in range(WIDTH):
            grain = 4 if (x + y) % 24 < 2 else 0
            for c in range(3):
                row[x * 4 + c] = min(255, int(base[c] * (1.0 + light) + grain))
            row[x * 4 + 3] = 255
        rows.append(row)
    return png(WIDTH, HEIGHT, rows)


def atlas(name, width, height):
    return ('<?xml version="1.0" encoding="windows-1252"?>\n<TextureAtlas imagePath="%s.png">\n'
            '  <sprite n="%s" x="0" y="0" w="%d" h="%d"/>\n</TextureAtlas>\n' % (name, name, width, height))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
    args = parser.parse_args()
    folder = os.path.join(args.out, "textures")
    os.makedirs(folder, exist_ok=True)
    for name, (top, bottom) in sorted(BACKGROUNDS.items()):
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(picture(top, bottom))
        with open(os.path.join(folder, name + ".xml"), "w", encoding="cp1252", newline="\n") as f:
            f.write(atlas(name, WIDTH, HEIGHT))
    name, width, height = LOADING
    with open(os.path.join(folder, name + ".xml"), "w", encoding="cp1252", newline="\n") as f:
        f.write(atlas(name, width, height))


if __name__ == "__main__":
    main()
