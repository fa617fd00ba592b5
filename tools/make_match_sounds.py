#!/usr/bin/env python3
"""Writes the 3-D match's sample sounds into the game folder: short synthetic
tones and noises (whistles, crowd, ball contacts, weather, a heartbeat and
one take per commentary code), encoded with oggenc (Debian's vorbis-tools)
with a fixed stream serial, so the same files come out every run.

    python3 tools/make_match_sounds.py [--out game]"""
import argparse
import math
import os
import random
import struct
import subprocess
import tempfile

from make_match_assets import COMMENT_CODES, ROOT

RATE = 22050


def tone(freqs, seconds, trill=0.0):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        wobble = 1.0 + 0.06 * math.sin(2 * math.pi * trill * t) if trill else 1.0
        v = sum(math.sin(2 * math.pi * f * wobble * t) for f in freqs) / len(freqs)
        out.append(v * min(1.0, (n - i) / (0.05 * RATE), i / (0.01 * RATE)))
    return out


def noise(seconds, seed, smooth=0.0, pulse=0.0):
    """Filtered noise; `pulse` (Hz) swells it in and out like a chanting crowd."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1.0, 1.0)
        swell = 0.6 + 0.4 * math.sin(2 * math.pi * pulse * i / RATE) if pulse else 1.0
        out.append(last * swell * min(1.0, (n - i) / (0.05 * RATE), i / (0.02 * RATE)))
    return out


def thump(freq, seconds, beats=1):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = (i % (n // beats)) / RATE
        out.append(math.sin(2 * math.pi * freq * t) * math.exp(-t * 25))
    return out


def sounds():
    s = {
        "Silbato_inicial": tone([2800, 3300], 0.5, trill=30),
        "Silbato_Falta": tone([2800, 3300], 0.3, trill=30),
        "Silbato_Final_Medio_Tiempo": tone([2800, 3300], 0.4, trill=30) + tone([2800, 3300], 0.4, trill=30),
        "Silbato_Final_Partido": tone([2800, 3300], 0.3, trill=30) * 3,
        "gol_local": noise(1.0, 11, 0.3, pulse=3),
        "gol_visitante": noise(1.0, 12, 0.5, pulse=2),
        "falla_gol_local": noise(0.8, 13, 0.7),
        "falla_gol_visitante": noise(0.8, 14, 0.8),
        "Balon_Vs_Cesped": thump(90, 0.15),
        "Balon_Vs_Pie_Debil": thump(180, 0.12),
        "Balon_Vs_Pie_Medio": thump(160, 0.15),
        "Balon_Vs_Pie_Fuerte": thump(140, 0.2),
        "Balon_Vs_Porteria_Debil": tone([900], 0.15),
        "Balon_Vs_porteria_Medio": tone([850], 0.2),
        "Balon_Vs_Porteria_Fuerte": tone([800], 0.3),
        "Balon_Vs_Red": noise(0.25, 15, 0.9),
        "latido": thump(60, 0.8, beats=2),
        "thunder": noise(1.2, 16, 0.97),
        "rain_medium": noise(1.0, 17, 0.1),
    }
    for k, name in enumerate(["ambiente_inicial", "ambiente_normal", "ambiente_perdiendo", "ambiente_local_cerca",
                              "ambiente_visitante_cerca", "ambiente_ganando", "ambiente_ganando_menos_gente",
                              "ambiente_ganando_espana", "ambiente_ganando_italia", "ambiente_ganando_inglaterra",
                              "ambiente_ganando_alemania"]):
        s[name] = noise(1.0, 100 + k, 0.85, pulse=0.5 + 0.25 * k)
    comments = {}
    for k, code in enumerate(COMMENT_CODES):
        # A short pair of tones stands for the spoken line: "CODE01S.ogg", or the code as it stands when it
        # already carries its take number.
        name = code if code[-1].isdigit() or code.endswith("S") else code + "01S"
        comments[name + ".ogg"] = tone([300 + 20 * k, 450 + 20 * k], 0.4)
    return s, comments


def encode(samples, path):
    pcm = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 0.5 * 32767)) for v in samples)
    with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
        raw.write(pcm)
        raw.flush()
        subprocess.run(["oggenc", "--quiet", "--raw", "--raw-bits=16", "--raw-chan=1", "--raw-rate=%d" % RATE,
                        "--serial", "5757", "-q", "0", "-o", path, raw.name], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "game"))
    args = parser.parse_args()
    effects, comments = sounds()
    for folder, files in (("sfx", {name + ".ogg": s for name, s in effects.items()}),
                          (os.path.join("sfx", "comments"), comments)):
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
        for name, samples in sorted(files.items()):
            encode(samples, os.path.join(args.out, folder, name))


if __name__ == "__main__":
    main()
