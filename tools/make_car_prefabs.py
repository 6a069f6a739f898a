#!/usr/bin/env python3
"""Writes the car prefabs from the catalogue table below: scenes/prefabs/cars/<Name>.json for the
garage and the cities, and scenes/prefabs/drift_cars/<Name>.json, the same car carrying the drift
scorer, for the arenas. Entry i is catalogue car i (ownership key "Car<i>"); car 10 is the gift car.
Edit the table, run this, commit the files."""
import json
import pathlib

# name, body colour, preset, mass kg, power share, grip share, full lock degrees, body shape
CARS = [
    ("Velo", "#d8dce3", "drift", 1080, 0.85, 1.00, 36, "hatchback"),
    ("Marten", "#c0392b", "drift", 1120, 0.95, 1.00, 36, "hatchback"),
    ("Sable", "#2c3e50", "road", 1350, 1.00, 1.05, 34, "saloon"),
    ("Corsair", "#e67e22", "drift", 1150, 1.05, 1.00, 38, "coupe"),
    ("Lynx", "#f1c40f", "drift", 1100, 1.10, 1.00, 38, "hatchback"),
    ("Tarn", "#16a085", "road", 1420, 1.10, 1.08, 33, "saloon"),
    ("Brisk", "#8e44ad", "drift", 1040, 1.15, 0.96, 40, "hatchback"),
    ("Harrier", "#2980b9", "drift", 1180, 1.25, 1.00, 38, "coupe"),
    ("Osprey", "#7f8c8d", "road", 1500, 1.30, 1.13, 33, "pickup"),
    ("Ridge", "#27ae60", "drift", 1220, 1.35, 1.02, 39, "pickup"),
    ("Comet", "#ff5fa2", "drift", 1090, 1.20, 1.00, 40, "coupe"),
    ("Vanta", "#1e1e24", "drift", 1250, 1.45, 1.08, 39, "coupe"),
    ("Zephyr", "#ecf0f1", "drift", 1160, 1.55, 1.14, 41, "saloon"),
]

# Where each body shape's parts sit (metres, +z forward); the meshes "body_<shape>" and
# "glass_<shape>" are made by the game (platform/desktop/car_meshes.cpp) to the same figures:
# rear and front ends, half width, head- and tail-light heights, spoiler or none.
BODIES = {
    "hatchback": {"rear": -1.85, "front": 2.0, "half": 0.86, "head": 0.66, "tail": 0.8,
                  "spoiler": [0, 1.42, -1.72]},
    "coupe": {"rear": -2.15, "front": 2.15, "half": 0.88, "head": 0.6, "tail": 0.74,
              "spoiler": [0, 0.98, -1.98]},
    "saloon": {"rear": -2.3, "front": 2.3, "half": 0.88, "head": 0.64, "tail": 0.8,
               "spoiler": None},
    "pickup": {"rear": -2.45, "front": 2.35, "half": 0.9, "head": 0.8, "tail": 0.88,
               "spoiler": None},
}


def part(name, position, scale, colour, mesh="box", rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour}]}
    if rotation:
        o["rotation"] = rotation
    return o


def wheel(name, x, z):
    # The window turns the tyre with its spin and the front ones with the steering.
    tyre = part(name, [x, 0.31, z], [0.24, 0.62, 0.62], "#18181a", "tyre")
    if x < 0:
        tyre["rotation"] = [0, 180, 0]
    tyre["children"] = [part("Rim", [0, 0, 0], [1, 1, 1], "#c9ced6", "rim")]
    return tyre


def body_parts(shape, colour):
    b = BODIES[shape]
    front, rear, half = b["front"], b["rear"], b["half"]
    parts = [
        part("Body", [0, 0, 0], [1, 1, 1], colour, f"body_{shape}"),
        part("Glass", [0, 0, 0], [1, 1, 1], "#1b2430", f"glass_{shape}"),
        part("Bumper_Front", [0, 0.36, front - 0.05], [2 * half * 0.86, 0.13, 0.12], "#35363b"),
        part("Bumper_Rear", [0, 0.38, rear + 0.05], [2 * half * 0.86, 0.13, 0.12], "#35363b"),
        part("Grille", [0, b["head"] - 0.08, front - 0.1], [0.62, 0.1, 0.08], "#111114"),
        part("Headlight_L", [-half * 0.62, b["head"], front - 0.17], [0.3, 0.09, 0.12], "#fff4c8",
             "lamp"),
        part("Headlight_R", [half * 0.62, b["head"], front - 0.17], [0.3, 0.09, 0.12], "#fff4c8",
             "lamp"),
        {"name": "Taillights", "children": [
            part("Taillight_L", [-half * 0.7, b["tail"], rear + 0.1], [0.3, 0.09, 0.1],
                 "#c01818", "lamp"),
            part("Taillight_R", [half * 0.7, b["tail"], rear + 0.1], [0.3, 0.09, 0.1],
                 "#c01818", "lamp")]},
    ]
    if b["spoiler"]:
        parts.append(part("Spoiler", b["spoiler"], [1.45, 0.05, 0.28], "#202024"))
    if shape == "pickup":
        parts.append(part("Bed", [0, 1.04, (rear + 0.1 - 0.64) / 2], [2 * half - 0.3, 0.04,
                                                                        -0.64 - rear - 0.1],
                          "#1e1f22"))
    return parts


def car(entry, drift):
    name, colour, preset, mass, power, grip, lock, shape = entry
    components = [
        {"type": "CarController", "preset": preset, "mass": mass, "power": power, "grip": grip,
         "steering": lock},
    ]
    if drift:
        components.append({"type": "CarDrifting"})
    return {
        "name": name,
        "tag": "Player",
        "components": components,
        "children": body_parts(shape, colour) + [
            wheel("Wheel_FL", -0.84, 1.28),
            wheel("Wheel_FR", 0.84, 1.28),
            wheel("Wheel_RL", -0.84, -1.25),
            wheel("Wheel_RR", 0.84, -1.25),
            {"name": "TrafficSpawner", "active": False},
        ],
    }


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "scenes" / "prefabs"
    for folder, drift in (("cars", False), ("drift_cars", True)):
        out = root / folder
        out.mkdir(parents=True, exist_ok=True)
        for entry in CARS:
            (out / f"{entry[0]}.json").write_text(json.dumps(car(entry, drift), indent=2) + "\n")
    print("car list:", json.dumps([f"cars/{c[0]}" for c in CARS]))


if __name__ == "__main__":
    main()
