#!/usr/bin/env python3
"""Writes the sample data of the 3-D match into the game folder: models,
the player's animation set, textures, texts, the match's scene objects, the
players' positioning schemes and the scripts the match calls. Everything is
plain geometry and flat colours with invented names; the same files every run.

    python3 tools/make_match_assets.py [--out game]

The sounds come from tools/make_match_sounds.sh; the interface's images (the
scoreboard's "simulador\\" ones among them) from tools/make_ui_art.py."""
import argparse
import math
import os
import re
import struct
import zlib

from make_sample_anims import CHANNEL, POSITION, ROTATION, key_list, qva, rot_x, rot_y
from make_sample_models import box, mesh_block, qom_file

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# --- models -----------------------------------------------------------------


# Every draw group's shader name, as the models name them.
SHADERS = set()


class Mesh:
    """Vertices, indices and draw groups built part by part."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices, self.groups = [], [], [], [], []

    def group(self, shader, build):
        SHADERS.add(shader)
        first_index, first_vertex = len(self.indices), len(self.positions)
        build(self)
        self.groups.append((len(self.indices) - first_index, first_vertex, len(self.positions) - first_vertex, shader))

    def box(self, centre, half):
        box(*centre, *half, self.positions, self.normals, self.uvs, self.indices)

    def quad(self, corners, normal):
        base = len(self.positions)
        for i, c in enumerate(corners):
            self.positions.append(c)
            self.normals.append(normal)
            self.uvs.append((float(i & 1), float(i >> 1)))
        self.indices.extend(base + i for i in (0, 1, 3, 0, 3, 2))

    def record(self, bone_info=0, skin=b""):
        return mesh_block(self.positions, self.normals, self.uvs, self.indices, self.groups, bone_info, skin)


def one_box(shader, centre, half):
    m = Mesh()
    m.group(shader, lambda m: m.box(centre, half))
    return m.record()


def node(name, children=(), translation=(0.0, 0.0, 0.0), attach=0):
    return (name, translation, attach, list(children))


def sphere(radius, shader):
    m = Mesh()

    def build(m):
        rings, segments = 8, 12
        for r in range(rings + 1):
            theta = math.pi * r / rings
            for s in range(segments + 1):
                phi = 2 * math.pi * s / segments
                n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
                m.positions.append(tuple(radius * c for c in n))
                m.normals.append(n)
                m.uvs.append((s / segments, r / rings))
        for r in range(rings):
            for s in range(segments):
                a = r * (segments + 1) + s
                b = a + segments + 1
                m.indices.extend((a, a + 1, b, a + 1, b + 1, b))

    m.group(shader, build)
    return m


def ball(title):
    # The ball is drawn at 0.26 of its model: 0.11 m of radius on the pitch.
    return qom_file([("MOD_" + title, sphere(0.11 / 0.26, "Balon").record())])


def net_grid(m, corner, u_axis, v_axis, nu, nv, normal):
    """A grid of nu x nv quads from `corner` along the two edge vectors."""
    base = len(m.positions)
    for j in range(nv + 1):
        for i in range(nu + 1):
            p = tuple(corner[k] + u_axis[k] * i / nu + v_axis[k] * j / nv for k in range(3))
            m.positions.append(p)
            m.normals.append(normal)
            m.uvs.append((i / nu, j / nv))
    for j in range(nv):
        for i in range(nu):
            a = base + j * (nu + 1) + i
            b, c, d = a + 1, a + nu + 1, a + nu + 2
            m.indices.extend((a, c, b, b, c, d))


def goal():
    """Posts and bar at the mouth (z = 0), the net behind it at negative z:
    roof, two sides and back as grids of the "RED" material."""
    w, h, d = 3.66, 2.44, 2.5
    m = Mesh()
    m.group("Porteria_Marco", lambda m: [m.box((-w, h / 2, 0), (0.06, h / 2, 0.06)),
                                         m.box((w, h / 2, 0), (0.06, h / 2, 0.06)),
                                         m.box((0, h, 0), (w + 0.06, 0.06, 0.06))])

    def net(m):
        first = len(m.indices)
        net_grid(m, (w, h, -d), (-2 * w, 0, 0), (0, 0, d), 12, 5, (0.0, 1.0, 0.0))  # roof
        net_grid(m, (w, 0, 0), (0, 0, -d), (0, h, 0), 5, 5, (1.0, 0.0, 0.0))  # side at +x
        net_grid(m, (-w, 0, -d), (0, 0, d), (0, h, 0), 5, 5, (-1.0, 0.0, 0.0))  # side at -x
        net_grid(m, (-w, 0, -d), (2 * w, 0, 0), (0, h, 0), 12, 5, (0.0, 0.0, -1.0))  # back
        # The net reads each face's kind from its winding: roof up, sides out, back away from the pitch.
        fix_winding(m, first)

    m.group("RED", net)
    return qom_file([("MOD_Porteria", m.record())])


def fix_winding(m, first_index):
    """Turns each triangle from `first_index` on so that its normal follows the stored vertex normal."""
    for t in range(first_index, len(m.indices), 3):
        a, b, c = m.indices[t:t + 3]
        pa, pb, pc = m.positions[a], m.positions[b], m.positions[c]
        e1 = [pb[k] - pa[k] for k in range(3)]
        e2 = [pc[k] - pb[k] for k in range(3)]
        n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(n[k] * m.normals[a][k] for k in range(3)) < 0:
            m.indices[t + 1], m.indices[t + 2] = c, b


def pitch_model(level):
    """The pitch in two grass halves and the advertising perimeter around it."""
    title = "Campo_%d_A" % level
    w, l = 34.0, 52.5
    up = (0.0, 1.0, 0.0)
    halves = []
    for z0, z1 in ((-l - 3, 0.0), (0.0, l + 3)):
        m = Mesh()
        m.group("Grass", lambda m: m.quad([(-w - 3, 0.0, z0), (w + 3, 0.0, z0), (-w - 3, 0.0, z1),
                                           (w + 3, 0.0, z1)], up))
        fix_winding(m, 0)
        halves.append(m.record())
    boards = Mesh()
    for k in range(6):
        letter = "ABCDEF"[k]
        z = -l + (2 * l) * (k + 0.5) / 6
        boards.group("Adverperim_A_Logo_%sA_D" % letter, lambda m: m.box((w + 4.0, 0.45, z), (0.05, 0.45, l / 6)))
    for k in range(6):
        letter = "ABCDEF"[k]
        z = -l + (2 * l) * (k + 0.5) / 6
        boards.group("Adverperim_B_Logo_%sA_D" % letter, lambda m: m.box((-w - 4.0, 0.45, z), (0.05, 0.45, l / 6)))
    ends = Mesh()
    ends.group("Adverperim_A_Logo_AA_D", lambda m: [m.box((0, 0.45, l + 4.0), (w, 0.45, 0.05)),
                                                     m.box((0, 0.45, -l - 4.0), (w, 0.45, 0.05))])
    meshes = [("MOD_Cesped", halves[0]), ("MOD_Cesped_2", halves[1]),
              ("MOD_AdvertisingPerimeter_Bandas", boards.record()),
              ("MOD_AdvertisingPerimeter_Fondos", ends.record())]
    children = [node("Cesped"), node("Cesped_2"), node("AdvertisingPerimeter_Bandas"),
                node("AdvertisingPerimeter_Fondos")]
    return title, qom_file(meshes, [(title, children)])


def stadium_pitch():
    """The stadium screen's pitch: two grass halves, the left one's material first (the view gives each its shader)."""
    w, l = 37.0, 55.5
    up = (0.0, 1.0, 0.0)
    m = Mesh()
    for x0, x1 in ((-w, 0.0), (0.0, w)):
        m.group("Grass", lambda m: m.quad([(x0, 0.0, -l), (x1, 0.0, -l), (x0, 0.0, l), (x1, 0.0, l)], up))
    fix_winding(m, 0)
    # A slab under the grass gives the model a volume: a flat box is culled as empty.
    m.group("Grass", lambda m: m.box((0.0, -0.35, 0.0), (w, 0.05, l)))
    return qom_file([("MOD_Campo", m.record())])


def skydome():
    m = sphere(400.0, "Skydome")
    # Seen from inside: turn every triangle.
    for t in range(0, len(m.indices), 3):
        m.indices[t + 1], m.indices[t + 2] = m.indices[t + 2], m.indices[t + 1]
    m.normals = [tuple(-c for c in n) for n in m.normals]
    return qom_file([("MOD_Skydome", m.record())])


# The four stands: their side (x or z axis and sign) and how far out they stand.
STANDS = [("Grada_1", 0, 1.0), ("Grada_2", 0, -1.0), ("Grada_3", 2, 1.0), ("Grada_4", 2, -1.0)]


def stand(name, axis, sign):
    """A stand: the terraced block, the crowd's seat quads ("CROWD_POSITIONS_SJ")
    on its steps and, for stands along the pitch's length, a roof node "COVER"."""
    near = 42.0 if axis == 0 else 60.0
    length = 55.0 if axis == 0 else 38.0

    def place(d, along, y):
        # d: distance out from the pitch; along: position along the stand.
        return (sign * d, y, along) if axis == 0 else (along, y, sign * d)

    body = Mesh()
    body.group("Stand", lambda m: [m.box(place(near + 2 + 3 * s, 0.0, 1.5 + 1.5 * s), (1.5, 1.5 + 1.5 * s, length))
                                   if axis == 0 else
                                   m.box(place(near + 2 + 3 * s, 0.0, 1.5 + 1.5 * s), (length, 1.5 + 1.5 * s, 1.5))
                                   for s in range(3)])
    crowd = Mesh()

    def seats(m):
        normal = place(-1.0, 0.0, 0.0)
        normal = tuple(float(c) for c in (normal[0] / near if axis == 0 else 0.0, 0.0,
                                          normal[2] / near if axis == 2 else 0.0))
        for s in range(3):
            d, y = near + 1.0 + 3 * s, 3.05 + 3 * s
            for k in range(6):
                a = -length + 2 * length * k / 6 + 1.0
                b = a + 2 * length / 6 - 2.0
                m.quad([place(d, a, y), place(d, b, y), place(d + 1.5, a, y), place(d + 1.5, b, y)], (0.0, 1.0, 0.0))

    crowd.group("CROWD_POSITIONS_SJ", seats)
    fix_winding(crowd, 0)
    meshes = [("MOD_" + name, body.record()), ("MOD_CROWD_POSITIONS_SJ", crowd.record())]
    children = [node("CROWD_POSITIONS_SJ")]
    if axis == 0:
        roof = Mesh()
        roof.group("Roof", lambda m: m.box(place(near + 5, 0.0, 14.0), (6.0, 0.2, length)))
        meshes.append(("MOD_COVER_Tejado", roof.record()))
        children.append(node("COVER_Tejado"))
    return qom_file(meshes, [(name, children)])


def stadium_base():
    m = Mesh()
    # The composition lowers the base by 1: its ground lies just below the grass, never level with it.
    # A rim around the pitch's 37 x 55.5: the stadium screen, which does not lower it, sees the grass inside.
    m.group("CURB", lambda m: [m.box((38.5, 0.48, 0.0), (1.5, 0.5, 58.0)), m.box((-38.5, 0.48, 0.0), (1.5, 0.5, 58.0)),
                               m.box((0.0, 0.48, 56.75), (37.0, 0.5, 1.25)),
                               m.box((0.0, 0.48, -56.75), (37.0, 0.5, 1.25))])
    lights = Mesh()
    lights.group("Floodlight", lambda m: [m.box((x, 15.0, z), (0.3, 15.0, 0.3))
                                          for x, z in ((25, 50), (-25, 50), (25, -50), (-25, -50), (-25, -16),
                                                       (-25, 16))])
    return qom_file([("MOD_Estadio_Base", m.record()), ("MOD_Torres", lights.record())],
                    [("Estadio_Base", [node("Torres")])])


def surroundings():
    m = Mesh()
    m.group("BUILDINGS_B", lambda m: [m.box((x, 8.0, z), (6.0, 8.0, 6.0))
                                      for x, z in ((-90, -110), (95, -100), (-100, 105), (90, 115))])
    return qom_file([("MOD_Entorno", m.record())])


def seat(title, back):
    m = Mesh()
    m.group("Seat", lambda m: [m.box((0.0, 0.22, 0.0), (0.22, 0.04, 0.2)), m.box((0.0, 0.22 + back, -0.2),
                                                                                   (0.22, back, 0.03))])
    return qom_file([("MOD_" + title, m.record())])


def spectator(title, colour_shader):
    m = Mesh()
    m.group(colour_shader, lambda m: [m.box((0.0, 0.45, 0.0), (0.2, 0.45, 0.12)), m.box((0.0, 1.05, 0.0),
                                                                                          (0.12, 0.12, 0.12))])
    return qom_file([("MOD_" + title, m.record())])


# Bones of the player, in the standard biped order: name, parent, rest position in the model.
PLAYER_BONES = [
    ("Root", -1, (0.0, 0.9, 0.0)), ("Pelvis", 0, (0.0, 0.9, 0.0)), ("Spine", 1, (0.0, 1.0, 0.0)),
    ("Spine1", 2, (0.0, 1.2, 0.0)), ("L Thigh", 1, (0.1, 0.88, 0.0)), ("R Thigh", 1, (-0.1, 0.88, 0.0)),
    ("L Calf", 4, (0.1, 0.48, 0.0)), ("R Calf", 5, (-0.1, 0.48, 0.0)), ("L Foot", 6, (0.1, 0.08, 0.0)),
    ("R Foot", 7, (-0.1, 0.08, 0.0)), ("L Toe0", 8, (0.1, 0.03, 0.1)), ("R Toe0", 9, (-0.1, 0.03, 0.1)),
    ("Neck", 3, (0.0, 1.45, 0.0)), ("Head", 12, (0.0, 1.55, 0.0)), ("L Clavicle", 3, (0.05, 1.42, 0.0)),
    ("R Clavicle", 3, (-0.05, 1.42, 0.0)), ("L UpperArm", 14, (0.2, 1.42, 0.0)),
    ("R UpperArm", 15, (-0.2, 1.42, 0.0)), ("L Forearm", 16, (0.4, 1.17, -0.03)),
    ("R Forearm", 17, (-0.4, 1.17, -0.03)), ("L Hand", 18, (0.58, 0.93, -0.06)),
    ("R Hand", 19, (-0.58, 0.93, -0.06)),
]
HEAD_BONE = 13
BIPED_ORDER = 0x20000


# Where each bone's box samples the kit mask (KitPlayerTemplateMask: shirt, shorts, socks and bare skin in
# its four quarters), and its least half size: limbs thick enough to be seen from the stands' distance, within
# the model's old height (its feet and head top unchanged).
SHIRT, SHORTS, SOCKS, SKIN = (0.1, 0.1), (0.9, 0.1), (0.1, 0.9), (0.9, 0.9)
PLAYER_LOOK = {
    0: (SHORTS, (0.05, 0.05, 0.05)), 1: (SHORTS, (0.17, 0.1, 0.11)), 2: (SHIRT, (0.18, 0.1, 0.11)),
    3: (SHIRT, (0.2, 0.125, 0.12)), 4: (SHORTS, (0.085, 0.2, 0.085)), 5: (SHORTS, (0.085, 0.2, 0.085)),
    6: (SOCKS, (0.065, 0.2, 0.065)), 7: (SOCKS, (0.065, 0.2, 0.065)), 8: (SOCKS, (0.06, 0.05, 0.1)),
    9: (SOCKS, (0.06, 0.05, 0.1)), 10: (SOCKS, (0.06, 0.05, 0.05)), 11: (SOCKS, (0.06, 0.05, 0.05)),
    12: (SKIN, (0.06, 0.05, 0.06)), 13: (SKIN, (0.11, 0.11, 0.12)), 14: (SHIRT, (0.08, 0.07, 0.08)),
    15: (SHIRT, (0.08, 0.07, 0.08)), 16: (SHIRT, (0.07, 0.07, 0.07)), 17: (SHIRT, (0.07, 0.07, 0.07)),
    18: (SKIN, (0.05, 0.05, 0.05)), 19: (SKIN, (0.05, 0.05, 0.05)), 20: (SKIN, (0.05, 0.05, 0.04)),
    21: (SKIN, (0.05, 0.05, 0.04)),
}


def limb_box(index):
    """The box of a bone of the player: its centre, half size and the point of the kit mask it samples."""
    name, parent, at = PLAYER_BONES[index]
    end = at
    for j, (_, p, child) in enumerate(PLAYER_BONES):
        if p == index and j != index:
            end = child
            break
    uv, least = PLAYER_LOOK[index]
    centre = tuple((at[k] + end[k]) / 2 for k in range(3))
    half = tuple(max(abs(at[k] - end[k]) / 2, least[k]) for k in range(3))
    if index in (20, 21):
        centre = at
    if index == HEAD_BONE:
        # The head's top stays where it was (1.6 m): the model's height scales every player's body.
        centre = (at[0], at[1] - 0.06, at[2])
    return centre, half, uv


def player():
    """The skinned player: a box per bone, the head in a group of its own
    ("HEAD"), the body in "BASE"; nodes "D_BALON", "Glove_Left" and "Glove_Right".
    Each box samples one quarter of the kit mask, so the shirt, shorts and
    socks show the kit's colours whole."""
    m = Mesh()
    owner = []

    def limb(index):
        centre, half, uv = limb_box(index)
        before = len(m.positions)
        m.box(centre, half)
        owner.extend([index] * (len(m.positions) - before))
        m.uvs[before:] = [uv] * (len(m.positions) - before)

    m.group("Soccer_Player_BASE", lambda m: [limb(i) for i in range(len(PLAYER_BONES)) if i != HEAD_BONE])
    m.group("Soccer_Player_HEAD", lambda m: limb(HEAD_BONE))
    # Skin: every vertex wholly on its bone; offsets in the bone's frame (rest rotation identity).
    records = b""
    for v, bone in enumerate(owner):
        at = PLAYER_BONES[bone][2]
        offset = tuple(m.positions[v][k] - at[k] for k in range(3))
        records += struct.pack("<I", v) + bytes([bone, 0, 0, 0, 0, 0, 0, 0]) + struct.pack("<I", 0)
        records += struct.pack("<4f", *offset, 1.0)
    # The loader re-expresses skinned normals in the bone frame turned a quarter about y (the biped's bone
    # axes); these bones have no such turn, so the normals are stored turned by it and come out unchanged.
    m.normals = [(nz, ny, -nx) for nx, ny, nz in m.normals]
    n = len(m.positions)
    skin = struct.pack("<II", n, 1) + struct.pack("<II", 1, n) + records + struct.pack("<I", 0xFFFFF) * n
    bones = b""
    for name, parent, at in PLAYER_BONES:
        base = PLAYER_BONES[parent][2] if parent >= 0 else (0.0, 0.0, 0.0)
        local = tuple(at[k] - base[k] for k in range(3))
        bones += struct.pack("<I", 5) + name.encode("ascii").ljust(12, b"\0") + struct.pack("<3f", *local)
        bones += struct.pack("<4f", 0, 0, 0, 1) + bytes([255 if parent < 0 else parent])
    dummy = one_box("Soccer_Player_BASE", (0.0, 0.0, 0.0), (0.01, 0.01, 0.01))
    gloves = [one_box("Glove", PLAYER_BONES[b][2], (0.06, 0.06, 0.05)) for b in (20, 21)]
    meshes = [("MOD_Jugador", m.record(len(PLAYER_BONES) | BIPED_ORDER, skin)), ("MOD_D_BALON", dummy),
              ("MOD_Glove_Left", gloves[0]), ("MOD_Glove_Right", gloves[1])]
    children = [node("D_BALON", translation=(0.0, 0.11, 0.35)), node("Glove_Left", attach=0x1000 | 20),
                node("Glove_Right", attach=0x1000 | 21)]
    return qom_file(meshes, [("Jugador", children)], bones)


def kit_editor_player():
    """The team editor's kit preview: the player's boxes standing still, unskinned, in one draw group whose
    material the editor replaces by the kit's. Turned to face -z, towards a camera looking along +z, and
    centred on its box, which the preview frames. Each face spans its garment's quarter of the kit mask, kept
    clear of the quarter's edges by more than half a texel, so the template's colour areas show on it."""
    m = Mesh()

    def build(m):
        for index in range(len(PLAYER_BONES)):
            centre, half, uv = limb_box(index)
            before = len(m.positions)
            m.box(centre, half)
            corner = tuple(0.0 if c < 0.5 else 0.5 for c in uv)
            m.uvs[before:] = [tuple(corner[k] + 0.04 + t[k] * 0.42 for k in range(2)) for t in m.uvs[before:]]

    m.group("Soccer_Player_BASE", build)
    low = [min(p[k] for p in m.positions) for k in range(3)]
    high = [max(p[k] for p in m.positions) for k in range(3)]
    mid = [(low[k] + high[k]) / 2 for k in range(3)]
    # Half a turn about y keeps the faces' winding.
    m.positions = [(mid[0] - x, y - mid[1], mid[2] - z) for x, y, z in m.positions]
    m.normals = [(-x, y, -z) for x, y, z in m.normals]
    return qom_file([("MOD_Kit_Editor_Player", m.record())])


def hair(style, size):
    m = Mesh()
    m.group("Soccer_Player_Hair", lambda m: m.box((0.0, 1.63511 + 0.1, 0.0), size))
    return qom_file([("MOD_Jugador_Hair_" + style, m.record())])


def selected_fx():
    m = Mesh()
    m.group("SelectedPlayerFX_Ring", lambda m: m.quad([(-0.8, 0.02, -0.8), (0.8, 0.02, -0.8), (-0.8, 0.02, 0.8),
                                                      (0.8, 0.02, 0.8)], (0.0, 1.0, 0.0)))
    m.group("SelectedPlayerFX_Arrow", lambda m: m.box((0.0, 2.2, 0.0), (0.1, 0.15, 0.1)))
    fix_winding(m, 0)
    return qom_file([("MOD_SelectedPlayerFX", m.record())])


def models():
    out = {
        "Balon.qom": ball("Balon"),
        "Soccer_Ball.qom": ball("Soccer_Ball"),
        "Porteria.qom": goal(),
        "Campo.qom": stadium_pitch(),
        "Stadium\\Skydome.qom": skydome(),
        "Stadium\\Estadio_Base.qom": stadium_base(),
        "Stadium\\Entorno.qom": surroundings(),
        "Jugador.qom": player(),
        "Kit_Editor_Player.qom": kit_editor_player(),
        "Jugador_Hair_Crop.qom": hair("Crop", (0.12, 0.03, 0.12)),
        "Jugador_Hair_Medium.qom": hair("Medium", (0.13, 0.06, 0.13)),
        "Jugador_Hair_Rasta.qom": hair("Rasta", (0.14, 0.12, 0.14)),
        "SelectedPlayerFX.qom": selected_fx(),
        # A unit cube standing on the ground: the stadium's facilities scale it.
        "Cube.qom": qom_file([("MOD_Cube", one_box("Cube", (0.0, 0.5, 0.0), (0.5, 0.5, 0.5)))]),
        "invit.qom": seat("invit", 0.3),
    }
    for level in range(6):
        title, data = pitch_model(level)
        out[title + ".qom"] = data
    for name, axis, sign in STANDS:
        out["Stadium\\%s.qom" % name] = stand(name, axis, sign)
    for k, letter in enumerate("abcd"):
        out["Seat_A%s.qom" % letter] = seat("Seat_A" + letter, 0.2 + 0.05 * k)
    for name in SPECTATORS + FANS:
        out["Crowd\\%s.qom" % name] = spectator(name, "Crowd")
    return out


SPECTATORS = ["Espectador_A", "Espectador_B", "Espectador_C"]
FANS = ["Hincha_Local", "Hincha_Visitante"]

# --- animations ---------------------------------------------------------------

HIP = 0.045  # root height as stored: the loader scales it by the root bone's length and lifts it to the hip


def still(duration):
    return key_list(POSITION | CHANNEL, 0, [(0.0, (0.0, HIP, 0.0)), (duration, (0.0, HIP, 0.0))])


def swing(channel, duration, amplitude, axis=rot_x, cycles=1):
    times = [duration * i / 8 for i in range(9)]
    return key_list(ROTATION | CHANNEL, channel,
                    [(t, axis(amplitude * math.sin(2 * math.pi * cycles * t / duration))) for t in times])


def motion(kind, duration):
    """A few key lists per kind of movement; the events sit at fixed times."""
    if kind == "idle":
        return [still(duration), swing(2, duration, 0.03)]
    if kind in ("walk", "run", "drive"):
        stride = {"walk": 0.3, "run": 0.6, "drive": 0.45}[kind]
        move = key_list(POSITION, 0, [(0.0, (0.0, 0.0, 0.0)), (duration, (0.0, 0.0, duration * 4.0 * stride))])
        return [move, still(duration), swing(4, duration, stride), swing(5, duration, -stride),
                swing(16, duration, -stride * 0.6), swing(17, duration, stride * 0.6)]
    if kind == "kick":
        keys = [(0.0, 0.0), (duration * 0.3, -0.9), (duration * 0.45, 1.2), (duration, 0.0)]
        return [still(duration), key_list(ROTATION | CHANNEL, 5, [(t, rot_x(a)) for t, a in keys])]
    if kind == "head":
        keys = [(0.0, 0.0), (duration * 0.4, -0.5), (duration * 0.5, 0.4), (duration, 0.0)]
        return [still(duration), key_list(ROTATION | CHANNEL, 2, [(t, rot_x(a)) for t, a in keys])]
    if kind == "throw":
        keys = [(0.0, 0.0), (duration * 0.4, -2.5), (duration * 0.6, -0.5), (duration, 0.0)]
        return [still(duration), key_list(ROTATION | CHANNEL, 17, [(t, rot_x(a)) for t, a in keys]),
                key_list(ROTATION | CHANNEL, 16, [(t, rot_x(a)) for t, a in keys])]
    if kind == "dive":
        keys = [(0.0, 0.0), (duration * 0.4, 1.2), (duration, 1.2)]
        return [still(duration), key_list(ROTATION | CHANNEL, 1, [(t, rot_y(0.0)) for t, _ in keys]),
                key_list(ROTATION | CHANNEL, 16, [(t, rot_x(-a)) for t, a in keys]),
                key_list(ROTATION | CHANNEL, 17, [(t, rot_x(-a)) for t, a in keys])]
    if kind == "tackle":
        keys = [(0.0, 0.0), (duration * 0.4, 1.0), (duration, 0.0)]
        return [still(duration), key_list(ROTATION | CHANNEL, 4, [(t, rot_x(-a)) for t, a in keys])]
    if kind == "fall":
        # Down to the grass and lying there: the root sinks as the body turns flat.
        height = [(0.0, HIP), (duration * 0.5, -0.62), (duration, -0.62)]
        turn = [(0.0, 0.0), (duration * 0.5, 1.5707964), (duration, 1.5707964)]
        return [key_list(POSITION | CHANNEL, 0, [(t, (0.0, y, 0.0)) for t, y in height]),
                key_list(ROTATION | CHANNEL, 0, [(t, rot_x(a)) for t, a in turn])]
    if kind == "rise":
        height = [(0.0, -0.62), (duration * 0.6, HIP), (duration, HIP)]
        turn = [(0.0, 1.5707964), (duration * 0.6, 0.0), (duration, 0.0)]
        return [key_list(POSITION | CHANNEL, 0, [(t, (0.0, y, 0.0)) for t, y in height]),
                key_list(ROTATION | CHANNEL, 0, [(t, rot_x(a)) for t, a in turn])]
    if kind == "jump":
        height = [(0.0, HIP), (duration * 0.5, HIP + 0.4), (duration, HIP)]
        return [key_list(POSITION | CHANNEL, 0, [(t, (0.0, y, 0.0)) for t, y in height])]
    if kind == "arms":
        return [still(duration), swing(16, duration, -2.2, cycles=2), swing(17, duration, -2.2, cycles=2)]
    if kind == "turn":
        return [still(duration), key_list(ROTATION, 0, [(0.0, rot_y(0.0)), (duration, rot_y(1.5707964))])]
    raise ValueError(kind)


RIGHT_FOOT, HEAD, RIGHT_HAND = 9, 13, 21


def ev(name, time, bone=None):
    return (name, time, bone)


# name, duration, movement, labels, events
ANIMATIONS = [
    ("IDLE", 2.0, "idle", ["STOP", "SIN_BALON"], []),
    ("STOP_ATENTO", 2.0, "idle", ["STOP", "ALERTA"], []),
    ("ABOUT_TO_KICKOFF", 2.0, "idle", ["STOP"], []),
    ("CALENTAMIENTO", 2.0, "jump", ["STOP"], []),
    ("WALK", 1.0, "walk", ["HASTE_LITTLE", "SIN_BALON"], [ev("STEP_LEFT", 0.25), ev("STEP_RIGHT", 0.75)]),
    ("WALK_STOP", 0.6, "idle", ["STOP"], [ev("STEP", 0.3)]),
    ("ROT", 0.5, "turn", ["STOP"], [ev("STEP", 0.25)]),
    ("RUN_NORMAL", 0.8, "run", ["HASTE_NORMAL", "SIN_BALON"], [ev("STEP_LEFT", 0.2), ev("STEP_RIGHT", 0.6)]),
    ("RUN_GREAT", 0.7, "run", ["HASTE_GREAT", "SIN_BALON"], [ev("STEP_LEFT", 0.17), ev("STEP_RIGHT", 0.52)]),
    ("RUN_BLAZING", 0.6, "run", ["HASTE_BLAZING", "SIN_BALON"], [ev("STEP_LEFT", 0.15), ev("STEP_RIGHT", 0.45)]),
    ("CAMINANDO_PORTERO_CON_BALON", 1.0, "walk", ["GK", "CON_BALON", "HASTE_LITTLE"], [ev("STEP", 0.5)]),
    ("DRIVE_SLOW", 0.8, "drive", ["DRIVE", "CON_BALON", "HASTE_LITTLE"], [ev("DRIVE", 0.4, RIGHT_FOOT)]),
    ("DRIVE_FAST", 0.7, "drive", ["DRIVE", "CON_BALON", "HASTE_GREAT"], [ev("DRIVE", 0.35, RIGHT_FOOT)]),
    ("DRIVE_DRIBBLE", 0.8, "drive", ["DRIVE", "CON_BALON", "HASTE_NORMAL"], [ev("DRIVE", 0.4, RIGHT_FOOT)]),
    ("DRIVE_STOP", 0.6, "idle", ["DRIVE", "DRIVE_STOP", "CON_BALON"], [ev("DRIVE", 0.3, RIGHT_FOOT)]),
    ("PASS", 0.9, "kick", ["PASS"], [ev("KICK", 0.4, RIGHT_FOOT), ev("BUSY", 0.0)]),
    ("PASS_LONG", 1.0, "kick", ["PASS", "PASS_LONG"], [ev("KICK", 0.45, RIGHT_FOOT)]),
    ("PASS_TURBO", 0.8, "kick", ["PASS", "PASS_TURBO"], [ev("KICK", 0.35, RIGHT_FOOT)]),
    ("PASS_1TOUCH_SHORT", 0.6, "kick", ["PASS", "PASS_1TOUCH_SHORT"], [ev("KICK", 0.25, RIGHT_FOOT)]),
    ("PASS_FRONT", 0.9, "kick", ["PASS", "PASS_FRONT"], [ev("KICK", 0.4, RIGHT_FOOT)]),
    ("PASS_BAND", 1.2, "throw", ["PASS", "PASS_BAND"], [ev("KICK", 0.6, RIGHT_HAND)]),
    ("AUTOPASS", 0.8, "kick", ["PASS"], [ev("KICK", 0.35, RIGHT_FOOT)]),
    ("BOTA2", 0.8, "kick", ["PASS"], [ev("KICK", 0.35, RIGHT_FOOT)]),
    ("SHOOT", 1.0, "kick", ["SHOOT"], [ev("KICK", 0.45, RIGHT_FOOT), ev("BUSY", 0.0)]),
    ("REMATA_EMPALME", 0.9, "kick", ["SHOOT", "REMATA"], [ev("KICK", 0.4, RIGHT_FOOT), ev("REMATA", 0.4)]),
    ("REMATA_CABEZA", 0.9, "head", ["SHOOT", "REMATA"], [ev("KICK", 0.45, HEAD), ev("REMATA", 0.45)]),
    ("REMATA2", 0.9, "kick", ["SHOOT", "REMATA"], [ev("KICK", 0.4, RIGHT_FOOT), ev("REMATA", 0.4)]),
    ("CHILENA", 1.2, "kick", ["SHOOT", "REMATA"], [ev("KICK", 0.55, RIGHT_FOOT), ev("REMATA", 0.55),
                                                   ev("BUSY", 0.0)]),
    ("SAQUE", 1.2, "throw", ["SAQUE"], [ev("KICK", 0.6, RIGHT_HAND)]),
    ("SAQUE_MANO", 1.2, "throw", ["GK", "SAQUE"], [ev("KICK", 0.6, RIGHT_HAND)]),
    ("SAQUE_MANO_CORTO", 1.0, "throw", ["GK", "SAQUE"], [ev("KICK", 0.5, RIGHT_HAND)]),
    ("SAQUE_DESDE_MANO", 1.2, "kick", ["GK", "SAQUE"], [ev("KICK", 0.55, RIGHT_FOOT)]),
    ("CONTROL", 0.8, "idle", ["CONTROL"], [ev("CATCH", 0.3, RIGHT_FOOT)]),
    ("Control_Pecho", 0.8, "head", ["CONTROL"], [ev("CATCH", 0.35, 3)]),
    ("CONTROL_FAST", 0.6, "idle", ["CONTROL"], [ev("CATCH", 0.2, RIGHT_FOOT)]),
    ("CONTROL_TURBO", 0.5, "run", ["CONTROL"], [ev("CATCH", 0.15, RIGHT_FOOT)]),
    ("RECIBE_SOMBRERITO", 0.9, "head", ["CONTROL"], [ev("CATCH", 0.4, HEAD)]),
    ("RECOGER", 0.9, "dive", ["GK"], [ev("CATCH", 0.4, RIGHT_HAND)]),
    ("INTERCEPTA", 0.7, "kick", ["CONTROL"], [ev("CATCH", 0.3, RIGHT_FOOT)]),
    ("ENTRADA", 1.0, "tackle", ["ENTRADA"], [ev("ROBO", 0.4, RIGHT_FOOT), ev("BUSY", 0.0)]),
    ("ENTRADA_LIMPIA", 1.0, "tackle", ["ENTRADA", "ENTRADA_LIMPIA"], [ev("ROBO", 0.4, RIGHT_FOOT), ev("BUSY", 0.0)]),
    ("ENTRADA_plancha", 1.0, "tackle", ["ENTRADA"], [ev("ROBO", 0.45, RIGHT_FOOT), ev("BUSY", 0.0)]),
    ("PARADA", 1.0, "dive", ["GK", "PARADA"], [ev("CATCH", 0.35, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("PARADA_ALTA", 1.0, "jump", ["GK", "PARADA"], [ev("CATCH", 0.5, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("PARADA_SALIR", 1.0, "dive", ["GK", "PARADA"], [ev("CATCH", 0.4, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("PARADA_ESPECTACULAR", 1.3, "dive", ["GK", "PARADA"], [ev("CATCH", 0.45, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("PARADA_VASELINA", 1.1, "jump", ["GK", "PARADA"], [ev("CATCH", 0.55, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("DESPEJE_PUNOS", 1.0, "jump", ["GK", "PARADA"], [ev("KICK", 0.5, RIGHT_HAND), ev("BUSY", 0.0)]),
    ("GOLPEADO_BOCAABAJO", 1.0, "fall", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("GOLPEADO_BOCAARRIBA", 1.0, "fall", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("WAKEUP_BOCAABAJO", 1.2, "rise", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("WAKEUP_BOCAARRIBA", 1.2, "rise", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("LESION_BOCAABAJO", 2.0, "fall", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("LESION_BOCAARRIBA", 2.0, "fall", ["CAIDA"], [ev("BUSY", 0.0)]),
    ("SALTO", 1.0, "jump", ["SALTO"], [ev("BUSY", 0.0)]),
    ("BARRERA", 2.0, "idle", ["BARRERA", "STOP"], []),
    ("BARRERA_SALTO", 1.0, "jump", ["BARRERA"], [ev("BUSY", 0.0)]),
    ("CELEBRA_GOL", 2.0, "arms", ["CELEBRANDO", "BULLET_TIME_CANCEL"], [ev("BUSY", 0.0)]),
    ("CELEBRA_FINAL", 2.0, "arms", ["CELEBRANDO"], [ev("BUSY", 0.0)]),
    ("CELEBRA_FINAL_BR", 2.0, "jump", ["CELEBRANDO"], [ev("BUSY", 0.0)]),
    ("CELEBRA_FINAL_FINAL", 2.0, "arms", ["CELEBRANDO"], [ev("BUSY", 0.0)]),
    ("APLAUDE", 2.0, "arms", ["CELEBRANDO"], []),
    ("HAPPY", 2.0, "jump", ["CELEBRANDO"], []),
    ("DECEPCION", 2.0, "idle", ["STOP"], [ev("BUSY", 0.0)]),
    ("DECEPCION_FINAL", 2.0, "idle", ["STOP"], [ev("BUSY", 0.0)]),
    ("PROTESTA", 1.5, "arms", ["STOP"], [ev("BUSY", 0.0), ev("CANCEL_WITHOUT_BALL", 0.1),
                                         ev("CANCEL_OUT_OF_PLAY", 0.1)]),
]


# Events the match acts on when they fire; a tag never takes one of these names.
ACTION_EVENTS = {"KICK", "CATCH", "ROBO", "DRIVE", "BUSY", "STEP", "STEP_LEFT", "STEP_RIGHT", "REMATA",
                 "CANCEL_WITHOUT_BALL", "CANCEL_OUT_OF_PLAY"}


def tags(name, labels, events):
    """The entry's own name and its groups as events at its start: the players' leaves ask whether the
    animation playing carries the name they queued ("PASS", "CONTROL", "PARADA_ESPECTACULAR")."""
    have = {event for event, _, _ in events}
    out = []
    for tag in [name] + labels:
        if tag not in ACTION_EVENTS and tag not in have and tag not in out:
            out.append(tag)
    return [ev(tag, 0.0) for tag in out]


def anim_list():
    lines = ["ANIM_LIST", "{", "\tarray<anim> anims", "\t{"]
    for name, duration, _, labels, events in ANIMATIONS:
        events = events + tags(name, labels, events)
        lines.append("\t\t{")
        lines.append('\t\t\tfilename "Anim_Lists\\%s.qva"' % name)
        if events:
            lines.append("\t\t\tevents")
            lines.append("\t\t\t{")
            for event, time, bone in events:
                # Name, time, where on the body, bone, instances and factor, by position.
                where = "\"bone\" %d" % bone if bone is not None else "\"body\" 0"
                lines.append('\t\t\t\t{ "%s" %.3f %s 1 1 }' % (event, time, where))
            lines.append("\t\t\t}")
        lines.append("\t\t\tlabels { %s }" % " ".join('"%s"' % label for label in labels))
        lines.append("\t\t}")
    lines += ["\t}", "\tradius 0.5", '\tname "Anim_List"', "}", ""]
    return "\n".join(lines)


# Bones that some animation turns. A bone an animation leaves without keys keeps the turn the animation
# before gave it (a fall's quarter turn of the root would last through every run after it), so each
# animation keys all of them, at rest where it does not move them.
TURNED_BONES = (0, 1, 2, 4, 5, 16, 17)


def at_rest(lists, duration):
    turned = {struct.unpack_from("<II", k)[1] for k in lists if struct.unpack_from("<I", k)[0] == ROTATION | CHANNEL}
    rest = [(0.0, rot_x(0.0)), (duration, rot_x(0.0))]
    return lists + [key_list(ROTATION | CHANNEL, bone, rest) for bone in TURNED_BONES if bone not in turned]


def animations():
    return {name + ".qva": qva(duration, at_rest(motion(kind, duration), duration))
            for name, duration, kind, _, _ in ANIMATIONS}


# --- textures -----------------------------------------------------------------


def png(width, height, pixel):
    """An RGBA picture; pixel(x, y) gives (r, g, b, a)."""
    raw = b""
    for y in range(height):
        raw += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def flat(rgb, size=8, alpha=255):
    return png(size, size, lambda x, y: (*rgb, alpha))


def stripes(a, b, size=16):
    return png(size, size, lambda x, y: (*(a if (x // 4) % 2 else b), 255))


def disc(rgb, ring):
    def pixel(x, y):
        d = math.hypot(x - 7.5, y - 7.5)
        inside = (5.5 <= d <= 7.5) if ring else d <= 7.5
        return (*rgb, 255 if inside else 0)

    return png(16, 16, pixel)


# Digits of five by seven dots, for the discs' shirt numbers.
DIGITS = ["01110100011001110101110011000101110", "00100011000010000100001000010001110",
          "01110100010000100010001000100011111", "11110000010000101110000010000111110",
          "00010001100101010010111110001000010", "11111100001111000001000011000101110",
          "00110010001000011110100011000101110", "11111000010001000100010000100001000",
          "01110100011000101110100011000101110", "01110100011000101111000010001001100"]


def digit(d):
    dots = DIGITS[d]

    def pixel(x, y):
        on = 0 <= x - 1 < 5 and 0 <= y - 1 < 7 and dots[(y - 1) * 5 + (x - 1)] == "1"
        return (255, 255, 255, 255 if on else 0)

    return png(8, 9, pixel)


def arrow():
    """Laid along u as the arrows map it: the tail from u 0.07, the shaft across
    the middle rows, the head from u 0.69 to its point at 0.93."""
    def pixel(x, y):
        half = 2.5 if x < 11 else 8.0 * (15 - x) / 4.0
        return (255, 255, 255, 255 if x >= 1 and abs(y - 7.5) < half else 0)

    return png(16, 16, pixel)


def glow():
    def pixel(x, y):
        d = math.hypot((x % 8) - 3.5, (y % 8) - 3.5) / 3.5
        return (255, 255, 255, max(0, int(255 * (1 - d))))

    return png(64, 32, pixel)


# The board logos the pitch manager lists, with their colours; the sponsor names are their titles.
SPONSORS = [("Ace-Stars", 0xCA0202), ("Argenture", 0xB8B8B8), ("Ausboreal", 0x3FD0B3), ("Banco-Kadath", 0x036AAC),
            ("Bank-CYAN", 0xFFFFFF), ("BetYuggoth", 0x000000), ("Betsconn", 0x000000), ("CentralMark", 0xFFFFFF),
            ("COLD-COLA", 0xD70000), ("Coventina", 0xFFFFFF), ("Darwin", 0xA49725), ("Dianzi-Systems", 0x19429C),
            ("EAGLE-DRAFT", 0x000000), ("Enduro", 0x000000), ("Fareast", 0xFFFFFF), ("FRESH-BEE", 0xFACF00),
            ("QvSport", 0xFFFFFF), ("Gardangelo", 0xFFFFFF), ("Golch", 0xFFFFFF), ("GrandCard", 0xFFFFFF),
            ("GRAND-ORIGINAL", 0x390909), ("Heilsa", 0xFFFFFF), ("Hsecure", 0xFFFFFF), ("Ignet", 0x000000),
            ("Induction", 0x1EADAB), ("Insurance", 0xFFFFFF), ("Masina", 0xFFFFFF), ("Moneysafer", 0x00AC1C),
            ("Ormari", 0xFFFFFF), ("Rlyeh-Airways", 0x095620), ("Runner", 0x3478E7), ("SIR-BERIS", 0x307500),
            ("Solar-Power", 0xFFA808), ("SUPER-STOUT", 0x703C11), ("Telephone-TEC", 0xD1DFE0),
            ("Ulthar-Airlines", 0x132354), ("Voleda", 0xFFF152), ("WTF-Cruises", 0xF0F1FF), ("Xtreme", 0xE7D101),
            ("Yotura", 0xFFFFFF)]

SKIN_TONES = {"Fair": (230, 200, 180), "Olive": (200, 165, 120), "Brown": (140, 100, 70), "Black": (90, 60, 45)}
KIT_TEMPLATES = ["AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AK", "AL", "AM", "AN", "AP"]
GRASS = ["Stadium\\Cesped_%02d_%s" % (n, part) for n in (1, 3) for part in "ABCD"]



def rgb_of(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def textures():
    out = {
        "Particles.png": glow(),
        "Skydome_day.png": png(16, 16, lambda x, y: (110 + 5 * y, 160 + 4 * y, 230, 255)),
        "Skydome_night.png": png(16, 16, lambda x, y: (10, 14, 30 + 2 * y, 255)),
        "BUILDINGS_B.png": stripes((120, 120, 130), (90, 90, 100)),
        "BUILDINGS_B_NIGHT.png": stripes((40, 40, 60), (230, 200, 90)),
        "LM_Stand.png": flat((160, 160, 160)),
        # The stadium's build mode: one slot per repeat, and the works' hazard stripes.
        "StadiumSlot.png": png(16, 16, lambda x, y: (230, 230, 230, 255) if min(x, y, 15 - x, 15 - y) < 1
                               else (70, 110, 70, 255)),
        "stadium_facility_work.png": png(16, 16, lambda x, y: (240, 190, 30, 255) if ((x + y) // 4) % 2
                                         else (40, 40, 40, 255)),
        "zona-pase.png": disc((255, 255, 255), False),
        "flecha-jugadas.png": arrow(),
        "flecha-mov-jugador.png": arrow(),
        "chapa-centro.png": disc((255, 255, 255), False),
        "chapa-borde-continuo.png": disc((255, 255, 255), True),
        "chapa-borde-intermitente.png": disc((255, 255, 0), True),
        "marcador_ecam.png": flat((20, 30, 60), 16),
        # The kit's parts by quarter: shirt (red), shorts (green), socks (blue); the last quarter is bare skin.
        "KitPlayerTemplateMask.png": png(16, 16, lambda x, y: (255 if x < 8 and y < 8 else 0,
                                                               255 if x >= 8 and y < 8 else 0,
                                                               255 if x < 8 and y >= 8 else 0, 255)),
        "m300_body_SJ Normal.png": flat((128, 128, 255)),
    }
    for d in range(10):
        out["%d.png" % d] = digit(d)
    for tone, rgb in SKIN_TONES.items():
        out["KitPlayerHead_%s_AA_D.png" % tone] = flat(rgb)
        out["KitPlayerBody_%s_AA_D.png" % tone] = flat(rgb)
    for k, letters in enumerate(KIT_TEMPLATES):
        # Each template splits the shirt into its colour areas A, B and C by red, green and blue.
        out["KitPlayerTemplate%s.png" % letters] = png(16, 16, lambda x, y, k=k: (
            255 if (x + k) % 16 < 8 else 0, 255 if (x + k) % 16 >= 8 and y % 8 < 4 + k % 4 else 0,
            255 if (x + k) % 16 >= 8 and y % 8 >= 4 + k % 4 else 0, 255))
    # The editor's other three: hoops of A and B, halves of A and C, and a sash of B across A.
    for letters, area in (("AJ", lambda x, y: 0 if y // 2 % 2 == 0 else 1), ("AO", lambda x, y: 0 if x % 8 < 4 else 2),
                          ("AQ", lambda x, y: 1 if (x + y) % 8 < 3 else 0)):
        out["KitPlayerTemplate%s.png" % letters] = png(16, 16, lambda x, y, area=area: tuple(
            255 if area(x, y) == c else 0 for c in range(3)) + (255,))
    for name in GRASS:
        light = "13".index(name[-3]) * 10 + "ABCD".index(name[-1]) * 6
        out[name + ".png"] = stripes((40 + light, 120 + light, 40), (50 + light, 135 + light, 50))
    for name, colour in SPONSORS:
        out["Sponsors\\Transparent\\%s.png" % name] = png(32, 8, lambda x, y, c=colour: (
            *rgb_of(c if c != 0xFFFFFF else 0x202020), 255 if 2 <= y < 6 and x % 6 < 4 else 0))
        out["Sponsors\\Opaque\\%s.png" % name] = png(32, 8, lambda x, y, c=colour: (
            *rgb_of(0xFFFFFF if 2 <= y < 6 and x % 6 < 4 else c), 255))
    return out


# --- shaders ------------------------------------------------------------------

# Flat colours of the shaders the models' draw groups name (the kit set-up and
# the stadium swap the player's, boards' and buildings' materials at run time).
SHADER_COLOURS = {"BALON": (0.95, 0.95, 0.95), "PORTERIA_MARCO": (1.0, 1.0, 1.0), "RED": (0.9, 0.9, 0.9),
                  "GRASS": (0.2, 0.55, 0.2), "SKYDOME": (0.45, 0.65, 0.9), "STAND": (0.55, 0.55, 0.6),
                  "CROWD_POSITIONS_SJ": (0.3, 0.3, 0.35), "ROOF": (0.75, 0.75, 0.8), "CURB": (0.5, 0.5, 0.5),
                  "FLOODLIGHT": (0.6, 0.6, 0.6), "BUILDINGS_B": (0.6, 0.58, 0.55), "SEAT": (0.1, 0.3, 0.7),
                  "CROWD": (0.5, 0.4, 0.35), "SOCCER_PLAYER_BASE": (0.8, 0.8, 0.8),
                  "SOCCER_PLAYER_HEAD": (0.85, 0.7, 0.6), "SOCCER_PLAYER_HAIR": (0.3, 0.2, 0.1),
                  "GLOVE": (0.9, 0.9, 0.2), "SELECTEDPLAYERFX_RING": (1.0, 1.0, 0.3),
                  "SELECTEDPLAYERFX_ARROW": (1.0, 1.0, 0.3), "CUBE": (0.7, 0.7, 0.7)}


# The player's kit materials: the dressing copies one per look and fills
# their textures and colours ("Soccer_Player" on devices with pixel shaders
# 3.0, "Soccer_Player_Low" otherwise; the head's by skin tone).
PLAYER_MATERIALS = {
    "SOCCER_PLAYER": ("Soccer_Player", "vector4 g_vDiffuse { 0.70 0.70 0.70 1.0 } float g_fSpecular 0.12 "
                      "vector4 g_vEmissive { 0.30 0.30 0.30 0.0 } float g_fGloss 11.0 float g_fDepth 0.5"),
    "SOCCER_PLAYER_LOW": ("Soccer_Player_Low", "vector4 g_vDiffuse { 0.70 0.70 0.70 1.0 } float g_fSpecular 0.12 "
                          "vector4 g_vEmissive { 0.30 0.30 0.30 0.0 } float g_fGloss 11.0 float g_fDepth 0.5"),
    "SOCCER_PLAYER_HEAD": ("Soccer_Player_Head", "vector4 g_vDiffuse { 0.70 0.70 0.70 1.0 } float g_fSpecular 0.125 "
                           "vector4 g_vEmissive { 0.30 0.30 0.30 0.0 }"),
}


def shaders():
    """One shader object a draw group's shader, on the engine's flat-colour effect: "Shaders\\<NAME>.qobj"."""
    out = {}
    for name in sorted(shader.upper() for shader in SHADERS):
        if name in PLAYER_MATERIALS:
            continue
        colour = SHADER_COLOURS.get(name, (0.9, 0.9, 0.9) if name.startswith("ADVERPERIM") else None)
        assert colour, name
        out[name + ".qobj"] = ('SHADER\n{\n\tstring name "%s"\n\tresource_ex_effect effect "Constant" '
                               '{ vector4 g_vDiffuse { %.2f %.2f %.2f 1.0 } float g_fSpecular 0.1 }\n}\n'
                               % (name, *colour))
    for name, (effect, values) in sorted(PLAYER_MATERIALS.items()):
        out[name + ".qobj"] = ('SHADER\n{\n\tstring name "%s"\n\tresource_ex_effect effect "%s" { %s }\n}\n'
                               % (name, effect, values))
    return out


# --- texts --------------------------------------------------------------------

TRAITS = {"canonero": ("Cañonero", "Marca con disparos desde fuera del área.", "Sus tiros lejanos asustan."),
          "hat_trick": ("Hat-trick", "Ha marcado tres goles en un partido.", "Tres goles en un mismo partido.")}
CARDS = {"AGRESSIVENESS": "Agresividad", "BULLET_TIME_TACTICS": "Jugada a cámara lenta", "CLEAR": "Despejes",
         "DIRECT_ASSAULT": "Asalto directo", "OFFSIDES": "Fuera de juego",
         "PLAY_BETWEEN_THE_LINES": "Entre líneas", "POSSESSION": "Mantener el balón", "PRESS": "Presión",
         "SIDE_PLAY": "Juego por bandas", "TRIANGULATIONS": "Triangulaciones"}
PLATES = {"SIM_PENALTY": "Penalti", "SIM_CORNER": "Córner", "SIM_GOAL": "Gol", "SIM_OFFSIDE": "Fuera de juego",
          "SIM_SIDEBANDCLEAR": "Despeje a banda", "SIM_CLEAR": "Despeje", "SIM_COMMAND_MARK": "Marcar",
          "SIM_COMMAND_BALLPURSUE": "Ir a por el balón", "SIM_KNOCKDOWNPASS": "Pase de cabeza",
          "SIM_COMMAND_PASS": "Pasar", "SIM_COMMAND_KICK": "Chutar", "SIM_COMMAND_SEEK": "Buscar hueco",
          "SIM_GET_TRAIT": "Nuevo rasgo", "SIM_EXIT_MATCH_TITLE": "Salir del partido",
          "SIM_EXIT_MATCH_FIRST": "Se simulará el resto de la primera parte.",
          "SIM_EXIT_MATCH_SECOND": "Se simulará el resto de la segunda parte.",
          "SIM_EXIT_MATCH_EXTENSION_FIRST": "Se simulará el resto de la primera parte de la prórroga.",
          "SIM_EXIT_MATCH_EXTENSION_SECOND": "Se simulará el resto de la segunda parte de la prórroga."}
MODIFIERS = {"PASE": ("Pase", ["Corto", "Normal", "Largo"]), "TIRO": ("Tiro", ["Colocado", "Normal", "Potente"]),
             "CONDUCCION": ("Conducción", ["Poca", "Normal", "Mucha"])}
# In the order of the roles' numbers (the club's role enumeration): "MAIN_ROL_%02d" names role n.
ROLES = ["Portero", "Portero adelantado", "Carrilero", "Solo defensa", "Subir al ataque", "Marcador", "Atacante",
         "Defensivo", "Organizador", "Pivote defensivo", "Segunda punta", "Ariete", "Ofensivo", "Recuperador",
         "Todo terreno", "Rematador", "Asistente", "Con llegada", "Pasador", "Libre"]


def texts():
    t = ["/* The 3-D match's texts (generated by tools/make_match_assets.py) */"]

    def add(key, text):
        t.append('%s "%s"' % (key, text))

    for key, text in CARDS.items():
        add("SIM_CARD_" + key, text)
    for key, text in PLATES.items():
        add(key, text)
    for trait, (name, desc, desc2) in TRAITS.items():
        add("TRAIT_%s" % trait.upper(), name)
        add("TRAIT_%s_DESC" % trait.upper(), desc)
        add("TRAIT_%s_DESC_2" % trait.upper(), desc2)
    for kind, (title, values) in MODIFIERS.items():
        add("SCR_TACTICAS_MODIFICADORES_" + kind, title)
        for i, text in enumerate(values):
            add("SCR_TACTICAS_MODIFICADORES_%s_%02d" % (kind, i), text)
    add("SCR_TACTICAS_MODIFICADORES_ROL", "Rol")
    for i, role in enumerate(ROLES):
        add("MAIN_ROL_%02d" % i, role)
    add("SCR_FINAL_PARTIDO_TIRADORES", "Lanzadores")
    add("SCR_FINAL_PARTIDO_TITULARES", "Titulares")
    add("SCR_FINAL_PARTIDO_PENALTI_GOL", "Gol")
    for i, text in enumerate(["Fallo", "Parada", "Al palo", "Fuera"]):
        add("SCR_FINAL_PARTIDO_PENALTI_FALLO_%d" % i, text)
    add("MSG_BOX_OK", "Aceptar")
    add("MSG_BOX_CANCEL", "Cancelar")
    return "\n".join(t) + "\n"


# --- scene objects ------------------------------------------------------------

SCENE_MARK = "// The 3-D match's objects (generated by tools/make_match_assets.py)"


def light(name, d, ambient, glows, size, fog, icon, sun=False):
    """A light preset; `sun` marks a day preset, whose sun casts the shadow map (a night one has floodlights)."""
    c = lambda v: "{ %.2f %.2f %.2f 1 }" % v
    return "\n".join([
        "\t\t{", '\t\t\tname "%s"' % name, "\t\t\tlight_dir %s" % c(d), "\t\t\tlight_ambient %s" % c(ambient),
        "\t\t\tlight_glows %s" % c(glows), "\t\t\tglows_size %.1f" % size, "\t\t\tfog_color %s" % c(fog)] +
        (["\t\t\tshadow_maps yes"] if sun else []) + ['\t\t\tweather_icon "%s"' % icon, "\t\t}"])


def scene_objects():
    strings = lambda names: "{ %s }" % " ".join('"%s"' % n for n in names)
    waypoint = lambda pos, target: "{ pos { %.1f %.1f %.1f } target { %.1f %.1f %.1f } up { 0 1 0 } fov 0.8 }" % (
        *pos, *target)
    lines = [SCENE_MARK, "qvn_params", "{", "\tlight_params", "\t{",
             light("noche", (0.6, 0.6, 0.7), (0.3, 0.3, 0.35), (1.0, 0.95, 0.8), 70.0, (0.05, 0.05, 0.1), "noche"),
             light("dia", (1.0, 0.95, 0.85), (0.6, 0.6, 0.6), (0.0, 0.0, 0.0), 70.0, (0.6, 0.7, 0.8), "sol", sun=True),
             "\t}",
             "\tcrowd_characters %s" % strings(SPECTATORS),
             "\tcrowd_characters_players %s" % strings(FANS),
             "\tboots", "\t{", "\t\t{ probability 0.6 color { 0.05 0.05 0.05 1 } }",
             "\t\t{ probability 0.4 color { 1 1 1 1 } }", "\t}", "}",
             "intro_cameras", "{", "\tcameras", "\t{"]
    for stand, axis, sign in STANDS:
        pos = (sign * 30.0, 12.0, 0.0) if axis == 0 else (0.0, 12.0, sign * 45.0)
        end = (sign * 15.0, 4.0, 10.0) if axis == 0 else (10.0, 4.0, sign * 25.0)
        lines += ["\t\t{", '\t\t\tcompatible_stands { "Stadium\\\\%s" }' % stand, "\t\t\twaypoints", "\t\t\t{",
                  "\t\t\t\t" + waypoint(pos, (0.0, 0.0, 0.0)), "\t\t\t\t" + waypoint(end, (0.0, 1.0, 0.0)),
                  "\t\t\t}", "\t\t}"]
    lines += ["\t}", "}", "comments_params", "{", "\tparams", "\t{"]
    for code, delays, period, priority in COMMENT_PARAMS:
        lines.append('\t\t{ name "%s" min_delay %.1f max_delay %.1f min_period %.1f priority %d }' %
                     (code, delays[0], delays[1], period, priority))
    lines += ["\t}", '\tdefault { name "" min_delay 0 max_delay 10 min_period 0 priority 1 }', "}",
              "stadium_params", "{",
              "\tcameras_info { { pos { 0 60 -120 } target { 0 0 0 } fov 0.8 } }",
              "\tcameras_build { { pos { 0 140 -90 } target { 0 0 0 } fov 0.9 } }",
              "\tlights_dir_info { { light_yaw -1.2 light_pitch -0.8 light_color { 1 0.95 0.85 1 } } }",
              "\tlight_ambient_info { 0.5 0.5 0.55 1 }", "\tfog_dist_min_info 150", "\tfog_dist_max_info 600",
              "\tfog_color_info { 0.6 0.7 0.8 1 }",
              "\tlights_dir_build { { light_yaw -1.2 light_pitch -1.2 light_color { 1 1 1 1 } } }",
              "\tlight_ambient_build { 0.6 0.6 0.6 1 }", "\tdof_blur 40", "}"]
    return "\n".join(lines) + "\n"


def scene_file(existing):
    head = existing.split(SCENE_MARK)[0].rstrip("\n")
    return head + "\n\n" + scene_objects()


# --- commentary ---------------------------------------------------------------

# Commentary codes the match raises (one or two takes each); the numbered ones in their first forms.
COMMENT_CODES = ["GOLENT", "GOLCEN", "PENALT", "PARDES", "SOMBRE", "PAREDE", "VASELI", "RD8POS", "CUCORL01S",
                 "MINU01", "MINU45", "MINU90", "FALTA", "TARAMA", "TARROJ", "FUERAJ", "CORNER", "PALOPO",
                 "PARADA", "INICIO", "DESCAN", "FINALP"]
# name prefix, (min, max) delay, min period, priority
COMMENT_PARAMS = [("GOL", (0.0, 1.0), 0.0, 3), ("PENALT", (0.0, 2.0), 0.0, 3), ("MINU", (0.0, 5.0), 30.0, 1),
                  ("TAR", (0.0, 2.0), 5.0, 2)]

# --- positioning ----------------------------------------------------------------

COLS, ROWS = 4, 5  # ball cells along the length and across the width


def formations():
    """The predefined schemes of the club model (name from the enumeration,
    cell of each line-up index from its table), read from its source."""
    header = open(os.path.join(ROOT, "src", "club", "QvnTactica.h")).read()
    source = open(os.path.join(ROOT, "src", "club", "QvnTactica.cpp")).read()
    names = ["-".join(digits) for digits in re.findall(r"QVN_ESQPREDEF_(\d+)\s*[=,]", header)]
    table = source[source.index("kEsquemas["):]
    table = table[:table.index("};")]
    cells = [(int(x), int(y)) for x, y in re.findall(r"\{\s*(\d+),\s*(\d+),\s*[A-Z]+\s*\}", table)]
    assert len(cells) == 11 * len(names), (len(cells), names)
    return [(name, cells[11 * i:11 * i + 11]) for i, name in enumerate(names)]


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def positions(cells, col, row):
    """Attack and defence points (across the width, along the length from the
    own goal, both 0..1) of the eleven for the ball in one cell: the block
    follows the ball up the pitch and leans to its side; in defence it is
    narrower and deeper."""
    ball_length, ball_width = (col + 0.5) / COLS, (row + 0.5) / ROWS
    out = []
    for i, (x, y) in enumerate(cells):
        across, along = y / 10.0, x / 10.0
        if i == 0:
            attack = (0.5 + 0.1 * (ball_width - 0.5), 0.02 + 0.12 * ball_length)
            defense = (0.5 + 0.15 * (ball_width - 0.5), 0.02 + 0.05 * ball_length)
        else:
            attack = (clamp(across + 0.2 * (ball_width - 0.5), 0.04, 0.96),
                      clamp(0.1 + 0.55 * along + 0.3 * ball_length, 0.05, 0.95))
            defense = (clamp(0.1 + 0.8 * across + 0.3 * (ball_width - 0.5), 0.06, 0.94),
                       clamp(0.06 + 0.45 * along + 0.25 * ball_length, 0.05, 0.8))
        out.append((attack, defense))
    return out


def positioning():
    lines = ["PLAYER_POSITIONING", "{", "\tarray<player_positioning_scheme> positioning", "\t{"]
    for name, cells in formations():
        lines += ["\t\t{", '\t\t\tstring name "%s"' % name,
                  "\t\t\tarray2d<array_player_positioning_pos> positioning", "\t\t\t{",
                  "\t\t\t\tncols %d" % COLS, "\t\t\t\tnrows %d" % ROWS]
        for col in range(COLS):
            for row in range(ROWS):
                players = " ".join("{ { %.3f %.3f } { %.3f %.3f } }" % (*a, *d) for a, d in positions(cells, col, row))
                lines.append("\t\t\t\t{ %s }" % players)
        lines += ["\t\t\t}", "\t\t}"]
    return "\n".join(lines + ["\t}", "}", ""])


# --- scripts --------------------------------------------------------------------


def script():
    names = "\n".join('    "%s",' % name for name, _ in SPONSORS)
    return SCRIPT % {"names": names}


SCRIPT = """-- The match's side of the scripts for the sample world (generated by
-- tools/make_match_assets.py): the sponsors shown on the boards and the
-- provisional table's hook.

-- The sponsor names the boards cycle through; each has its logos under
-- "Sponsors\\\\Transparent\\\\" and "Sponsors\\\\Opaque\\\\".
Sponsor = rawget(_G, "Sponsor") or {}
Sponsor.Names = {
%(names)s
}

function Sponsor.LengthNames()
    return #Sponsor.Names
end

-- The stadium class lives in QvnStadium.lua; the table hook keeps its last
-- call there.
Stadium = rawget(_G, "Stadium") or {}

-- Called when the provisional table of the match's competition changes.
function CreateClassification(newTable, refTable, equipo, minuto, partido, golesLocal, golesVisitante, jugador,
                              estadio)
    Stadium.ultimaClasificacion = {
        nueva = newTable, anterior = refTable, equipo = equipo, minuto = minuto, partido = partido,
        golesLocal = golesLocal, golesVisitante = golesVisitante, jugador = jugador, estadio = estadio,
    }
end
"""

# --- output ---------------------------------------------------------------------


def outputs(out):
    """Every file this script writes: path under the game folder to bytes."""
    files = {}
    for name, data in models().items():
        files["Models/" + name.replace("\\", "/")] = data
    for name, text in shaders().items():
        files["Shaders/" + name] = text.encode("ascii")
    for name, data in animations().items():
        files["Anim_Lists/" + name] = data
    files["Anim_Lists/Anim_List.qobj"] = anim_list().encode("ascii")
    for name, data in textures().items():
        files["textures/" + name.replace("\\", "/")] = data
    files["text/TranslateTableSIM.esp"] = texts().encode("cp1252")
    files["data/player_positioning.txt"] = positioning().encode("ascii")
    files["scripts/QvnPartido3D.lua"] = script().encode("ascii")
    scene = os.path.join(out, "scene.qet")
    existing = open(scene, encoding="cp1252").read() if os.path.exists(scene) else ""
    files["scene.qet"] = scene_file(existing).encode("cp1252")
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "game"))
    args = parser.parse_args()
    for rel, data in sorted(outputs(args.out).items()):
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
