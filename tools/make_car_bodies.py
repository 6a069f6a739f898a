#!/usr/bin/env python3
"""Writes the car body prefabs: scenes/prefabs/cars/bodies/<Shape>.json (drift preset) and
Road<Shape>.json (road preset) for each body shape, and parts/Wheel.json. The meshes
"body_<shape>" and "glass_<shape>" are made by the game (platform/desktop/car_meshes.cpp) to the
figures below; this places the separate parts (bumpers, grille, lamps, spoiler, load bed, wheels).
The cars themselves (<Name>.json) are variants that pick a body and paint its "Body"; on the cars
the catalogue (scenes/catalogue.json) gives spoilers, this also writes their "hide", "children"
and "components": the spoiler variants under "Spoilers" in place of the fixed spoiler and the
switcher that shows the stored one, so the garage and every driving scene show the same parts.
The rest of a car file (its prefab, name and overrides) is kept as written.
Edit the tables, run this, commit the files. `--check` only compares: it fails when a committed
file differs from what this writes."""
import json
import pathlib
import sys

from generated_files import GeneratedFiles

# Metres, +z forward: rear and front ends, half width, head- and tail-light heights, the fixed
# spoiler's place and size (the garage's spoiler variants sit where it does).
BODIES = {
    "Hatchback": {"mesh": "hatchback", "rear": -1.85, "front": 2.0, "half": 0.86, "head": 0.66,
                  "tail": 0.8, "spoiler": [0, 1.42, -1.72], "wing": [1.45, 0.05, 0.28]},
    "Coupe": {"mesh": "coupe", "rear": -2.15, "front": 2.15, "half": 0.88, "head": 0.6,
              "tail": 0.74, "spoiler": [0, 0.98, -1.98], "wing": [1.45, 0.05, 0.28]},
    "Saloon": {"mesh": "saloon", "rear": -2.3, "front": 2.3, "half": 0.88, "head": 0.64,
               "tail": 0.8, "spoiler": [0, 0.97, -2.08], "wing": [1.3, 0.04, 0.18]},
    "Pickup": {"mesh": "pickup", "rear": -2.45, "front": 2.35, "half": 0.9, "head": 0.8,
               "tail": 0.88, "spoiler": [0, 1.2, -2.36], "wing": [1.5, 0.04, 0.14]},
}

# Wheel centres: where the physics puts them.
WHEELS = [("Wheel_FL", -0.84, 1.28), ("Wheel_FR", 0.84, 1.28), ("Wheel_RL", -0.84, -1.25),
          ("Wheel_RR", 0.84, -1.25)]


def r(values):
    return [round(v, 3) for v in values]


def part(name, position, scale, colour, mesh="box"):
    return {"name": name, "position": r(position), "scale": r(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour}]}


def body(name, b):
    front, rear, half, shape = b["front"], b["rear"], b["half"], b["mesh"]
    children = [
        part("Body", [0, 0, 0], [1, 1, 1], "#d8dce3", f"body_{shape}"),
        part("Glass", [0, 0, 0], [1, 1, 1], "#1b2430", f"glass_{shape}"),
        part("Bumper_Front", [0, 0.36, front - 0.05], [2 * half * 0.86, 0.13, 0.12], "#35363b"),
        part("Bumper_Rear", [0, 0.38, rear + 0.05], [2 * half * 0.86, 0.13, 0.12], "#35363b"),
        part("Grille", [0, b["head"] - 0.08, front - 0.1], [0.62, 0.1, 0.08], "#111114"),
        part("Headlight_L", [-half * 0.62, b["head"], front - 0.13], [0.3, 0.09, 0.12],
             "#fff4c8", "lamp"),
        part("Headlight_R", [half * 0.62, b["head"], front - 0.13], [0.3, 0.09, 0.12],
             "#fff4c8", "lamp"),
        {"name": "Taillights", "children": [
            part("Taillight_L", [-half * 0.68, b["tail"], rear + 0.05], [0.3, 0.09, 0.1],
                 "#c01818", "lamp"),
            part("Taillight_R", [half * 0.68, b["tail"], rear + 0.05], [0.3, 0.09, 0.1],
                 "#c01818", "lamp")]},
    ]
    children.append(part("Spoiler", b["spoiler"], b["wing"], "#202024"))
    if shape == "pickup":
        children.append(part("Bed", [0, 1.04, (rear + 0.1 - 0.64) / 2],
                             [2 * half - 0.3, 0.04, -0.64 - rear - 0.1], "#1e1f22"))
    for wheel, x, z in WHEELS:
        w = {"prefab": "cars/parts/Wheel", "name": wheel, "position": [x, 0.31, z]}
        # Left wheels are turned half round so the rim's face looks out (the window keeps
        # that as it spins and steers them).
        if x < 0:
            w["rotation"] = [0, 180, 0]
        children.append(w)
    children.append({"name": "TrafficSpawner", "active": False})
    return {"name": name, "components": [{"type": "CarController", "preset": "drift"}],
            "children": children}


def wheel():
    return {"name": "Wheel", "scale": [0.24, 0.62, 0.62],
            "components": [{"type": "MeshRenderer", "mesh": "tyre", "color": "#18181a"}],
            "children": [part("Rim", [0, 0, 0], [1, 1, 1], "#c9ced6", "rim")]}


def spoiler_variant(index, spoiler):
    """Variant 0 has no wing; 1 a low lip; 2 a tall wing on two stands. All stand on the deck
    under the body's fixed spoiler (`spoiler`: its position and scale), which they replace."""
    z = spoiler["position"][2]
    top = spoiler["position"][1] - spoiler["scale"][1] * 0.5
    width = spoiler["scale"][0]
    parts = []
    if index == 1:
        parts.append(part("Wing", [0, top + 0.06, z], [width, 0.06, 0.34], "#1f2329"))
    elif index == 2:
        wing = part("Wing", [0, top + 0.38, z - 0.05], [width * 1.04, 0.06, 0.42], "#1f2329")
        wing["rotation"] = [-6, 0, 0]
        parts.append(wing)
        for side in (-1, 1):
            parts.append(part(f"Stand_{'L' if side < 0 else 'R'}",
                              [side * width * 0.36, top + 0.18, z], [0.06, 0.36, 0.16],
                              "#1f2329"))
        for side in (-1, 1):
            plate = part(f"Endplate_{'L' if side < 0 else 'R'}",
                         [side * width * 0.52, top + 0.36, z - 0.05], [0.03, 0.2, 0.44],
                         "#15181d")
            plate["components"][0]["castShadows"] = False
            parts.append(plate)
    variant = {"name": f"S{index}", "active": False}
    if parts:
        variant["children"] = parts
    return variant


def body_of(prefab):
    """The body shape a car prefab name ("cars/bodies/RoadSaloon") stands on."""
    shape = prefab.rsplit("/", 1)[-1]
    return shape[len("Road"):] if shape.startswith("Road") else shape


def dump(value, pad="  "):
    """JSON with one member a line, lists of numbers or texts on one line."""
    inner = pad + " "
    if isinstance(value, dict):
        rows = [f"{inner}{json.dumps(k)}: {dump(v, inner)}" for k, v in value.items()]
        return "{\n" + ",\n".join(rows) + "\n" + pad + "}"
    if isinstance(value, list) and any(isinstance(v, (dict, list)) for v in value):
        return "[\n" + ",\n".join(inner + dump(v, inner) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


def car_text(path, spoilers):
    """The car file at `path` with its spoiler parts for `spoilers` variants (none: removed)."""
    desc = json.loads(path.read_text())
    for key in ("hide", "children", "components"):
        desc.pop(key, None)
    if spoilers:
        b = BODIES[body_of(desc["prefab"])]
        fixed = {"position": r(b["spoiler"]), "scale": r(b["wing"])}
        desc["hide"] = ["Spoiler"]
        desc["children"] = [{"name": "Spoilers",
                             "children": [spoiler_variant(i, fixed) for i in range(spoilers)]}]
        desc["components"] = [{"type": "BuildCarSystem",
                               "spoilers": [f"Spoilers/S{i}" for i in range(spoilers)]}]
    # The hand-written head stays one entry a line; the generated parts are indented.
    lines = [f'  "prefab": {json.dumps(desc["prefab"])}', f'  "name": {json.dumps(desc["name"])}']
    if "overrides" in desc:
        rows = ",\n".join("    " + json.dumps(o) for o in desc["overrides"])
        lines.append(f'  "overrides": [\n{rows}\n  ]')
    for key in ("hide", "children", "components"):
        if key in desc:
            lines.append(f'  "{key}": {dump(desc[key])}')
    return "{\n" + ",\n".join(lines) + "\n}\n"


def main():
    files = GeneratedFiles("tools/make_car_bodies.py", sys.argv[1:])
    write = files.write
    cars = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "prefabs" / "cars"
    for name, b in BODIES.items():
        write(cars / "bodies" / f"{name}.json", json.dumps(body(name, b), indent=1) + "\n")
        road = {"prefab": f"cars/bodies/{name}", "name": f"Road{name}",
                "overrides": [{"type": "CarController", "preset": "road"}]}
        write(cars / "bodies" / f"Road{name}.json", json.dumps(road, indent=1) + "\n")
    write(cars / "parts" / "Wheel.json", json.dumps(wheel(), indent=1) + "\n")
    catalogue = json.loads((cars.parent.parent / "catalogue.json").read_text())
    for entry in catalogue["cars"]:
        path = cars.parent / (entry["prefab"] + ".json")
        write(path, car_text(path, int(entry.get("spoilers", 0))))
    return files.finish()


if __name__ == "__main__":
    sys.exit(main())
