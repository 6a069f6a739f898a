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
    ("Corsair", "#e67e22", "drift", 1150, 1.05, 0.98, 38),
    ("Lynx", "#f1c40f", "drift", 1100, 1.10, 1.00, 38),
    ("Tarn", "#16a085", "road", 1420, 1.10, 1.08, 33),
    ("Brisk", "#8e44ad", "drift", 1040, 1.15, 0.96, 40),
    ("Harrier", "#2980b9", "drift", 1180, 1.25, 1.00, 38),
    ("Osprey", "#7f8c8d", "road", 1500, 1.30, 1.10, 33),
    ("Ridge", "#27ae60", "drift", 1220, 1.35, 1.02, 39),
    ("Comet", "#ff5fa2", "drift", 1090, 1.20, 1.00, 40),
    ("Vanta", "#1e1e24", "drift", 1250, 1.45, 1.04, 39),
    ("Zephyr", "#ecf0f1", "drift", 1160, 1.55, 1.06, 41),
]


def wheel(name, x, z):
    return {
        "name": name,
        "position": [x, 0.31, z],
        "rotation": [0, 0, 90],
        "scale": [0.62, 0.24, 0.62],
        "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#151515"}],
    }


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
            {"name": "Body", "position": [0, 0.62, 0], "scale": [1.7, 0.55, 4.2],
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": colour}]},
            {"name": "Cabin", "position": [0, 1.08, -0.25], "scale": [1.4, 0.42, 2.0],
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#22303c"}]},
            wheel("Wheel_FL", -0.75, 1.25),
            wheel("Wheel_FR", 0.75, 1.25),
            wheel("Wheel_RL", -0.75, -1.25),
            wheel("Wheel_RR", 0.75, -1.25),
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
