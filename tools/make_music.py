#!/usr/bin/env python3
"""Writes the sample music of the game folder: short fictional loops, one
melody over a bass line and a beat per style the screens play, encoded with
oggenc (Debian's vorbis-tools) with a fixed stream serial so the same files
come out every run, and the list "sfx/music/music.MUS" that names them.

    python3 tools/make_music.py [--out game]

Styles: 1 the match-day hub (two songs), 2 the title, 3 and 9 short
stings that nothing resumes after, 5 the pre-match and league start."""
import argparse
import math
import os
import struct
import subprocess
import tempfile

from make_match_assets import ROOT

RATE = 22050
# Semitones above A3 (220 Hz) of a minor and a major scale.
MINOR = [0, 2, 3, 5, 7, 8, 10, 12]
MAJOR = [0, 2, 4, 5, 7, 9, 11, 12]


def note(semitone):
    return 220.0 * 2 ** (semitone / 12.0)


def render(tempo, melody, bass, scale, seconds, beat=True):
    """One loop: `melody` and `bass` are scale degrees (None for a rest), one
    per beat, repeated to fill the seconds; the ends meet so it loops."""
    n = int(RATE * seconds)
    step = 60.0 / tempo
    out = []
    for i in range(n):
        t = i / RATE
        k = int(t / step)
        into = t - k * step
        v = 0.0
        degree = melody[k % len(melody)]
        if degree is not None:
            f = note(scale[degree % len(scale)] + 12 * (degree // len(scale)))
            env = min(1.0, into / 0.01) * math.exp(-into * 3.0)
            v += 0.45 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
        low = bass[k % len(bass)]
        if low is not None:
            f = note(scale[low % len(scale)] - 24)
            v += 0.35 * min(1.0, into / 0.02) * math.sin(2 * math.pi * f * t)
        if beat and k % 2 == 0:
            v += 0.25 * math.sin(2 * math.pi * 60 * into) * math.exp(-into * 30)
        # Short fades at both ends keep the loop's seam from clicking.
        edge = min(1.0, i / (0.02 * RATE), (n - i) / (0.02 * RATE))
        out.append(max(-1.0, min(1.0, v * edge)))
    return out


def songs():
    return [
        (2, "title_theme.ogg", render(96, [0, 2, 4, 7, 5, 4, 2, None], [0, None, 3, None, 4, None, 0, None],
                                      MAJOR, 10.0)),
        (1, "matchday_a.ogg", render(112, [4, 4, 5, 7, 5, 4, 2, 0], [0, 0, 3, 3, 4, 4, 0, 0], MINOR, 8.0)),
        (1, "matchday_b.ogg", render(104, [0, None, 2, 4, 2, None, 1, None], [0, None, 5, None, 3, None, 4, None],
                                     MAJOR, 8.0)),
        (3, "sting_win.ogg", render(140, [0, 2, 4, 7, 7, None], [0, None, 4, None, 0, None], MAJOR, 3.0, False)),
        (5, "prematch.ogg", render(124, [7, 6, 4, 2, 4, 6, 7, None], [0, 0, 0, 0, 5, 5, 4, 4], MINOR, 8.0)),
        (9, "sting_loss.ogg", render(80, [4, 3, 2, 0, None, None], [0, None, 5, None, 0, None], MINOR, 3.0, False)),
    ]


def encode(samples, path):
    pcm = b"".join(struct.pack("<h", int(v * 0.6 * 32767)) for v in samples)
    with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
        raw.write(pcm)
        raw.flush()
        subprocess.run(["oggenc", "--quiet", "--raw", "--raw-bits=16", "--raw-chan=1", "--raw-rate=%d" % RATE,
                        "--serial", "5758", "-q", "0", "-o", path, raw.name], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "game"))
    args = parser.parse_args()
    folder = os.path.join(args.out, "sfx", "music")
    os.makedirs(folder, exist_ok=True)
    lines = ["# The game's music: a style (0-13) and an Ogg file of this folder a line.",
             "# Written by tools/make_music.py."]
    for style, name, samples in songs():
        encode(samples, os.path.join(folder, name))
        lines.append("%d %s" % (style, name))
    with open(os.path.join(folder, "music.MUS"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
