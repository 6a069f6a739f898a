#!/usr/bin/env python3
"""Writes the dressing of the drift arenas: scenes/prefabs/props/<Arena>Dressing.json, one prefab
per arena that its scene file names. Around the floor: the ground outside the walls, and where the
floor has an open edge a drop (the floor's plinth and a plain far below); painted lines and drift
circles on the asphalt; tyre walls in the corners (with colliders), kerbs along the drop, lamps and
a grandstand outside the walls, advertising boards along the walls' inner faces (read from the
arena scene files). Edit the tables, run this, commit the files. `--check` only compares: it fails
when a committed file differs from what this writes."""
import json
import pathlib
import sys
import random

from generated_files import GeneratedFiles

DROP = -60.0     # m: the plain below the arenas (cars are caught at their fall height above it)
OUTER = 320.0    # m: how far the ground reaches beyond the floor

# floor (x0, x1, z0, z1); open edges (side, from, to) where the ground gives way to the drop;
# walls (x0, x1, z0, z1) their lines for lamps and lines; drift circles (x, z, radius);
# tyre walls (x, z, along "x" or "z", length); the stand (x, z, facing yaw degrees, length)
SCENES = {"DriftArena": "drift_arena.json", "DriftArena1": "drift_arena_1.json",
          "DriftArena2": "drift_arena_2.json"}

ARENAS = {
    "DriftArena": {
        "floor": (-60, 60, -60, 60),
        "open": [("N", -12, 12)],
        "circles": [(0, -10, 12), (-30, 25, 9), (30, 25, 9)],
        "tyres": [(-57.5, -54, "z", 7), (57.5, -54, "z", 7), (-54, -57.5, "x", 7),
                  (54, -57.5, "x", 7), (-57.5, 54, "z", 7), (57.5, 54, "z", 7)],
        "lamps": [(-64, z) for z in (-45, -15, 15, 45)] + [(64, z) for z in (-45, -15, 15, 45)],
        "stand": (0, -68, 180, 50),
        "kerbs": [("N", -12, 12)],
    },
    "DriftArena1": {
        "floor": (-50, 50, -80, 80),
        "open": [("E", -20, 20)],
        "circles": [(0, -45, 13), (-28, 50, 9)],
        "tyres": [(-47.5, -74, "z", 8), (47.5, -74, "z", 8), (-47.5, 74, "z", 8),
                  (47.5, 74, "z", 8), (-6, -3, "x", 8)],
        "lamps": [(-54, z) for z in (-60, -30, 0, 30, 60)] + [(x, 84) for x in (-25, 25)],
        "stand": (-58, 0, -90, 60),
        "kerbs": [("E", -20, 20)],
    },
    "DriftArena2": {
        "floor": (-45, 45, -55, 55),
        "open": [("W", -55, -15), ("S", -45 - OUTER, -15), ("E", -55, -46)],
        "circles": [(5, -20, 11), (-20, 20, 8)],
        "tyres": [(42.5, 40, "z", 8), (-42.5, 40, "z", 8), (40, 42.5, "x", 8),
                  (40, -52.5, "x", 8)],
        "lamps": [(x, 50) for x in (-35, -10, 15, 40)] + [(50, z) for z in (-30, 0, 30)],
        "stand": (0, 63, 0, 50),
        "kerbs": [("W", -55, -15), ("S", -45, -15)],
    },
}

GROUND = "#66724a"
ROCK = "#6f6255"
PLAIN = "#33423a"
PAINT = "#e6e4dc"


def obj(name, position, scale, mesh, colour, rotation=None, shadows=True, collider=False,
        tag=None):
    o = {"name": name, "position": [round(v, 3) for v in position],
         "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour}]}
    if not shadows:
        o["components"][0]["castShadows"] = False
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if rotation:
        o["rotation"] = rotation
    if tag:
        o["tag"] = tag
    return o


def box_between(name, x0, x1, y0, y1, z0, z1, mesh, colour, shadows=False):
    return obj(name, [(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2],
               [x1 - x0, y1 - y0, z1 - z0], mesh, colour, shadows=shadows)


def cut(lo, hi, holes):
    """The parts of [lo, hi] outside the holes."""
    parts, at = [], lo
    for a, b in sorted(holes):
        a, b = max(a, lo), min(b, hi)
        if b <= a:
            continue
        if a > at:
            parts.append((at, a))
        at = max(at, b)
    if at < hi:
        parts.append((at, hi))
    return parts


def slab(name, x0, x1, z0, z1):
    """Grass on top of rock: seen from above a field, at a drop a cliff face."""
    return [box_between(name, x0, x1, -0.6, -0.02, z0, z1, "terrain", GROUND),
            box_between(name + "_Rock", x0, x1, DROP, -0.6, z0, z1, "terrain", ROCK)]


def ground(a):
    x0, x1, z0, z1 = a["floor"]
    holes = {s: [(f, t) for side, f, t in a["open"] if side == s] for s in "NSEW"}
    out = []
    # North and south strips reach round the corners; east and west ones sit between them.
    for i, (xa, xb) in enumerate(cut(x0 - OUTER, x1 + OUTER, holes["N"])):
        out += slab(f"Ground_N{i}", xa, xb, z1, z1 + OUTER)
    for i, (xa, xb) in enumerate(cut(x0 - OUTER, x1 + OUTER, holes["S"])):
        out += slab(f"Ground_S{i}", xa, xb, z0 - OUTER, z0)
    for i, (za, zb) in enumerate(cut(z0, z1, holes["E"])):
        out += slab(f"Ground_E{i}", x1, x1 + OUTER, za, zb)
    for i, (za, zb) in enumerate(cut(z0, z1, holes["W"])):
        out += slab(f"Ground_W{i}", x0 - OUTER, x0, za, zb)
    # The rock under the floor shows where the floor ends at a drop; the plain lies far below.
    out.append(box_between("Plinth", x0, x1, DROP, -1.0, z0, z1, "terrain", ROCK))
    out.append(box_between("Plain", x0 - 2 * OUTER, x1 + 2 * OUTER, DROP - 1, DROP,
                           z0 - 2 * OUTER, z1 + 2 * OUTER, "terrain", PLAIN))
    return out


def lines(a):
    x0, x1, z0, z1 = a["floor"]
    y, w, inset = 0.006, 0.15, 2.5
    out = []
    for i, (x, z, r) in enumerate(a["circles"]):
        out.append(obj(f"Circle_{i}", [x, y, z], [2 * r, 1, 2 * r], "ring", PAINT, shadows=False))
        out.append(obj(f"Circle_{i}_Centre", [x, y, z], [0.8, 0.01, 0.8], "box", PAINT,
                       shadows=False))
    # A border line round the floor, broken where it is open.
    holes = {s: [(f, t) for side, f, t in a["open"] if side == s] for s in "NSEW"}
    for s, (fixed, lo, hi) in {"N": (z1 - inset, x0 + inset, x1 - inset),
                               "S": (z0 + inset, x0 + inset, x1 - inset),
                               "E": (x1 - inset, z0 + inset, z1 - inset),
                               "W": (x0 + inset, z0 + inset, z1 - inset)}.items():
        for i, (a0, a1) in enumerate(cut(lo, hi, [(f - inset, t + inset) for f, t in holes[s]])):
            if s in "NS":
                out.append(obj(f"Line_{s}{i}", [(a0 + a1) / 2, y, fixed], [a1 - a0, 0.01, w],
                               "box", PAINT, shadows=False))
            else:
                out.append(obj(f"Line_{s}{i}", [fixed, y, (a0 + a1) / 2], [w, 0.01, a1 - a0],
                               "box", PAINT, shadows=False))
    return out


def kerbs(a):
    x0, x1, z0, z1 = a["floor"]
    out, step, depth = [], 1.0, 0.9
    for s, f, t in a["kerbs"]:
        for k in range(int((t - f) / step)):
            c = f + (k + 0.5) * step
            colour = "#c8242b" if k % 2 == 0 else "#eeeeee"
            name = f"Kerb_{s}{len(out)}"
            if s == "N":
                out.append(obj(name, [c, 0.02, z1 - depth / 2], [step, 0.04, depth], "box",
                               colour, shadows=False))
            elif s == "S":
                out.append(obj(name, [c, 0.02, z0 + depth / 2], [step, 0.04, depth], "box",
                               colour, shadows=False))
            elif s == "E":
                out.append(obj(name, [x1 - depth / 2, 0.02, c], [depth, 0.04, step], "box",
                               colour, shadows=False))
            else:
                out.append(obj(name, [x0 + depth / 2, 0.02, c], [depth, 0.04, step], "box",
                               colour, shadows=False))
    return out


def tyre_walls(a):
    out = []
    pitch, colours = 0.66, ["#1b1b1d", "#1b1b1d", "#d9d9d9"]
    for i, (x, z, along, length) in enumerate(a["tyres"]):
        n = int(length / pitch)
        row = {"name": f"TyreWall_{i}", "position": [x, 0, z], "tag": "Wall", "children": []}
        # One collider the length of the row; the tyres are looks only.
        size = [length, 1.0, 0.75] if along == "x" else [0.75, 1.0, length]
        row["children"].append({"name": "Collider", "position": [0, 0.5, 0], "scale": size,
                                "tag": "Wall", "components": [{"type": "BoxCollider"}]})
        for k in range(n):
            off = -length / 2 + (k + 0.5) * pitch
            for level in range(3):
                p = [off, 0.15 + level * 0.3, 0] if along == "x" else [0, 0.15 + level * 0.3, off]
                row["children"].append(obj(f"Tyre_{k}_{level}", p, [0.64, 0.3, 0.64], "cylinder",
                                           colours[(k + level) % 3]))
        out.append(row)
    return out


def lamps(a):
    out = []
    for i, (x, z) in enumerate(a["lamps"]):
        lamp = {"name": f"Lamp_{i}", "position": [x, 0, z], "children": [
            obj("Pole", [0, 5, 0], [0.22, 10, 0.22], "cylinder", "#8a8f96"),
            obj("Head", [0, 10.1, 0], [0.9, 0.25, 0.9], "lamp", "#fff2cf")]}
        out.append(lamp)
    return out


def stand(a):
    x, z, yaw, length = a["stand"]
    rng = random.Random(int(x * 31 + z * 17 + length))
    parts = []
    # Rows rise away from the arena (local +z); the stand faces local -z.
    for step in range(5):
        h = 0.8 * (step + 1)
        parts.append(obj(f"Step_{step}", [0, h / 2, step * 1.2], [length, h, 1.2], "box",
                         "#9aa0a8"))
    parts.append(obj("Back", [0, 4.5, 6.3], [length, 9, 0.4], "box", "#6e7680"))
    parts.append(obj("Roof", [0, 9.2, 3.0], [length + 1, 0.3, 7.5], "box", "#c03a2b",
                     rotation=[-6, 0, 0]))
    for k in range(0, int(length), 10):
        parts.append(obj(f"Post_{k}", [-length / 2 + k + 0.5, 4.5, -0.4], [0.25, 9, 0.25],
                         "box", "#5b626b"))
    crowd = ["#d35400", "#2980b9", "#f1c40f", "#ecf0f1", "#27ae60", "#8e44ad", "#c0392b"]
    for step in range(1, 5):
        for k in range(int(length / 1.3)):
            if rng.random() < 0.35:
                continue
            parts.append(obj(f"Fan_{step}_{k}",
                             [-length / 2 + 0.6 + k * 1.3 + rng.uniform(-0.2, 0.2),
                              0.8 * (step + 1) + 0.45, step * 1.2 - 0.1],
                             [0.45, 0.9, 0.35], "box", rng.choice(crowd)))
    return [{"name": "Stand", "position": [x, 0, z], "rotation": [0, yaw, 0], "children": parts}]


BOARDS = ["#1f5fa8", "#e8e8e8", "#c8242b", "#f2b62c", "#1d1f24", "#2e8b57"]


def boards(name):
    """Advertising boards along the inner face of the arena's walls (looks only: the wall's own
    collider stops the car 5 cm behind them), in plain colours with a white top rail."""
    scene = json.loads((pathlib.Path(__file__).resolve().parent.parent / "scenes" /
                        SCENES[name]).read_text())
    out, rng = [], random.Random(len(name))
    for o in scene["objects"]:
        if not o["name"].startswith("Wall") or "scale" not in o:
            continue
        (x, _, z), (sx, sy, sz) = o["position"], o["scale"]
        along_x = sx > sz
        length = sx if along_x else sz
        # The face towards the arena's middle.
        if along_x:
            face_z = z - sz / 2 - 0.03 if z > 0 else z + sz / 2 + 0.03
        else:
            face_x = x - sx / 2 - 0.03 if x > 0 else x + sx / 2 + 0.03
        count = max(1, int(length // 8))
        step = length / count
        for k in range(count):
            c = -length / 2 + (k + 0.5) * step
            colour = rng.choice(BOARDS)
            h = sy * 0.7
            if along_x:
                pos, size = [x + c, h / 2 + 0.1, face_z], [step - 0.3, h, 0.05]
            else:
                pos, size = [face_x, h / 2 + 0.1, z + c], [0.05, h, step - 0.3]
            out.append(obj(f"Board_{o['name']}_{k}", pos, size, "box", colour, shadows=False))
            rail = list(pos)
            rail[1] = h + 0.14
            out.append(obj(f"Rail_{o['name']}_{k}", rail, [size[0], 0.06, size[2]], "box",
                           "#f4f4f4", shadows=False))
    return out


def main():
    files = GeneratedFiles("tools/make_arena_props.py", sys.argv[1:])
    out = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "prefabs" / "props"
    for name, a in ARENAS.items():
        prefab = {"name": "Dressing", "children": ground(a) + lines(a) + kerbs(a) +
                  tyre_walls(a) + lamps(a) + stand(a) + boards(name)}
        # One object a line: the files stay short and a changed prop is a one-line change.
        rows = ",\n".join("  " + json.dumps(child) for child in prefab["children"])
        files.write(out / f"{name}Dressing.json",
              '{"name": "Dressing", "children": [\n' + rows + "\n]}\n")
    return files.finish()


if __name__ == "__main__":
    sys.exit(main())
