#!/usr/bin/env python3
"""Writes the sample world's animations (idle, run, kick) as .qva files.

Run from the repository root: python3 tools/make_sample_anims.py
The files go to game/Anim_Lists/. One animated object, "Jugador", whose bone
channels follow the biped order (0 Root, 1 Pelvis, 2 Spine, 4/5 thighs, 6/7 calves).
"""
import math
import os
import struct

POSITION, ROTATION, CHANNEL, TCB = 0x1, 0x2, 0x80, 0x80000000  # file encoding of the list flags


def rot_x(a):
    return (math.sin(a / 2), 0.0, 0.0, math.cos(a / 2))


def rot_y(a):
    return (0.0, math.sin(a / 2), 0.0, math.cos(a / 2))


def key_list(flags, channel, keys):
    out = struct.pack("<IIIH", flags, channel, 0, len(keys))
    for t, fields in keys:
        out += struct.pack("<f", t) + struct.pack("<%df" % len(fields), *fields)
    return out


def qva(duration, lists):
    out = b"AN\x03\x00" + struct.pack("<If3f4f", 1 << 12, duration, 0, 0, 0, 0, 0, 0, 1)
    out += b"Jugador".ljust(32, b"\0") + struct.pack("<Hf", len(lists), 1.0 / 30.0)
    return out + b"".join(lists)


def sway(channel, times, angles, axis=rot_x):
    return key_list(ROTATION | CHANNEL, channel, [(t, axis(a)) for t, a in zip(times, angles)])


def idle():
    times = [0.0, 1.0, 2.0]
    return qva(2.0, [
        key_list(POSITION | CHANNEL, 0, [(t, (0.0, y, 0.0)) for t, y in zip(times, [0.0, -0.02, 0.0])]),
        sway(2, times, [0.0, 0.04, 0.0]),
        sway(1, times, [0.0, 0.03, 0.0], rot_y),
    ])


def run():
    times = [0.0, 0.2, 0.4, 0.6, 0.8]
    stride = [0.5, 0.0, -0.5, 0.0, 0.5]
    return qva(0.8, [
        key_list(POSITION, 0, [(0.0, (0.0, 0.0, 0.0)), (0.8, (0.0, 0.0, 4.0))]),
        key_list(POSITION | CHANNEL, 0, [(t, (0.0, 0.03 * abs(s), 0.0)) for t, s in zip(times, stride)]),
        sway(4, times, stride),
        sway(5, times, [-s for s in stride]),
        sway(6, times, [0.4 + 0.3 * s for s in stride]),
        sway(7, times, [0.4 - 0.3 * s for s in stride]),
    ])


def kick():
    # The kicking leg winds back, then swings through with eased TCB keys.
    keys = [(0.0, 0.0), (0.5, -1.0), (0.8, 1.4), (1.2, 0.0)]
    tcb = []
    for t, a in keys:
        tcb.append((t, rot_x(a) + (0.0, 0.0, 0.0, 1.0) + (0.0, 0.0, 0.0, 1.0) + (0.2, 0.2)))
    tcb_list = key_list(ROTATION | CHANNEL | TCB, 5, tcb)
    return qva(1.2, [
        key_list(POSITION | CHANNEL, 0, [(0.0, (0.0, 0.0, 0.0)), (1.2, (0.0, 0.0, 0.0))]),
        tcb_list,
        sway(7, [t for t, _ in keys], [0.0, 1.2, 0.1, 0.0]),
        sway(2, [0.0, 0.6, 1.2], [0.0, -0.2, 0.0], rot_y),
    ])


def main():
    folder = os.path.join("game", "Anim_Lists")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("idle", idle()), ("run", run()), ("kick", kick())):
        with open(os.path.join(folder, name + ".qva"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
