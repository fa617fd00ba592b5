#!/usr/bin/env python3
"""Writes the sample world's models (ball, player, goal, pitch) as ".qom"
files into <data folder>/Models: version 8, one mesh per file keyed
"MOD_<title>", positions, normals and one UV set, one draw group."""
import math
import os
import struct
import sys


def mesh_record(positions, normals, uvs, indices, shader):
    return mesh_block(positions, normals, uvs, indices, [(len(indices), 0, len(positions), shader)])


def mesh_block(positions, normals, uvs, indices, groups, bone_info=0, skin=b""):
    """One mesh record of format version 8: the vertex planes, the indices, the
    draw groups (index count, base vertex, vertex count, shader) in index
    order, the unused word and, for a skinned mesh, its skin section."""
    n = len(positions)
    out = struct.pack("<II", 0x002 | 0x010 | (1 << 8), bone_info)
    out += struct.pack("<I", n)
    for p in positions:
        out += struct.pack("<3f", *p)
    for v in normals:
        out += struct.pack("<3f", *v)
    for t in uvs:
        out += struct.pack("<2f", *t)
    out += struct.pack("<I", len(indices))
    out += b"".join(struct.pack("<I", i) for i in indices)
    out += struct.pack("<H", len(groups))
    for count, base, vertices, shader in groups:
        name = shader.encode("ascii") + b"\0"
        out += struct.pack("<III", count, base, vertices) + struct.pack("<B", len(name)) + name
    out += struct.pack("<I", 0)
    return out + skin


def qom(key, record):
    return qom_file([(key, record)])


def node_record(translation=(0.0, 0.0, 0.0), attach=0):
    # Identity rotation and unit scale; the scale fields do not enter the matrix.
    return (struct.pack("<HHH", 0, attach, 0) + struct.pack("<3f", *translation) + struct.pack("<4f", 0, 0, 0, 1) +
            struct.pack("<3f", 1, 1, 1) + struct.pack("<4f", 0, 0, 0, 1) + struct.pack("<I", 0))


def name_field(name, size):
    data = name.encode("ascii")
    assert len(data) < size, name
    return data.ljust(size, b"\0")


def subtree(nodes):
    """Nodes (name, translation, attach, children) as the file's tree: each node,
    its children's subtree, then its next sibling; a zero byte ends a list."""
    out = b""
    for name, translation, attach, children in nodes:
        out += b"\1" + name_field(name, 32) + node_record(translation, attach) + subtree(children)
    return out + b"\0"


def qom_file(meshes, roots=(), bones=b""):
    """A ".qom" file: meshes are (key, record) pairs; roots are (name, children)
    trees whose nodes name the meshes "MOD_<node>"; `bones`, the bone records of
    the first root's skinned mesh, follow the first root's tree."""
    at = 4 + 2 + 40 * len(meshes) + 2 + 40 * len(roots)
    offsets = []
    for _, record in meshes:
        offsets.append(at)
        at += len(record)
    trees = []
    for i, (name, children) in enumerate(roots):
        tree = node_record() + subtree(children) + b"\0" + (bones if i == 0 else b"")
        trees.append((at, tree))
        at += len(tree)
    out = struct.pack("<IH", 8 << 16, len(meshes))
    for (key, _), offset in zip(meshes, offsets):
        out += name_field(key, 32) + struct.pack("<II", offset, 0)
    out += struct.pack("<H", len(roots))
    for (name, _), (offset, _) in zip(roots, trees):
        out += name_field(name, 32) + struct.pack("<II", offset, 0)
    out += b"".join(record for _, record in meshes)
    return out + b"".join(tree for _, tree in trees)


def box(cx, cy, cz, sx, sy, sz, positions, normals, uvs, indices):
    for axis in range(3):
        for side in (1.0, -1.0):
            n = [0.0, 0.0, 0.0]
            n[axis] = side
            u_axis, v_axis = (axis + 1) % 3, (axis + 2) % 3
            base = len(positions)
            for c in range(4):
                p = [0.0, 0.0, 0.0]
                p[axis] = side
                p[u_axis] = 1.0 if c & 1 else -1.0
                p[v_axis] = 1.0 if c & 2 else -1.0
                positions.append((cx + p[0] * sx, cy + p[1] * sy, cz + p[2] * sz))
                normals.append(tuple(n))
                uvs.append((float(c & 1), float((c >> 1) & 1)))
            quad = (0, 1, 3, 0, 3, 2) if side > 0 else (0, 3, 1, 0, 2, 3)
            indices.extend(base + i for i in quad)


def ball():
    positions, normals, uvs, indices = [], [], [], []
    rings, segments, radius = 8, 12, 0.11
    for r in range(rings + 1):
        theta = math.pi * r / rings
        for s in range(segments + 1):
            phi = 2 * math.pi * s / segments
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            positions.append(tuple(radius * c for c in n))
            normals.append(n)
            uvs.append((s / segments, r / rings))
    for r in range(rings):
        for s in range(segments):
            a = r * (segments + 1) + s
            b = a + segments + 1
            indices.extend((a, a + 1, b, a + 1, b + 1, b))
    return mesh_record(positions, normals, uvs, indices, "Ball")


def boxes(parts, shader):
    positions, normals, uvs, indices = [], [], [], []
    for part in parts:
        box(*part, positions, normals, uvs, indices)
    return mesh_record(positions, normals, uvs, indices, shader)


def pitch():
    w, l = 34.0, 52.5
    positions = [(-w, 0.0, -l), (w, 0.0, -l), (-w, 0.0, l), (w, 0.0, l)]
    normals = [(0.0, 1.0, 0.0)] * 4
    uvs = [(0.0, 0.0), (1.0, 0.0), (0.0, 1.0), (1.0, 1.0)]
    return mesh_record(positions, normals, uvs, [0, 2, 1, 1, 2, 3], "Pitch")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sample_models.py <data folder>")
    folder = os.path.join(sys.argv[1], "Models")
    os.makedirs(folder, exist_ok=True)
    models = {
        "Ball": ball(),
        "Player": boxes([(0, 0.45, 0, 0.15, 0.45, 0.1), (0, 1.1, 0, 0.22, 0.2, 0.12), (0, 1.5, 0, 0.12, 0.12, 0.12)],
                        "Player"),
        "Goal": boxes([(-3.66, 1.22, 0, 0.06, 1.22, 0.06), (3.66, 1.22, 0, 0.06, 1.22, 0.06),
                       (0, 2.44, 0, 3.72, 0.06, 0.06)], "Goal"),
        "Pitch": pitch(),
    }
    for title, record in models.items():
        with open(os.path.join(folder, title + ".qom"), "wb") as f:
            f.write(qom("MOD_" + title, record))


if __name__ == "__main__":
    main()
