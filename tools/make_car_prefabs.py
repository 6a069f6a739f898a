#!/usr/bin/env python3
"""Writes the car prefabs from the catalogue table below: scenes/prefabs/cars/<Name>.json for the
garage and the cities, and scenes/prefabs/drift_cars/<Name>.json, the same car carrying the drift
scorer, for the arenas. Entry i is catalogue car i (ownership key "Car<i>"); car 10 is the gift car.
Edit the table, run this, commit the files."""
import json
import pathlib

# name, body colour, preset, mass kg, power share, grip share, full lock degrees
CARS = [
    ("Velo", "#d8dce3", "drift", 1080, 0.85, 1.00, 36),
    ("Marten", "#c0392b", "drift", 1120, 0.95, 1.00, 36),
    ("Sable", "#2c3e50", "road", 1350, 1.00, 1.05, 34),
    ("Corsair", "#e67e22", "drift", 1150, 1.05, 1.00, 38),
    ("Lynx", "#f1c40f", "drift", 1100, 1.10, 1.00, 38),
    ("Tarn", "#16a085", "road", 1420, 1.10, 1.08, 33),
    ("Brisk", "#8e44ad", "drift", 1040, 1.15, 0.96, 40),
    ("Harrier", "#2980b9", "drift", 1180, 1.25, 1.00, 38),
    ("Osprey", "#7f8c8d", "road", 1500, 1.30, 1.13, 33),
    ("Ridge", "#27ae60", "drift", 1220, 1.35, 1.02, 39),
    ("Comet", "#ff5fa2", "drift", 1090, 1.20, 1.00, 40),
    ("Vanta", "#1e1e24", "drift", 1250, 1.45, 1.08, 39),
    ("Zephyr", "#ecf0f1", "drift", 1160, 1.55, 1.14, 41),
]


def part(name, position, scale, colour, mesh="box", rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour}]}
    if rotation:
        o["rotation"] = rotation
    return o


def wheel(name, x, z):
    tyre = part(name, [x, 0.31, z], [0.62, 0.24, 0.62], "#151515", "cylinder", [0, 0, 90])
    tyre["children"] = [part("Rim", [0, 0.52 if x > 0 else -0.52, 0], [0.62, 0.1, 0.62], "#b8bec6",
                             "cylinder")]
    return tyre


def car(entry, drift):
    name, colour, preset, mass, power, grip, lock = entry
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
        "children": [
            part("Body", [0, 0.6, -0.05], [1.62, 0.5, 4.1], colour),
            part("Hood", [0, 0.86, 1.25], [1.5, 0.08, 1.3], colour, rotation=[4, 0, 0]),
            part("Cabin", [0, 1.08, -0.35], [1.42, 0.46, 1.9], "#1d2733"),
            part("Roof", [0, 1.33, -0.4], [1.36, 0.05, 1.6], colour),
            part("Bumper_Front", [0, 0.42, 2.03], [1.66, 0.24, 0.16], "#2a2a2e"),
            part("Bumper_Rear", [0, 0.42, -2.13], [1.66, 0.24, 0.16], "#2a2a2e"),
            part("Headlight_L", [-0.55, 0.7, 2.0], [0.36, 0.12, 0.06], "#fff4c8"),
            part("Headlight_R", [0.55, 0.7, 2.0], [0.36, 0.12, 0.06], "#fff4c8"),
            {"name": "Taillights", "children": [
                part("Taillight_L", [-0.58, 0.72, -2.1], [0.34, 0.12, 0.06], "#c01818"),
                part("Taillight_R", [0.58, 0.72, -2.1], [0.34, 0.12, 0.06], "#c01818")]},
            part("Spoiler", [0, 1.0, -1.9], [1.5, 0.06, 0.3], "#202024"),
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
