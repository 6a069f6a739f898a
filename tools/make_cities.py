#!/usr/bin/env python3
"""Writes the two cities and what they need from one street layout each:

  scenes/city.json, scenes/city_with_traffic.json      "City": a dense centre on a street grid
  scenes/city2.json, scenes/city2_with_traffic.json    "City2": boulevards, a river with bridges,
                                                       a seafront
  scenes/prefabs/buildings/*.json                      the building bodies and their facades
  scenes/prefabs/ui/CityHud.json                       the drive interface of the cities

Everything is drawn from a seeded random generator, so a run writes the same files every time.
`--check` writes nothing and fails when a committed file differs from what this would write.
Units: metres (one world unit), degrees; y is up, the ground is at y = 0."""
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_lanes  # noqa: E402  (the lane writer of the traffic package)
from generated_files import GeneratedFiles  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
PREFABS = SCENES / "prefabs"



def arena_cars():
    """The arenas' car list, in catalogue order (entry i is car i): the cities spawn the same."""
    arena = json.loads((SCENES / "drift_arena.json").read_text())
    for o in arena["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CarSpawner":
                return c["cars"]
    raise SystemExit("drift_arena.json has no car list")

# The traffic kept round the player car where its spawner is shown: the catalogue's road cars.
TRAFFIC = {"type": "TrafficSpawner", "count": 30, "seed": 11,
           "cars": ["cars/Sable", "cars/Tarn", "cars/Osprey"]}

# Components every city car carries on top of the catalogue car.
CITY_CAR_COMPONENTS = [
    {"type": "BonusEarner"},
    {"type": "checkpointSystem"},
    {"type": "DistanceCalculator"},
    {"type": "CarJumper"},
]

PAVEMENT_HEIGHT = 0.15  # kerb height, m
LANE_WIDTH = 3.5


def r2(v):
    return round(float(v), 2)


def vec(*v):
    return [r2(x) for x in v]


def box(name, pos, scale, colour, tag=None, collider=False, rotation=None, mesh="box",
        shadows=True, children=None, extra=None):
    o = {"name": name, "position": vec(*pos), "scale": vec(*scale)}
    if rotation:
        o["rotation"] = vec(*rotation)
    if tag:
        o["tag"] = tag
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
    if not shadows:
        renderer["castShadows"] = False
    o["components"] = [renderer]
    if collider:
        o["components"].append({"type": "BoxCollider"})
    if extra:
        o["components"].extend(extra)
    if children:
        o["children"] = children
    return o


def group(name, children, pos=None, active=None):
    o = {"name": name}
    if pos:
        o["position"] = vec(*pos)
    if active is not None:
        o["active"] = active
    o["children"] = children
    return o


# ----------------------------------------------------------------------------- buildings

# Facade families: the body colour, the window colour and the band layout in the unit box
# (fractions of the height). Each family gives one prefab per palette entry.
FAMILIES = {
    # name: (bands as (centre, height) fractions, band inset, roof cap)
    "Apartment": ([(0.2, 0.09), (0.45, 0.09), (0.7, 0.09)], True),
    "Office": ([(0.14 + 0.18 * i, 0.08) for i in range(5)], True),
    "Tower": ([(0.08 + 0.14 * i, 0.035) for i in range(7)], True),
    "Shop": ([(0.22, 0.3), (0.7, 0.16)], False),
    "Villa": ([(0.5, 0.22)], True),
}

PALETTES = {
    "City": {
        "Apartment": [("Brick", "#9a4a3a", "#2b3440"), ("Sand", "#c9b48e", "#27303a"),
                      ("Grey", "#8e949b", "#1f2833")],
        "Office": [("Steel", "#6e7f8f", "#9fb8cc"), ("Stone", "#b9b2a4", "#3b4a5a")],
        "Tower": [("Blue", "#3c5a78", "#c8d6e2"), ("Dark", "#3a4450", "#9aa6b3"),
                  ("Teal", "#2f6b6b", "#d0dcdc")],
        "Shop": [("Red", "#b23b3b", "#263038"), ("Cream", "#e3d8bf", "#2f5d50")],
    },
    "City2": {
        "Apartment": [("White", "#ece8df", "#3d6f8f"), ("Peach", "#e9b99a", "#40505c"),
                      ("Ochre", "#d3a35b", "#38474f")],
        "Villa": [("Lime", "#f1ead2", "#b2543a"), ("Rose", "#e7c3c0", "#8d3b2f"),
                  ("Sky", "#cfe1ea", "#9a4b33")],
        "Shop": [("Blue", "#f4f1ea", "#2d6ea3"), ("Green", "#efe7d4", "#3f7f4f")],
        "Tower": [("Hotel", "#f6f6f2", "#5b8fb0")],
    },
}


def building_prefab(family, colour_name, body, trim):
    bands, cap = FAMILIES[family]
    children = []
    for i, (centre, height) in enumerate(bands):
        children.append(box(f"Band{i}", (0, centre - 0.5, 0), (1.02, height, 1.02), trim,
                            shadows=False))
    if cap:
        roof = "#3a3f45" if family != "Villa" else trim
        children.append(box("Roof", (0, 0.51, 0), (1.03, 0.02, 1.03), roof, shadows=False))
    if family in ("Tower", "Office"):
        # A plant room set back on the roof.
        children.append(box("PlantRoom", (0.1, 0.53, -0.05), (0.45, 0.05, 0.4), "#80868c"))
    return {
        "name": f"{family}_{colour_name}",
        "tag": "Building",
        "components": [{"type": "MeshRenderer", "mesh": "box", "color": body},
                       {"type": "BoxCollider"}],
        "children": children,
    }


def building_prefabs():
    out = {}
    for city, families in PALETTES.items():
        for family, entries in families.items():
            for colour_name, body, trim in entries:
                p = building_prefab(family, colour_name, body, trim)
                out[f"buildings/{p['name']}"] = p
    return out


def family_of(city, family, rng):
    entries = PALETTES[city][family]
    return f"buildings/{family}_{rng.choice(entries)[0]}"


def building(name, prefab, x, z, w, h, d, yaw=0):
    o = {"name": name, "prefab": prefab, "position": vec(x, PAVEMENT_HEIGHT + h / 2, z),
         "scale": vec(w, h, d)}
    if yaw:
        o["rotation"] = vec(0, yaw, 0)
    return o


# ----------------------------------------------------------------------------- street furniture

def lamp(name, x, z, facing):
    """A street lamp: pole and an arm over the road towards `facing` (+1/-1 along x or z)."""
    ax, az = facing
    return {
        "name": name, "position": vec(x, PAVEMENT_HEIGHT, z), "tag": "Lamp",
        "children": [
            box("Pole", (0, 3.5, 0), (0.22, 7, 0.22), "#4a4f55", mesh="cylinder", collider=True),
            box("Head", (ax * 0.9, 7, az * 0.9), (0.5 + abs(ax) * 1.4, 0.22, 0.5 + abs(az) * 1.4),
                "#fff2c0", shadows=False),
        ],
    }


def tree(name, x, z, rng, y=PAVEMENT_HEIGHT, palm=False):
    h = rng.uniform(4.5, 7.5)
    crown = rng.choice(["#3f7a3a", "#4d8b3f", "#2f6b3a", "#5b8f46"])
    if palm:
        return {"name": name, "position": vec(x, y, z), "tag": "Tree", "children": [
            box("Trunk", (0, h / 2 + 1, 0), (0.35, h + 2, 0.35), "#8a6a48", mesh="cylinder",
                collider=True),
            box("Crown", (0, h + 2, 0), (4.2, 0.9, 4.2), "#4f8f3a", mesh="sphere"),
        ]}
    return {"name": name, "position": vec(x, y, z), "tag": "Tree", "children": [
        box("Trunk", (0, h / 4, 0), (0.4, h / 2, 0.4), "#6b4f36", mesh="cylinder", collider=True),
        box("Crown", (0, h * 0.62, 0), (h * 0.55, h * 0.5, h * 0.55), crown, mesh="sphere"),
        box("Top", (0.3, h * 0.88, -0.2), (h * 0.36, h * 0.32, h * 0.36), crown, mesh="sphere",
            shadows=False),
    ]}


def ramp(name, x, z, yaw, length=12, width=7, rise=2.2):
    """A jump ramp whose low edge sits on the road, rising along its forward axis."""
    pitch = math.degrees(math.atan2(rise, length))
    thick = 0.5
    # Centre so that the top face starts at the road at the back edge.
    fwd = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    half = length / 2
    cy = rise / 2 - thick / 2 * math.cos(math.radians(pitch))
    return box(name, (x + fwd[0] * half, cy, z + fwd[1] * half),
               (width, thick, math.hypot(length, rise)), "#d9a21b", tag="Ramp", collider=True,
               rotation=(-pitch, yaw, 0))


# ----------------------------------------------------------------------------- contract objects

def checkpoint(name, x, z, along_x, width, first):
    """A gate across the road: the trigger with two posts and a banner."""
    sx, sz = (4, width) if along_x else (width, 4)
    half = width / 2
    off = (0, half) if along_x else (half, 0)
    posts = [
        box("PostL", (-off[0], 2.5, -off[1]), (0.5, 5, 0.5), "#ff7b00", shadows=False),
        box("PostR", (off[0], 2.5, off[1]), (0.5, 5, 0.5), "#ff7b00", shadows=False),
        box("Banner", (0, 5.2, 0), (0.4 if along_x else width, 0.9, width if along_x else 0.4),
            "#ffb703", shadows=False),
    ]
    o = {"name": name, "tag": "Check Point", "position": vec(x, 2, z),
         "components": [{"type": "BoxCollider", "size": vec(sx, 5, sz), "isTrigger": True}],
         "children": posts}
    for p in posts:
        p["position"][1] -= 2
    if not first:
        o["active"] = False
    return o


def arrow_sign(name, x, z):
    """A sign that keeps its face turned to the camera; hidden in a checkpoint run once near."""
    return {"name": name, "position": vec(x, PAVEMENT_HEIGHT, z),
            "components": [{"type": "LookAtTarget", "cameraObject": "Main Camera"}],
            "children": [
                box("Post", (0, 1.6, 0), (0.16, 3.2, 0.16), "#50565e", mesh="cylinder"),
                box("Board", (0, 3.4, 0), (1.8, 0.9, 0.08), "#1f6f3f", shadows=False),
                box("Arrow", (0.2, 3.4, 0.05), (1.1, 0.22, 0.04), "#ffffff", shadows=False),
                box("Head", (0.65, 3.4, 0.06), (0.34, 0.46, 0.04), "#ffffff", shadows=False,
                    rotation=(0, 0, 45)),
            ]}


def coin(name, x, z):
    return {"name": name, "tag": "MoneyBonus", "position": vec(x, 1.2, z),
            "components": [{"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": True}],
            "children": [box("Coin", (0, 0, 0), (1.3, 0.16, 1.3), "#ffd23f", mesh="cylinder",
                             rotation=(90, 0, 0), shadows=False)]}


PACKAGE_COLOURS = {"Green": "#2ecc71", "Blue": "#3498db", "Red": "#e74c3c"}


def package(name, colour, x, z):
    return {"name": name, "position": vec(x, 0.9, z), "scale": [1.4, 1.4, 1.4],
            "components": [
                {"type": "MeshRenderer", "mesh": "box", "color": PACKAGE_COLOURS[colour]},
                {"type": "PackageType", "_packageType": colour,
                 "greenPackageMat": PACKAGE_COLOURS["Green"],
                 "bluePackageMat": PACKAGE_COLOURS["Blue"],
                 "redPackageMat": PACKAGE_COLOURS["Red"]},
                {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": True}]}


# ----------------------------------------------------------------------------- street grid

class Grid:
    """Streets at fixed x and z lines, each with its width; blocks between them."""

    def __init__(self, xs, zs, widths_x, widths_z):
        self.xs, self.zs = xs, zs  # centre lines of the north-south (x) and east-west (z) streets
        self.wx, self.wz = widths_x, widths_z

    def blocks(self):
        for i in range(len(self.xs) - 1):
            for j in range(len(self.zs) - 1):
                x0 = self.xs[i] + self.wx[i] / 2
                x1 = self.xs[i + 1] - self.wx[i + 1] / 2
                z0 = self.zs[j] + self.wz[j] / 2
                z1 = self.zs[j + 1] - self.wz[j + 1] / 2
                yield i, j, x0, x1, z0, z1


def markings(grid, prefix, skip_x=(), skip_z=(), colour="#f2f2f2"):
    """A centre line on every street stretch between junctions, zebra crossings at some."""
    out = []
    n = 0
    for i, x in enumerate(grid.xs):
        for j in range(len(grid.zs) - 1):
            if (i, j) in skip_x:
                continue
            z0 = grid.zs[j] + grid.wz[j] / 2 + 3
            z1 = grid.zs[j + 1] - grid.wz[j + 1] / 2 - 3
            out.append(box(f"{prefix}{n}", (x, 0.012, (z0 + z1) / 2), (0.2, 0.02, z1 - z0), colour,
                           shadows=False))
            n += 1
    for j, z in enumerate(grid.zs):
        for i in range(len(grid.xs) - 1):
            if (i, j) in skip_z:
                continue
            x0 = grid.xs[i] + grid.wx[i] / 2 + 3
            x1 = grid.xs[i + 1] - grid.wx[i + 1] / 2 - 3
            out.append(box(f"{prefix}{n}", ((x0 + x1) / 2, 0.012, z), (x1 - x0, 0.02, 0.2), colour,
                           shadows=False))
            n += 1
    return out


def zebra(name, x, z, along_x, width):
    """Stripes across a street at (x, z); along_x: the street runs along x."""
    stripes = []
    count = int(width / 1.6)
    for k in range(count):
        o = -width / 2 + 0.8 + k * 1.6
        pos = (0, 0.014, o) if along_x else (o, 0.014, 0)
        scl = (3, 0.02, 0.7) if along_x else (0.7, 0.02, 3)
        stripes.append(box(f"S{k}", pos, scl, "#f4f4f4", shadows=False))
    return group(name, stripes, pos=(x, 0, z))


def loop_path(corners, step=18.0, right=5.0):
    """Waypoints every `step` m along a closed loop of street corners, kept `right` m to the
    right of the centre line (the right-hand lane)."""
    pts = []
    n = len(corners)
    for k in range(n):
        ax, az = corners[k]
        bx, bz = corners[(k + 1) % n]
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        rx, rz = uz, -ux  # right of the travel direction (x right, z forward), as the lanes
        steps = max(1, int(length // step))
        for s in range(steps):
            t = s * length / steps
            if s == 0:
                t = min(8.0, length / 2)  # just past the junction centre
            pts.append((ax + ux * t + rx * right, az + uz * t + rz * right))
    return pts


def route_objects(name, corners, speed, spawn, right):
    """The autopilot's loop, starting at the first point ahead of the spawn point (the first
    side of the loop leads away from it)."""
    pts = loop_path(corners, right=right)
    start = next(k for k, (x, z) in enumerate(pts) if z > spawn[1] + 10)
    pts = pts[start:] + pts[:start]
    return {"name": name, "components": [{"type": "AutopilotPath", "speed": speed}],
            "children": [{"name": f"P{k:03d}", "position": vec(x, 0.5, z)}
                         for k, (x, z) in enumerate(pts)]}


def checkpoints_on(corners, count, width):
    """About `count` gates along the loop, spread over its sides by length and kept clear of the
    corners, each across its street."""
    n = len(corners)
    sides = [(corners[k], corners[(k + 1) % n]) for k in range(n)]
    total = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in sides)
    gates = []
    for a, b in sides:
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        k = max(1, round(count * length / total))
        along_x = abs(b[0] - a[0]) > abs(b[1] - a[1])
        for m in range(k):
            t = (m + 0.5) / k
            x = a[0] + (b[0] - a[0]) * t
            z = a[1] + (b[1] - a[1]) * t
            gates.append(checkpoint(f"CheckPoint{len(gates) + 1}", x, z, along_x, width,
                                    not gates))
    return gates


def lane_map(grid, offset, mouth_of, closed=(), limit=50, one_way_x=None):
    """The street map of the traffic lanes: a crossing at every junction of the grid, a street
    between neighbours, except the stretches in `closed` (pairs of grid places). The north-south
    streets in `one_way_x` (grid column: +1 northwards, -1 southwards) are one-way."""
    one_way_x = one_way_x or {}
    name = lambda i, j: f"X{i}_{j}"  # noqa: E731
    crossings = {name(i, j): {"at": [x, 0, z], "mouth": mouth_of(i, j)}
                 for i, x in enumerate(grid.xs) for j, z in enumerate(grid.zs)}
    streets = []
    for i in range(len(grid.xs)):
        for j in range(len(grid.zs)):
            for a, b in (((i, j), (i + 1, j)), ((i, j), (i, j + 1))):
                if b[0] >= len(grid.xs) or b[1] >= len(grid.zs):
                    continue
                if (a, b) in closed or (b, a) in closed:
                    continue
                way = one_way_x.get(i) if a[0] == b[0] else None
                if way is None:
                    streets.append({"from": name(*a), "to": name(*b)})
                elif way > 0:
                    streets.append({"from": name(*a), "to": name(*b), "oneWay": True})
                else:
                    streets.append({"from": name(*b), "to": name(*a), "oneWay": True})
    return {"laneOffset": offset, "speedLimit": limit, "crossings": crossings, "streets": streets}


def lanes_object(street_map):
    return {"name": "Lanes",
            "components": [{"type": "TrafficLanes", "lanes": make_lanes.build(street_map)}]}


# ----------------------------------------------------------------------------- shared scene parts

def scene_head(camera_colour, light_rot, intensity, ambient, far):
    return [
        {"name": "Main Camera", "position": [0, 6, -12], "rotation": [18, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farPlane": far,
                         "clearColor": camera_colour}]},
        {"name": "Directional Light", "rotation": vec(*light_rot),
         "components": [{"type": "Light", "intensity": intensity, "ambient": ambient}]},
    ]


def scripts_object(spawn, yaw, traffic_shown):
    return [
        {"name": "SpawnPoint", "position": vec(spawn[0], 0.08, spawn[1])},
        {"name": "Scripts", "rotation": vec(0, yaw, 0), "components": [
            {"type": "CarSpawner", "spawnTransform": "SpawnPoint", "cars": arena_cars(),
             "carChanges": car_changes(traffic_shown)},
            {"type": "GameModeController", "checkpointObjects": "CheckPoints"},
            {"type": "ModeDetector", "moneyBonus": "MoneyBonus"},
        ]},
        {"name": "CityHud", "prefab": "ui/CityHud"},
    ]


def ground_slabs(name, x0, x1, z0, z1, holes, colour, tag="Ground"):
    """The road surface from x0..x1, z0..z1 as boxes with a collider, leaving out the holes
    (rectangles given as (hx0, hx1, hz0, hz1), each inside the area, none overlapping in z)."""
    out = []
    cuts = sorted(holes, key=lambda h: h[2])
    z = z0
    n = 0

    def slab(ax0, ax1, az0, az1):
        nonlocal n
        if ax1 - ax0 < 0.01 or az1 - az0 < 0.01:
            return
        out.append(box(f"{name}{n}", ((ax0 + ax1) / 2, -0.5, (az0 + az1) / 2),
                       (ax1 - ax0, 1, az1 - az0), colour, tag=tag, collider=True, shadows=False))
        n += 1

    for hx0, hx1, hz0, hz1 in cuts:
        slab(x0, x1, z, hz0)
        slab(x0, hx0, hz0, hz1)
        slab(hx1, x1, hz0, hz1)
        z = hz1
    slab(x0, x1, z, z1)
    return out


def boundary(x0, x1, z0, z1, colour, skip_south=False):
    """A low wall round the drivable area."""
    w = []
    h = 1.6
    w.append(box("Wall_N", ((x0 + x1) / 2, h / 2, z1 + 0.5), (x1 - x0 + 2, h, 1), colour,
                 tag="Wall", collider=True))
    if not skip_south:
        w.append(box("Wall_S", ((x0 + x1) / 2, h / 2, z0 - 0.5), (x1 - x0 + 2, h, 1), colour,
                     tag="Wall", collider=True))
    w.append(box("Wall_W", (x0 - 0.5, h / 2, (z0 + z1) / 2), (1, h, z1 - z0), colour, tag="Wall",
                 collider=True))
    w.append(box("Wall_E", (x1 + 0.5, h / 2, (z0 + z1) / 2), (1, h, z1 - z0), colour, tag="Wall",
                 collider=True))
    return w


def outskirts(x0, x1, z0, z1, colour, south):
    """Grass to the horizon round the walled area, leaving the area itself open."""
    far = 1400
    out = [box("Outskirts_N", (0, -0.6, z1 + far / 2), (x1 - x0 + 2 * far, 1, far), colour,
               shadows=False),
           box("Outskirts_W", (x0 - far / 2, -0.6, (z0 + z1) / 2), (far, 1, z1 - z0), colour,
               shadows=False),
           box("Outskirts_E", (x1 + far / 2, -0.6, (z0 + z1) / 2), (far, 1, z1 - z0), colour,
               shadows=False)]
    if south:
        out.append(box("Outskirts_S", (0, -0.6, z0 - far / 2), (x1 - x0 + 2 * far, 1, far),
                       colour, shadows=False))
    return out


def pickups_and_packages(prefix, spots, package_spots, route):
    """The money pickups under one parent and the packages, three colours in turn. None lies on
    the checkpoint route, so a run there pays for gates only."""
    path = loop_path(route, step=5.0, right=0.0)
    for x, z in spots + package_spots:
        if min(math.hypot(x - px, z - pz) for px, pz in path) < 16:
            raise SystemExit(f"pickup at {x}, {z} lies on the checkpoint route")
    coins = [coin(f"{prefix}Coin{k + 1:02d}", x, z) for k, (x, z) in enumerate(spots)]
    packs = []
    colours = ["Green", "Blue", "Red"]
    for k, (x, z) in enumerate(package_spots):
        colour = colours[k % 3]
        packs.append(package(f"{prefix}{colour}Package{k // 3 + 1}", colour, x, z))
    return [group("MoneyBonus", coins), group("Packages", packs)]


# ----------------------------------------------------------------------------- City

def city_layout():
    xs = [-600 + 100 * i for i in range(13)]
    zs = [-600 + 100 * i for i in range(13)]
    # Streets 16 m wide; the two avenues through the centre 22 m.
    wx = [22 if i == 6 else 16 for i in range(13)]
    wz = [22 if j == 6 else 16 for j in range(13)]
    return Grid(xs, zs, wx, wz)


CITY_ROUTE = [(-300, -200), (-300, 300), (100, 300), (100, 0), (400, 0), (400, -200)]
CITY_SPAWN = (-300 + 5, -160)  # right-hand lane of the street x = -100, heading +z
# The construction pit: a gap across the street z = -300 between x = 300 and 400, with a jump
# ramp in front of it; a car that falls in is lifted out beyond.
CITY_PIT = (330, 352, -311, -289)  # x0, x1, z0, z1
CITY_PLAZA = (6, 5)  # a paved square with a fountain and two ramps
CITY_PARKS = {(5, 6), (2, 9), (9, 2), (3, 3), (8, 8)}
CITY_PIT_BLOCK = (9, 3)


def city_scene(traffic):
    rng = random.Random(19)
    grid = city_layout()
    prefix = "CityTraffic" if traffic else "City"
    objs = scene_head("#b9d3ea", (48, -35, 0), 1.1, 0.45, 500)
    ext = 612
    objs += ground_slabs("Road", -ext, ext, -ext, ext, [CITY_PIT], "#3b3e44")
    objs += boundary(-ext, ext, -ext, ext, "#7d828a")
    # Grass beyond the wall to the horizon.
    objs += outskirts(-ext, ext, -ext, ext, "#6f8f5a", south=True)

    blocks, buildings, lamps, trees = [], [], [], []
    centre = (0, 0)
    for i, j, x0, x1, z0, z1 in grid.blocks():
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        w, d = x1 - x0, z1 - z0
        park = (i, j) in CITY_PARKS
        blocks.append(box(f"Block_{i}_{j}", (cx, PAVEMENT_HEIGHT / 2, cz),
                          (w, PAVEMENT_HEIGHT, d), "#a7a9ad", tag="Kerb", collider=True,
                          shadows=False))
        if (i, j) == CITY_PIT_BLOCK:
            blocks[-1]["components"][0]["color"] = "#b49a6a"
            continue
        if (i, j) == CITY_PLAZA:
            continue
        if park:
            blocks.append(box(f"Grass_{i}_{j}", (cx, PAVEMENT_HEIGHT + 0.02, cz),
                              (w - 8, 0.04, d - 8), "#5f9a4a", shadows=False))
            for k in range(14):
                tx = rng.uniform(x0 + 8, x1 - 8)
                tz = rng.uniform(z0 + 8, z1 - 8)
                trees.append(tree(f"Tree_{i}_{j}_{k}", tx, tz, rng))
            continue
        dist = math.hypot(cx - centre[0], cz - centre[1])
        inner = dist < 260
        mid = dist < 450
        # Lots: the block less a 4 m pavement, cut into a grid of lots.
        bx0, bx1, bz0, bz1 = x0 + 4, x1 - 4, z0 + 4, z1 - 4
        nx = rng.choice([2, 3]) if inner else rng.choice([2, 2, 3])
        nz = rng.choice([2, 3])
        lw, ld = (bx1 - bx0) / nx, (bz1 - bz0) / nz
        for a in range(nx):
            for b in range(nz):
                edge = a in (0, nx - 1) or b in (0, nz - 1)
                if not edge and rng.random() < 0.5:
                    continue  # a courtyard
                gap = rng.uniform(1.0, 3.0)
                fw, fd = lw - gap, ld - gap
                px = bx0 + lw * (a + 0.5)
                pz = bz0 + ld * (b + 0.5)
                roll = rng.random()
                if inner:
                    family = "Tower" if roll < 0.55 else "Office"
                    h = rng.uniform(60, 140) if family == "Tower" else rng.uniform(30, 55)
                    if family == "Tower":
                        fw, fd = fw * 0.8, fd * 0.8
                elif mid:
                    family = "Office" if roll < 0.35 else ("Apartment" if roll < 0.85 else "Shop")
                    h = {"Office": rng.uniform(22, 40), "Apartment": rng.uniform(14, 26),
                         "Shop": rng.uniform(6, 10)}[family]
                else:
                    family = "Apartment" if roll < 0.6 else "Shop"
                    h = rng.uniform(10, 18) if family == "Apartment" else rng.uniform(5, 9)
                buildings.append(building(f"Bld_{i}_{j}_{a}_{b}", family_of("City", family, rng),
                                          px, pz, fw, h, fd))
        # Lamps on two corners, trees along the pavement on the avenues.
        lamps.append(lamp(f"Lamp_{i}_{j}_a", x0 + 1.2, z0 + 1.2, (-1, 0)))
        lamps.append(lamp(f"Lamp_{i}_{j}_b", x1 - 1.2, z1 - 1.2, (1, 0)))
        if i in (5, 6) or j in (5, 6):
            for k in range(3):
                tz = z0 + 15 + k * (d - 30) / 2
                trees.append(tree(f"StreetTree_{i}_{j}_{k}", x1 - 2 if i == 5 else x0 + 2, tz,
                                  rng))
    objs.append(group("Blocks", blocks))
    objs.append(group("Buildings", buildings))
    objs.append(group("Lamps", lamps))
    objs.append(group("Trees", trees))

    mk = markings(grid, "Line")
    zebras = []
    for i in range(5, 8):
        for j in range(4, 8):
            x, z = grid.xs[i], grid.zs[j]
            zebras.append(zebra(f"Zebra_{i}_{j}_n", x, z + grid.wz[j] / 2 + 2, False, grid.wx[i]))
            zebras.append(zebra(f"Zebra_{i}_{j}_e", x + grid.wx[i] / 2 + 2, z, True, grid.wz[j]))
    objs.append(group("Markings", mk + zebras))

    # Ramps: two in the central square, the pit jump, one on a side street.
    px0, px1, pz0, pz1 = CITY_PIT
    objs.append(group("Ramps", [
        ramp("Ramp_Pit", px0 - 16, -300, 90, length=14, rise=2.6),
        ramp("Ramp_Square1", 30, -70, 45),
        ramp("Ramp_Square2", 70, -30, 225),
    ]))
    pit_walls = [
        box("PitWall_W", (px0, -12, -300), (0.6, 24, pz1 - pz0), "#7a6a55", shadows=False),
        box("PitWall_E", (px1, -12, -300), (0.6, 24, pz1 - pz0), "#7a6a55", shadows=False),
        box("Barrier_N", ((px0 + px1) / 2, 0.6, pz1 + 0.4), (px1 - px0, 1.2, 0.4), "#e0a030",
            tag="Wall", collider=True),
        box("Barrier_S", ((px0 + px1) / 2, 0.6, pz0 - 0.4), (px1 - px0, 1.2, 0.4), "#e0a030",
            tag="Wall", collider=True),
    ]
    objs.append(group("ConstructionPit", pit_walls))

    # The central square: the four blocks round the centre crossing keep a plaza corner.
    objs.append(box("Fountain", (50, 0.75, -50), (8, 1.2, 8), "#cfd6dc", mesh="cylinder",
                    collider=True, tag="Obstacle",
                    children=[box("Water", (0, 0.45, 0), (0.85, 0.1, 0.85), "#5fa8d3",
                                  mesh="cylinder", shadows=False)]))

    route = CITY_ROUTE
    objs.append(group("CheckPoints", checkpoints_on(route, 12, 16)))
    signs = []
    for k, (x, z) in enumerate(route):
        signs.append(arrow_sign(f"Sign{k + 1}", x - 11, z - 11))
    objs.append(group("Signs", signs))
    objs.append(route_objects("AutopilotPath", route, 13, CITY_SPAWN, 5.0))
    # Traffic on every street but the one with the pit.
    pit_street = ((3 + 6, 3), (4 + 6, 3))
    # A one-way pair either side of the centre: x = -200 northwards, x = 200 southwards.
    objs.append(lanes_object(lane_map(grid, 2.0, lambda i, j: 13 if 6 in (i, j) else 10,
                                      closed={pit_street}, one_way_x={4: 1, 8: -1})))

    coin_spots = [(-500 + 4, -250), (-500 + 4, -200), (-500 + 4, -150), (0 - 4, 450),
                  (50, -400 + 4), (100, -400 + 4), (150, -400 + 4), (500 + 4, 100),
                  (-500 - 4, 300), (300, 400 - 4), (-200, 500 + 4), (500 + 4, -450)]
    package_spots = [(-200 + 4, 340), (-150, -400 - 4), (450, 300 + 4), (-460, -100 + 4),
                     (100 - 4, 460), (350, -500 + 4)]
    objs += pickups_and_packages(prefix, coin_spots, package_spots, route)
    # The mode controller switches the spawner here ("City With Traffic" on, "City" off).
    objs += scripts_object(CITY_SPAWN, 0, False)
    return {"objects": objs}


# ----------------------------------------------------------------------------- City2

CITY2_RIVER = (120, 144)  # x0, x1 of the river gap
CITY2_SEA_Z = -430  # the promenade's sea edge
CITY2_ROUTE = [(-280, -360), (-280, 200), (420, 200), (420, -360)]
CITY2_SPAWN = (-280 + 7, -320)
CITY2_SLIPWAY = (-70, -40)  # z range on the west bank where the river railing is open
CITY2_SLIPWAY_BLOCK = (5, 2, 0)


def city2_layout():
    xs = [-700, -560, -420, -280, -140, 0, 270, 420, 560, 700]
    zs = [-360, -220, -80, 60, 200, 340, 480]
    wx = [24 if x in (-280, 420) else 20 for x in xs]
    wz = [30 if z == -360 else (24 if z == 200 else 20) for z in zs]
    return Grid(xs, zs, wx, wz)


def city2_scene(traffic):
    rng = random.Random(23)
    grid = city2_layout()
    prefix = "City2Traffic" if traffic else "City2"
    objs = scene_head("#cfe6f5", (38, 30, 0), 1.2, 0.5, 600)
    x0, x1 = -712, 712
    z0, z1 = CITY2_SEA_Z, 492
    rx0, rx1 = CITY2_RIVER
    # Land west and east of the river; bridges where the streets cross it.
    objs += ground_slabs("RoadW", x0, rx0, z0, z1, [], "#44474d")
    objs += ground_slabs("RoadE", rx1, x1, z0, z1, [], "#44474d")
    objs += boundary(x0, x1, z0, z1, "#d8d0c0", skip_south=True)
    objs += outskirts(x0, x1, z0, z1, "#7fa36a", south=False)
    # Hills behind the town.
    hills = []
    for k in range(9):
        hx = -900 + k * 230 + rng.uniform(-40, 40)
        hs = rng.uniform(260, 420)
        hills.append(box(f"Hill{k}", (hx, -hs * 0.18, 760 + rng.uniform(0, 160)),
                         (hs, hs * 0.55, hs * 0.8), rng.choice(["#6d8f58", "#7a9a60", "#5f8250"]),
                         mesh="sphere", shadows=False))
    objs.append(group("Hills", hills))

    # Sea, beach and promenade.
    sea = [
        box("Sea", (0, -2.5, CITY2_SEA_Z - 1500), (4000, 0.2, 3000), "#2f7fb2", shadows=False),
        box("Beach", (0, -1.2, CITY2_SEA_Z - 22), (1424, 1.6, 44), "#e8d5a6", shadows=False),
        box("SeaWall", (0, -1.2, CITY2_SEA_Z - 0.5), (1424, 2.4, 1), "#c8bea8", shadows=False),
        box("Railing_Sea", (0, 0.55, CITY2_SEA_Z + 0.3), (1424, 1.1, 0.3), "#f0f0f0",
            tag="Wall", collider=True),
        box("Quay_W", (rx0 - 0.3, -2.5, (z0 + z1) / 2), (0.6, 5, z1 - z0), "#b9ae98",
            shadows=False),
        box("Quay_E", (rx1 + 0.3, -2.5, (z0 + z1) / 2), (0.6, 5, z1 - z0), "#b9ae98",
            shadows=False),
    ]
    for k in range(14):
        bx = -650 + k * 100 + rng.uniform(-20, 20)
        sea.append(box(f"Umbrella{k}", (bx, 0.8, CITY2_SEA_Z - 18), (3, 0.3, 3),
                       rng.choice(["#e63946", "#f1c40f", "#2a9d8f"]), mesh="cylinder"))
    objs.append(group("Seafront", sea))

    # River railings, open at the slipway on the west bank; bridges on every street.
    rails, bridges = [], []
    cuts = sorted([(z - w / 2, z + w / 2) for z, w in zip(grid.zs, grid.wz)])
    for side, x in (("W", rx0 - 0.3), ("E", rx1 + 0.3)):
        z = z0
        n = 0
        stops = cuts + [(z1, z1)]
        for a, b in stops:
            parts = [(z, a)]
            if side == "W" and z < CITY2_SLIPWAY[0] < a:
                parts = [(z, CITY2_SLIPWAY[0]), (CITY2_SLIPWAY[1], a)]
            for pa, pb in parts:
                if pb - pa > 0.5:
                    rails.append(box(f"Rail_{side}{n}", (x, 0.55, (pa + pb) / 2),
                                     (0.3, 1.1, pb - pa), "#e8e8e8", tag="Wall", collider=True))
                    n += 1
            z = b
    for k, (z, w) in enumerate(zip(grid.zs, grid.wz)):
        deck = box(f"Bridge{k}", ((rx0 + rx1) / 2, -0.5, z), (rx1 - rx0 + 0.4, 1, w + 6),
                   "#50545a", tag="Ground", collider=True, shadows=False)
        deck["children"] = [box("Arch", (0, -1.6, 0), (1, 1.6, 0.9), "#9a9ea4", shadows=False)]
        bridges.append(deck)
        for s in (-1, 1):
            bridges.append(box(f"BridgeRail{k}{'N' if s > 0 else 'S'}",
                               ((rx0 + rx1) / 2, 0.55, z + s * (w / 2 + 2.5)),
                               (rx1 - rx0, 1.1, 0.3), "#d0d4d8", tag="Wall", collider=True))
            bridges.append(box(f"Pier{k}{'N' if s > 0 else 'S'}", ((rx0 + rx1) / 2, -3,
                                                                   z + s * (w / 2 - 1)),
                               (2, 5, 2), "#8f9399", shadows=False))
    objs.append(group("River", rails))
    objs.append(group("Bridges", bridges))

    blocks, buildings, lamps, trees = [], [], [], []
    for i, j, bx0, bx1, bz0, bz1 in grid.blocks():
        # The river runs through the blocks between x = 0 and x = 270.
        parts = [(bx0, bx1)]
        if bx0 < rx1 and bx1 > rx0:
            parts = [(bx0, rx0 - 8), (rx1 + 8, bx1)]
        for part, (ax0, ax1) in enumerate(parts):
            if ax1 - ax0 < 20:
                continue
            cx, cz = (ax0 + ax1) / 2, (bz0 + bz1) / 2
            w, d = ax1 - ax0, bz1 - bz0
            blocks.append(box(f"Block_{i}_{j}_{part}", (cx, PAVEMENT_HEIGHT / 2, cz),
                              (w, PAVEMENT_HEIGHT, d), "#d6cbb5", tag="Kerb", collider=True,
                              shadows=False))
            seafront = j == 0
            park = (i, j) in {(4, 2), (1, 4), (7, 3)}
            if not park:
                blocks.append(box(f"Garden_{i}_{j}_{part}", (cx, PAVEMENT_HEIGHT + 0.02, cz),
                                  (w - 8, 0.04, d - 8), "#8fb86a", shadows=False))
            if park:
                blocks.append(box(f"Lawn_{i}_{j}_{part}", (cx, PAVEMENT_HEIGHT + 0.02, cz),
                                  (w - 10, 0.04, d - 10), "#79b35a", shadows=False))
                for k in range(12):
                    trees.append(tree(f"Tree_{i}_{j}_{part}_{k}", rng.uniform(ax0 + 8, ax1 - 8),
                                      rng.uniform(bz0 + 8, bz1 - 8), rng))
                continue
            # Houses along the block edges with gardens between; hotels on the seafront.
            ex0, ex1, ez0, ez1 = ax0 + 5, ax1 - 5, bz0 + 5, bz1 - 5
            nx = max(1, int((ex1 - ex0) // 34))
            nz = max(1, int((ez1 - ez0) // 34))
            lw, ld = (ex1 - ex0) / nx, (ez1 - ez0) / nz
            for a in range(nx):
                for b in range(nz):
                    if 0 < a < nx - 1 and 0 < b < nz - 1:
                        continue
                    if rng.random() < 0.15:
                        continue
                    px = ex0 + lw * (a + 0.5)
                    pz = ez0 + ld * (b + 0.5)
                    roll = rng.random()
                    if (i, j, part) == CITY2_SLIPWAY_BLOCK and abs(pz - sum(CITY2_SLIPWAY) / 2) < 30:
                        continue  # the run-up to the slipway
                    if seafront and b == 0 and roll < 0.6:
                        family, h = "Tower", rng.uniform(30, 60)
                        fw, fd = lw * 0.7, ld * 0.55
                    elif roll < 0.45:
                        family, h = "Villa", rng.uniform(6, 9)
                        fw, fd = lw * rng.uniform(0.45, 0.6), ld * rng.uniform(0.45, 0.6)
                    elif roll < 0.85:
                        family, h = "Apartment", rng.uniform(12, 22)
                        fw, fd = lw * 0.8, ld * 0.7
                    else:
                        family, h = "Shop", rng.uniform(5, 8)
                        fw, fd = lw * 0.85, ld * 0.6
                    buildings.append(building(f"Bld_{i}_{j}_{part}_{a}_{b}",
                                              family_of("City2", family, rng), px, pz, fw, h, fd))
                    if family == "Villa":
                        trees.append(tree(f"Garden_{i}_{j}_{part}_{a}_{b}", px + fw / 2 + 3,
                                          pz - fd / 2 - 2, rng))
            lamps.append(lamp(f"Lamp_{i}_{j}_{part}_a", ax0 + 1.2, bz0 + 1.2, (0, -1)))
            lamps.append(lamp(f"Lamp_{i}_{j}_{part}_b", ax1 - 1.2, bz1 - 1.2, (0, 1)))
    objs.append(group("Blocks", blocks))
    objs.append(group("Buildings", buildings))
    # The promenade: palms and lamps along the sea.
    for k in range(36):
        x = -690 + k * 40
        if rx0 - 6 < x < rx1 + 6:
            continue
        trees.append(tree(f"Palm{k}", x, CITY2_SEA_Z + 4, rng, y=0, palm=True))
        lamps.append(lamp(f"SeaLamp{k}", x + 20, CITY2_SEA_Z + 2.5, (0, 1)))
    objs.append(group("Lamps", lamps))
    objs.append(group("Trees", trees))

    skip_x = {(i, j) for i, x in enumerate(grid.xs) for j in range(len(grid.zs) - 1)
              if rx0 - 10 < x < rx1 + 10}
    mk = markings(grid, "Line", skip_x=skip_x, colour="#f7f2e0")
    for k, z in enumerate(grid.zs):
        mk.append(box(f"Edge{k}N", (0, 0.012, z + grid.wz[k] / 2 - 1), (1400, 0.02, 0.15),
                      "#f7f2e0", shadows=False))
        mk.append(box(f"Edge{k}S", (0, 0.012, z - grid.wz[k] / 2 + 1), (1400, 0.02, 0.15),
                      "#f7f2e0", shadows=False))
    zebras = []
    for i in (2, 3, 4, 7, 8):
        for j in range(0, 4):
            x, z = grid.xs[i], grid.zs[j]
            zebras.append(zebra(f"Zebra_{i}_{j}", x, z + grid.wz[j] / 2 + 2, False, grid.wx[i]))
    objs.append(group("Markings", mk + zebras))

    objs.append(group("Ramps", [
        ramp("Ramp_Slipway", rx0 - 20, (CITY2_SLIPWAY[0] + CITY2_SLIPWAY[1]) / 2, 90, length=12,
             rise=1.8),
        ramp("Ramp_Promenade", -500, CITY2_SEA_Z + 12, 90),
        ramp("Ramp_Beach", 300, CITY2_SEA_Z + 16, 270),
    ]))
    # The slipway: a paved run down to the river's open edge on the west bank.
    objs.append(box("Slipway", (rx0 - 30, PAVEMENT_HEIGHT + 0.01, sum(CITY2_SLIPWAY) / 2),
                    (52, 0.02, CITY2_SLIPWAY[1] - CITY2_SLIPWAY[0]), "#8c8c84", shadows=False))

    route = CITY2_ROUTE
    objs.append(group("CheckPoints", checkpoints_on(route, 12, 30)))
    signs = [arrow_sign(f"Sign{k + 1}", x - 19, z + 19) for k, (x, z) in enumerate(route)]
    objs.append(group("Signs", signs))
    objs.append(route_objects("AutopilotPath", route, 15, CITY2_SPAWN, 7.0))
    objs.append(lanes_object(lane_map(grid, 3.0, lambda i, j: 17 if j == 0 else 14, limit=60)))

    coin_spots = [(-560 + 4, -300), (-560 + 4, -250), (-420, -80 - 5), (-140 + 5, 100),
                  (0, 340 + 5), (270 - 5, 60), (560 + 5, -150), (560 + 5, -100),
                  (-100, CITY2_SEA_Z + 8), (200, CITY2_SEA_Z + 8), (600, 480 - 5),
                  (-650, 340 + 5)]
    package_spots = [(-140 + 5, -150), (270 + 5, 300), (-600, -220 + 5), (0 - 5, -10),
                     (620, 60 + 5), (-420 + 5, 420)]
    objs += pickups_and_packages(prefix, coin_spots, package_spots, route)
    # The mode controller leaves the spawner of this city as the car has it: shown in the
    # traffic variant.
    objs += scripts_object(CITY2_SPAWN, 0, traffic)
    return {"objects": objs}


# ----------------------------------------------------------------------------- cars and HUD

def car_changes(traffic_shown):
    """What a city adds to every car it spawns: the city components, the tail lights as one
    renderer the brake light can colour, and the traffic spawner, shown or not."""
    body = json.loads((PREFABS / "cars" / "bodies" / "Coupe.json").read_text())
    lights = next(c for c in body["children"] if c["name"] == "Taillights")
    spawner = {"name": "TrafficSpawner", "components": [dict(TRAFFIC)]}
    if not traffic_shown:
        spawner["active"] = False
    return {"components": [dict(c) for c in CITY_CAR_COMPONENTS],
            "hide": ["Taillights", "TrafficSpawner"],
            "children": [taillight_bar(lights), spawner]}


def taillight_bar(lights):
    """The tail lights as one bar across the lamps: the brake colour is set on the renderer of
    the object named "Taillights" itself, and the catalogue car keeps its lamps as children
    without one."""
    lamps = [c for c in lights.get("children", []) if c.get("components")]
    if not lamps:
        return lights
    xs = [c["position"][0] for c in lamps]
    width = max(xs) - min(xs) + max(c["scale"][0] for c in lamps)
    y, z = lamps[0]["position"][1], lamps[0]["position"][2]
    return {"name": "Taillights", "position": vec((max(xs) + min(xs)) / 2, y, z),
            "scale": vec(width, lamps[0]["scale"][1], lamps[0]["scale"][2]),
            "components": [dict(lamps[0]["components"][0])]}


DRIFT_ONLY_HUD = {"TotalPoint_Text", "TimeLeft_Text", "CurrentPoint_Text", "x2", "x3", "x4", "x5",
                  "RunBanner", "ResetButton"}


def city_hud():
    """The arenas' drive interface without the drift score and results, with the bonus label and
    the repair and reset buttons; the tail lights follow its brake pedal."""
    hud = json.loads((PREFABS / "ui" / "DriftHud.json").read_text())
    hud["name"] = "CityHud"
    hud["components"] = [c for c in hud["components"] if c["type"] != "GameOverMenu"]
    # No results screen in a city: fields that point into it go.
    for c in hud["components"]:
        for key in [k for k, v in c.items() if isinstance(v, str) and v.startswith("GameOverCanvas")]:
            del c[key]
    hud["components"] += [
        {"type": "Fren", "target": "VDXCanvas/Controls/Brake"},
        {"type": "RepairScript"},
        {"type": "ManualResetCar"},
    ]
    hud["children"] = [c for c in hud["children"] if c["name"] != "GameOverCanvas"]

    def button(name, text, pos, component, op):
        return {"name": name, "components": [
            {"type": "LayoutRect", "anchor": [1, 0], "size": [130, 50], "position": pos,
             "pivot": [1, 0]},
            {"type": "Button", "color": "#263445",
             "onClick": [{"target": ".", "component": component, "op": op}]}],
            "children": [{"name": "Text", "components": [
                {"type": "LayoutRect", "anchor": [0.5, 0.5], "size": [130, 50],
                 "position": [0, 0], "pivot": [0.5, 0.5]},
                {"type": "Label", "text": text, "fontSize": 26, "color": "#ffffff",
                 "align": "center"}]}]}

    for c in hud["children"]:
        if c["name"] != "HUD":
            continue
        c["children"] = [x for x in c["children"] if x["name"] not in DRIFT_ONLY_HUD]
        c["children"] += [
            {"name": "Bonus_Text", "components": [
                {"type": "LayoutRect", "anchor": [0.5, 0], "size": [400, 70],
                 "position": [0, 90], "pivot": [0.5, 0]},
                {"type": "Label", "text": "+0", "fontSize": 56, "color": "#7bff9a",
                 "align": "center"}]},
            button("RepairButton", "Repair", [-100, 20], "RepairScript", "RepairCar"),
            button("ResetButton", "Reset", [-100, 80], "ManualResetCar", "resetCarButton"),
        ]
    return hud


# ----------------------------------------------------------------------------- output

def dump(value, depth=0):
    """JSON with one object per line and children indented below their parent."""
    if isinstance(value, dict) and "children" in value and value["children"]:
        head = {k: v for k, v in value.items() if k != "children"}
        inner = json.dumps(head, ensure_ascii=False, separators=(",", ":"))[:-1]
        pad = " " * (depth + 1)
        kids = (",\n").join(pad + dump(c, depth + 1) for c in value["children"])
        sep = "," if head else ""
        return f'{inner}{sep}"children":[\n{kids}\n{" " * depth}]}}'
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def lanes_text(o):
    """The lane graph with one lane a line."""
    comp = o["components"][0]
    lanes = ",\n".join("  " + json.dumps(lane, separators=(",", ":")) for lane in comp["lanes"])
    return (f'{{"name":"{o["name"]}","components":[{{"type":"TrafficLanes","lanes":[\n'
            f"{lanes}\n ]}}]}}")


def scene_text(scene):
    parts = [" " + (lanes_text(o) if o["name"] == "Lanes" else dump(o, 1))
             for o in scene["objects"]]
    return '{"objects":[\n' + ",\n".join(parts) + "\n]}\n"


def outputs():
    files = {
        SCENES / "city.json": scene_text(city_scene(False)),
        SCENES / "city_with_traffic.json": scene_text(city_scene(True)),
        SCENES / "city2.json": scene_text(city2_scene(False)),
        SCENES / "city2_with_traffic.json": scene_text(city2_scene(True)),
        PREFABS / "ui" / "CityHud.json": json.dumps(city_hud(), indent=1, ensure_ascii=False)
        + "\n",
    }
    for name, prefab in building_prefabs().items():
        files[PREFABS / f"{name}.json"] = json.dumps(prefab, indent=1) + "\n"
    return files


def main(argv):
    files = GeneratedFiles("tools/make_cities.py", argv)
    for path, text in outputs().items():
        files.write(path, text)
    return files.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
