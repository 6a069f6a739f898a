#!/usr/bin/env python3
"""Writes scenes/garage.json: the showroom (room, turntable, light, the four camera viewpoints),
the garage twin of every catalogue car (its prefab, spoiler variants included, plus the garage
components), the music object and the menu canvas with every panel.

The cars, their order and their spoiler counts come from scenes/catalogue.json, their bodies
from scenes/prefabs/cars/<Name>.json. Edit this file or those, run it, commit the output.
`--check` only compares: it fails when the committed scene differs from what this writes."""
import json
import math
import pathlib
import re
import sys

from generated_files import GeneratedFiles

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "scenes"
OUT = SCENES / "garage.json"

# Where the social-page and more-games buttons lead (settings, not code).
SOCIAL_ADDRESS = "https://social.example/quellborne"
MORE_GAMES_ADDRESS = "https://store.example/quellborne-studio"

# Look of the menus: colours as #rrggbb or #rrggbbaa.
ACCENT = "#f2a516"
ACCENT_TEXT = "#15110a"
PANEL = "#0c111be6"
BUTTON = "#243044"
BUTTON_TEXT = "#eef2f8"
GOOD = "#2f9e5a"
MUTED = "#9aa6b8"

# The six paint buttons: the names the colour system knows, shown in the catalogue's paints.
PAINT_NAMES = ["Black", "White", "Red", "Blue", "Orange", "Green"]


# ---------------------------------------------------------------- scene-building helpers
def rect(anchor, pos, size, pivot=None):
    return {"type": "LayoutRect", "anchor": anchor, "pivot": pivot or anchor, "position": pos,
            "size": size}


def label(text, size, colour=BUTTON_TEXT, align=None):
    c = {"type": "Label", "text": text, "fontSize": size, "color": colour}
    if align:
        c["align"] = align
    return c


def call(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def menu(op, arg=None):
    return call("Scripts", "MenuScript", op, arg)


def obj(name, components=None, children=None, active=None, **transform):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o.update(transform)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text_obj(name, text, size, anchor, pos, box, colour=BUTTON_TEXT, align=None, active=None):
    return obj(name, [rect(anchor, pos, box), label(text, size, colour, align)], active=active)


def button(name, caption, anchor, pos, size, clicks, colour=BUTTON, text_colour=BUTTON_TEXT,
           font=26, active=None, extra=None):
    children = [text_obj("Text", caption, font, [0.5, 0.5], [0, 0], size, text_colour)]
    comps = [rect(anchor, pos, size), {"type": "Button", "color": colour, "onClick": clicks}]
    if extra:
        comps += extra
    return obj(name, comps, children, active=active)


def panel(name, anchor, pos, size, children, colour=PANEL, active=None, extra=None):
    comps = [rect(anchor, pos, size), {"type": "Image", "color": colour}]
    if extra:
        comps += extra
    return obj(name, comps, children, active=active)


def mesh(name, shape, colour, position, scale, rotation=None, shadows=None, extra=None):
    c = {"type": "MeshRenderer", "mesh": shape, "color": colour}
    if shadows is not None:
        c["castShadows"] = shadows
    o = {"name": name, "position": position, "scale": scale, "components": [c] + (extra or [])}
    if rotation:
        o["rotation"] = rotation
    return o


def look_at(eye, target):
    """Euler degrees (pitch down positive, yaw from +z towards +x, no roll) of a viewpoint at
    `eye` looking at `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


# ---------------------------------------------------------------- the room
def room():
    wall = "#394152"
    trim = "#1a1e27"
    strip = "#eaf1ff"
    objects = [
        mesh("Floor", "box", "#20242b", [0, -0.1, 0], [24, 0.2, 24],
             extra=[{"type": "BoxCollider"}]),
        mesh("Floor_Inlay", "box", "#2b313b", [0, 0.005, 0], [11, 0.01, 11], shadows=False),
    ]
    # Four walls with a dark skirting and two light strips each.
    for name, pos, scale in [("Wall_Back", [0, 3.5, -10], [20, 7, 0.3]),
                             ("Wall_Front", [0, 3.5, 10], [20, 7, 0.3]),
                             ("Wall_Left", [-10, 3.5, 0], [0.3, 7, 20]),
                             ("Wall_Right", [10, 3.5, 0], [0.3, 7, 20])]:
        along_x = scale[0] > 1
        inward = -1 if (pos[2] > 0 or pos[0] > 0) else 1
        off = [0, 0, 0.2 * inward] if along_x else [0.2 * inward, 0, 0]
        long = [19.6, 0.08, 0.05] if along_x else [0.05, 0.08, 19.6]
        skirt = [19.8, 0.5, 0.1] if along_x else [0.1, 0.5, 19.8]
        objects.append(mesh(name, "box", wall, pos, scale))
        objects.append(mesh(name + "_Skirt", "box", trim,
                            [pos[0] + off[0], 0.25, pos[2] + off[2]], skirt, shadows=False))
        for i, y in enumerate([4.6, 5.4]):
            objects.append(mesh(f"{name}_Strip{i}", "box", strip,
                                [pos[0] + off[0], y, pos[2] + off[2]], long, shadows=False))
    # The backdrop behind the turntable: a pale panel framed in the accent colour, with
    # vertical light bars at its sides.
    objects += [
        mesh("Backdrop", "box", "#3b4354", [0, 2.6, -9.7], [11, 4.2, 0.1]),
        mesh("Backdrop_Frame_Top", "box", ACCENT, [0, 4.75, -9.62], [11.2, 0.1, 0.06],
             shadows=False),
        mesh("Backdrop_Frame_Bottom", "box", ACCENT, [0, 0.45, -9.62], [11.2, 0.1, 0.06],
             shadows=False),
        mesh("Backdrop_Stripe", "box", "#4a5468", [0, 2.6, -9.63], [11, 0.9, 0.04],
             shadows=False),
    ]
    for side in (-1, 1):
        objects.append(mesh(f"Lightbar_{'L' if side < 0 else 'R'}", "box", strip,
                            [side * 6.2, 2.6, -9.6], [0.18, 4.2, 0.1], shadows=False))
    # Ceiling light panels over the turntable.
    for i, z in enumerate([-3, 0, 3]):
        objects.append(mesh(f"CeilingLight_{i}", "box", strip, [0, 6.9, z], [6, 0.05, 0.5],
                            shadows=False))
    objects.append(mesh("Ceiling", "box", "#171a21", [0, 7.05, 0], [20, 0.1, 20], shadows=False))
    # The turntable: a glowing ring under a brushed disc.
    objects += [
        mesh("Turntable_Glow", "cylinder", "#b07814", [0, 0.03, 0], [7.0, 0.06, 7.0], shadows=False),
        mesh("Turntable", "cylinder", "#4a5260", [0, 0.08, 0], [6.6, 0.16, 6.6],
             extra=[{"type": "BoxCollider"}]),
        mesh("Turntable_Top", "cylinder", "#565f6e", [0, 0.165, 0], [6.2, 0.01, 6.2],
             shadows=False),
    ]
    # Workshop props along the walls: tool cabinets, tyre stacks, a lift post, floor lines.
    for i, x in enumerate([-8.6, -7.4, -6.2]):
        objects.append(mesh(f"Cabinet_{i}", "box", "#b8322c", [x, 0.55, -9.3], [1.1, 1.1, 0.7]))
        objects.append(mesh(f"Cabinet_{i}_Top", "box", "#8d8f94", [x, 1.13, -9.3],
                            [1.12, 0.05, 0.72], shadows=False))
    for c, (x, z) in enumerate([(8.4, -8.4), (8.4, 8.4), (-8.4, 8.4)]):
        for k in range(4):
            objects.append(mesh(f"Tyres_{c}_{k}", "wheel", "#141416", [x, 0.15 + k * 0.3, z],
                                [0.75, 0.28, 0.75], rotation=[0, 0, 90]))
    objects += [
        mesh("LiftPost_L", "box", "#3d72c4", [8.6, 1.6, -2.2], [0.35, 3.2, 0.35]),
        mesh("LiftPost_R", "box", "#3d72c4", [8.6, 1.6, 2.2], [0.35, 3.2, 0.35]),
        mesh("LiftBeam", "box", "#2d5aa0", [8.6, 3.15, 0], [0.3, 0.2, 4.8]),
    ]
    for i, (x, z, sx, sz) in enumerate([(0, 4.6, 6.5, 0.1), (0, -4.6, 6.5, 0.1),
                                        (4.6, 0, 0.1, 6.5), (-4.6, 0, 0.1, 6.5)]):
        objects.append(mesh(f"FloorLine_{i}", "box", "#5e4b24", [x, 0.012, z], [sx, 0.01, sz],
                            shadows=False))
    return obj("Showroom", children=objects)


# ---------------------------------------------------------------- cameras
# Viewpoints: eye and the point looked at. The menu view keeps the car right of the buttons.
VIEWS = {
    "CamFirst": ([3.0, 1.7, 8.2], [-1.6, 0.8, -0.4]),
    "CamGarage": ([5.0, 2.2, 6.2], [0.0, 0.45, 0.0]),
    "CamCustomize": ([-3.8, 2.1, -4.7], [0.3, 0.75, -0.4]),
    "CamSmoke": ([-4.2, 1.5, -7.6], [0.0, 0.5, -0.6]),
}


def cameras():
    eye, target = VIEWS["CamFirst"]
    out = [obj("Main Camera", [{"type": "Camera", "fieldOfView": 48, "clearColor": "#0e1117",
                                "farPlane": 200}],
               position=eye, rotation=look_at(eye, target)),
           obj("Directional Light", [{"type": "Light", "color": "#fff3e2", "intensity": 1.1,
                                      "ambient": 0.55}], rotation=[58, -35, 0])]
    out.append(obj("Viewpoints", children=[obj(n, position=e, rotation=look_at(e, t))
                                           for n, (e, t) in VIEWS.items()]))
    return out


# ---------------------------------------------------------------- cars
def resolved_prefab(name):
    """The prefab's own description and its base chain resolved enough to read the body: the
    children of the first base that lists them, with the variants' overrides applied."""
    desc = json.loads((SCENES / "prefabs" / (name + ".json")).read_text())
    if "prefab" in desc:
        base = resolved_prefab(desc["prefab"])
        children = json.loads(json.dumps(base["children"]))
    else:
        children = desc.get("children", [])
    for o in desc.get("overrides", []):
        if "child" in o and o.get("type") == "MeshRenderer":
            for c in children:
                if c["name"] == o["child"]:
                    for comp in c.get("components", []):
                        if comp["type"] == "MeshRenderer":
                            comp.update({k: v for k, v in o.items() if k not in ("child", "type")})
    return {"children": children}


def garage_twin(index, entry):
    """The garage copy of catalogue car `index`: an instance of its prefab with the garage
    components and the panels painted like the body following it. A spoiler car's prefab
    brings its spoiler variants ("Spoilers/S<i>") and their switcher itself."""
    name = entry["name"]
    spoilers = int(entry.get("spoilers", 0))
    parts = resolved_prefab(entry["prefab"])["children"]
    body = next(p for p in parts if p["name"] == "Body")
    paint = body["components"][0]["color"].lower()
    followers = [f"Cars/{name}/{p['name']}" for p in parts if p is not body
                 and p.get("components") and p["components"][0].get("color", "").lower() == paint]
    comps = [{"type": "CarInfo"}, {"type": "hasSpoiler"},
             {"type": "PaintLink", "source": f"Cars/{name}/Body", "targets": followers}]
    twin = {"prefab": entry["prefab"], "name": name, "active": index == 0,
            "position": [0, 0.2, 0], "rotation": [0, 0, 0]}
    twin["components"] = comps
    return twin, body if spoilers else None


def cars(catalogue):
    built = [garage_twin(i, e) for i, e in enumerate(catalogue["cars"])]
    twins = [t for t, _ in built]
    wings, stands = [], []
    for (twin, body), entry in zip(built, catalogue["cars"]):
        if body is None:
            continue
        for i in range(int(entry["spoilers"])):
            variant = f"Cars/{entry['name']}/Spoilers/S{i}"
            if i >= 1:
                wings.append(variant + "/Wing")
            if i == 2:
                stands += [variant + "/Stand_L", variant + "/Stand_R"]
    # The spoiler paint every car's wing follows (the colour buttons paint these two).
    paint = obj("SpoilerPaint", children=[
        obj("Wing", [{"type": "MeshRenderer", "mesh": "box", "color": "#1f2329",
                      "visible": False},
                     {"type": "PaintLink", "source": "SpoilerPaint/Wing", "targets": wings}]),
        obj("Stand", [{"type": "MeshRenderer", "mesh": "box", "color": "#1f2329",
                       "visible": False},
                      {"type": "PaintLink", "source": "SpoilerPaint/Stand", "targets": stands}])])
    return [obj("Cars", children=twins), paint]


# ---------------------------------------------------------------- the canvas
C, TOP, BOTTOM, LEFT, RIGHT = [0.5, 0.5], [0.5, 0], [0.5, 1], [0, 0.5], [1, 0.5]
TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = [0, 0], [1, 0], [0, 1], [1, 1]


def main_menu():
    big = [310, 76]
    rows = [("Drive_Button", "DRIVE", "Drive", ACCENT, ACCENT_TEXT, 34),
            ("Garage_Button", "GARAGE", "Garage", BUTTON, BUTTON_TEXT, 28),
            ("Settings_Button", "SETTINGS", "Options", BUTTON, BUTTON_TEXT, 28),
            ("Credits_Button", "CREDITS", "Credits", BUTTON, BUTTON_TEXT, 28)]
    children = [
        panel("Backing", TOP_LEFT, [0, 0], [420, 720], [], colour="#0a0e16c8"),
        obj("Backing_Edge", [rect(TOP_LEFT, [420, 0], [4, 720]),
                             {"type": "Image", "color": ACCENT + "cc"}]),
    ]
    for i, (name, caption, op, colour, text, font) in enumerate(rows):
        size = big if i == 0 else [310, 62]
        y = -150 + (0 if i == 0 else 96 + (i - 1) * 76)
        children.append(button(name, caption, LEFT, [56, y], size, [menu(op)], colour, text,
                               font))
    children += [
        button("MoreGames_Button", "MORE GAMES", BOTTOM_LEFT, [56, -42], [150, 50],
               [menu("MoreGames")], "#1b2433", MUTED, 18),
        button("Social_Button", "FOLLOW US", BOTTOM_LEFT, [216, -42], [150, 50],
               [menu("Facebook")], "#1b2433", MUTED, 18),
        # Opens the daily-reward panel in place of the main buttons.
        button("DailyButton", "DAILY REWARD", TOP_RIGHT, [-28, 26], [210, 56],
               [call(DAILY_PANEL, "PanelSwitch", "Show"),
                call("Canvas/Buttons", "PanelSwitch", "Hide"),
                menu("DailyRewardHeaderText", "On")], GOOD, "#ffffff", 22,
               extra=[{"type": "PanelSwitch"}]),
    ]
    return obj("Buttons", [{"type": "PanelSwitch"}], children)


DAILY_PANEL = "Canvas/DailyReward/DailyRewardPanel"
PROMOTION_PANEL = "Canvas/Promotion/PromotionPanel"


def restyle(child, colour, kind="Image", **more):
    return dict({"child": child, "type": kind, "color": colour}, **more)


def daily_reward():
    """The daily-reward prefab in the garage's colours; its close button brings the main menu
    back as the back key does."""
    overrides = [restyle("DailyRewardPanel", "#0c111bf0")]
    for i in range(1, 8):
        day = f"DailyRewardPanel/Day{i}"
        overrides += [restyle(day, "#151c28f0"), restyle(day, BUTTON + "f0", "Button"),
                      restyle(day + "/Day_Text", MUTED, "Label")]
        if i < 7:
            overrides.append(restyle(day + "/Reward_Text", ACCENT, "Label"))
    overrides += [restyle("DailyRewardPanel/Day7/GiftCar", "#3a2a12"),
                  restyle("DailyRewardPanel/Day7/GiftCar/Car_Text", ACCENT, "Label"),
                  restyle("DailyRewardPanel/Day7/Money", ACCENT, "Label"),
                  restyle("DailyRewardPanel/Close", "#1b2433", "Button", onClick=[
                      call(DAILY_PANEL, "PanelSwitch", "Hide"),
                      call("Canvas/Buttons", "PanelSwitch", "Show"),
                      call("Canvas/Buttons/DailyButton", "PanelSwitch", "Show"),
                      menu("DailyRewardHeaderText", "Off")])]
    return {"name": "DailyReward", "prefab": "ui/DailyRewardPanel", "overrides": overrides}


def watch_video():
    """The rewarded-video button, bottom right below the paint swatches, kept out of the main
    buttons so it stays shown (and findable by name) while a reward is due."""
    return {"name": "Button_WatchVideo", "prefab": "ui/WatchVideo", "overrides": [
        {"type": "LayoutRect", "position": [-28, -24], "size": [280, 80]},
        {"type": "Button", "color": GOOD + "eb"},
        {"child": "Offer_Text", "type": "LayoutRect", "size": [270, 72]}]}


def menu_background():
    # Shown with the main menu only: the strap line under the title.
    return obj("Background", children=[
        text_obj("Strap", "DRIFT  -  CITY  -  GARAGE", 18, TOP_LEFT, [60, 92], [330, 28],
                 MUTED, "left"),
        obj("Strap_Line", [rect(TOP_LEFT, [60, 126], [120, 4]),
                           {"type": "Image", "color": ACCENT}]),
    ])


def mode_menu():
    to_map = [call("Canvas/MapMenu", "PanelSwitch", "Show"),
              call("Canvas/ModeMenu", "PanelSwitch", "Hide")]
    modes = [("Free_Button", "FREE RIDE", "FreeMode", "roam the city"),
             ("Traffic_Button", "TRAFFIC", "TrafficMode", "streets full of cars"),
             ("Checkpoint_Button", "CHECKPOINT", "CheckpointMode", "beat the clock")]
    children = [text_obj("Title", "CHOOSE A MODE", 30, TOP, [0, 22], [600, 44], ACCENT)]
    for i, (name, caption, op, sub) in enumerate(modes):
        b = button(name, caption, TOP, [(i - 1) * 250, 86], [230, 110],
                   [menu(op)] + to_map, BUTTON, BUTTON_TEXT, 28)
        b["children"][0]["components"][0]["position"] = [0, -14]
        b["children"].append(text_obj("Sub", sub, 16, C, [0, 26], [220, 24], MUTED))
        children.append(b)
    children.append(text_obj("DriftTitle", "DRIFT ARENAS", 22, TOP, [0, 222], [600, 34],
                             MUTED))
    for i, (name, caption, op) in enumerate([("DriftArena_Button", "ARENA 1", "DriftMode"),
                                             ("DriftArena1_Button", "ARENA 2", "DriftMode2"),
                                             ("DriftArena2_Button", "ARENA 3", "DriftMode3")]):
        children.append(button(name, caption, TOP, [(i - 1) * 250, 264], [230, 70],
                               [menu(op)], "#3a2a12", ACCENT, 26))
    children.append(button("Back_Button", "BACK", BOTTOM, [0, -20], [180, 50], [menu("Back")],
                           "#1b2433", MUTED, 20))
    return panel("ModeMenu", C, [0, 30], [800, 470], children, active=False,
                 extra=[{"type": "PanelSwitch"}])


def map_menu():
    children = [text_obj("Title", "CHOOSE A MAP", 30, TOP, [0, 22], [600, 44], ACCENT)]
    for i, (name, caption, scene, sub) in enumerate([
            ("City1_Button", "CITY 1", "City", "harbour district"),
            ("City2_Button", "CITY 2", "City2", "hills and highway")]):
        b = button(name, caption, TOP, [(i - 0.5) * 300, 90], [270, 150],
                   [menu("OpenScene", scene)], BUTTON, BUTTON_TEXT, 34)
        b["children"][0]["components"][0]["position"] = [0, -16]
        b["children"].append(text_obj("Sub", sub, 17, C, [0, 34], [260, 24], MUTED))
        children.append(b)
    children.append(button("Back_Button", "BACK", BOTTOM, [0, -20], [180, 50], [menu("Back")],
                           "#1b2433", MUTED, 20))
    return panel("MapMenu", C, [0, 30], [700, 360], children, active=False,
                 extra=[{"type": "PanelSwitch"}])


def paint_row():
    paints = json.loads((SCENES / "catalogue.json").read_text())["paints"]
    swatches = [text_obj("Caption", "PAINT", 16, TOP, [0, 6], [70, 22], MUTED)]
    for i, name in enumerate(PAINT_NAMES):
        swatches.append(obj(name, [rect(TOP, [0, 34 + i * 58], [50, 50]),
                                   {"type": "Button", "color": paints[i],
                                    "onClick": [call("Scripts", "ColorChangeSystem",
                                                     "changeColor", name)]}]))
    swatches.append(button("Palette_Button", "+", TOP, [0, 34 + 6 * 58], [50, 50],
                           [call("Scripts", "ColorChangeSystem", "changeColor", "Palette")],
                           "#3a4458", "#ffffff", 30))
    return panel("Colors", RIGHT, [-24, 10], [72, 450], swatches, colour="#0c111bb0")


def palette():
    return panel("Palette", LEFT, [128, 10], [300, 280], [
        text_obj("Caption", "ANY COLOUR", 16, TOP, [0, 8], [280, 22], MUTED),
        obj("Picker", [rect(TOP, [0, 36], [270, 230]),
                       {"type": "ColorPicker",
                        "onColorChanged": [call("Scripts", "ColorChangeSystem",
                                                "PickerCallback")]}])], active=False)


def garage_menu():
    lock = obj("Lock", [rect(C, [0, 0], [1280, 720]), {"type": "Image", "color": "#000000a6"}],
               [obj("Badge", [rect(C, [0, -165], [220, 64]), {"type": "Image",
                                                               "color": "#151a24f0"}],
                    [obj("Shackle_L", [rect(C, [-80, -10], [5, 16]),
                                       {"type": "Image", "color": ACCENT}]),
                     obj("Shackle_R", [rect(C, [-62, -10], [5, 16]),
                                       {"type": "Image", "color": ACCENT}]),
                     obj("Shackle_Top", [rect(C, [-71, -17], [23, 5]),
                                         {"type": "Image", "color": ACCENT}]),
                     obj("Body", [rect(C, [-71, 7], [32, 22]),
                                  {"type": "Image", "color": ACCENT}],
                         [obj("Keyhole", [rect(C, [0, 0], [5, 9]),
                                          {"type": "Image", "color": "#151a24"}])]),
                     text_obj("Text", "LOCKED", 30, C, [22, 0], [150, 50], "#ffffff")])])
    requirements = panel("Requirements", BOTTOM, [0, -118], [520, 96], [
        text_obj("Reach", "REACH", 18, TOP_LEFT, [22, 12], [140, 24], MUTED, "left"),
        obj("ReachIcon", [rect(TOP_LEFT, [22, 44], [36, 36]), {"type": "Image",
                                                               "color": ACCENT}],
            [text_obj("Text", "$", 24, C, [0, 0], [36, 36], ACCENT_TEXT)]),
        text_obj("NeededMoney", "0", 30, TOP_LEFT, [68, 44], [190, 36], "#ffffff", "left"),
        text_obj("NeededKm", "0 KM", 30, TOP_LEFT, [290, 44], [210, 36], "#ffffff", "left"),
        text_obj("NeededPackage", "", 22, C, [0, 10], [500, 40], "#00ff00", active=False),
    ], colour="#0c111bd8")
    children = [
        lock,
        obj("Arrows", children=[
            button("Left", "<", LEFT, [36, 0], [76, 128],
                   [call("Scripts", "CarSelectSystem", "LeftArrowButton", "Car")],
                   "#1a2230d0", "#ffffff", 52),
            button("Right", ">", RIGHT, [-120, 0], [76, 128],
                   [call("Scripts", "CarSelectSystem", "RightArrowButton", "Car")],
                   "#1a2230d0", "#ffffff", 52)]),
        obj("Nameplate", [rect(TOP, [0, 80], [600, 70]), {"type": "CarNameplate",
                                                          "carousel": "Scripts"}],
            [text_obj("Name", "", 40, C, [0, -8], [600, 46], "#ffffff"),
             text_obj("Index", "", 17, C, [0, 26], [600, 22], MUTED)]),
        panel("Wallet", TOP_RIGHT, [-28, 24], [230, 92], [
            obj("MoneyIcon", [rect(TOP_LEFT, [14, 12], [30, 30]),
                              {"type": "Image", "color": ACCENT}],
                [text_obj("Text", "$", 20, C, [0, 0], [30, 30], ACCENT_TEXT)]),
            text_obj("Money", "0", 26, TOP_LEFT, [54, 10], [165, 34], "#ffffff", "left"),
            obj("KmIcon", [rect(TOP_LEFT, [14, 52], [30, 30]),
                           {"type": "Image", "color": "#4a8fe0"}],
                [text_obj("Text", "KM", 13, C, [0, 0], [30, 30], "#ffffff")]),
            text_obj("Km", "0", 26, TOP_LEFT, [54, 50], [165, 34], "#ffffff", "left")]),
        requirements,
        button("Buy", "BUY", BOTTOM, [0, -28], [260, 74],
               [call("Scripts", "SaveboxController", "BuyCar")], ACCENT, ACCENT_TEXT, 32),
        button("Select", "SELECT", BOTTOM, [-140, -28], [250, 74],
               [call("Scripts", "SaveboxController", "SelectCar")], GOOD, "#ffffff", 30),
        obj("SelectedIcon", [rect(BOTTOM, [-140, -28], [250, 74]),
                             {"type": "Image", "color": "#16351fd8"}],
            [text_obj("Text", "SELECTED", 28, C, [0, 0], [250, 74], "#7fe0a0")]),
        button("Customize", "CUSTOMIZE", BOTTOM, [140, -28], [250, 74], [menu("Customize")],
               BUTTON, BUTTON_TEXT, 28),
        text_obj("GiftNote", "A gift from the daily reward", 22, BOTTOM, [0, -262], [600, 34],
                 "#ffd56a", active=False),
        text_obj("Insufficient", "Insufficient money or KM", 26, BOTTOM, [0, -222],
                 [600, 36], "#ff5a4f", active=False),
        paint_row(),
    ]
    return obj("GarageMenu", children=children, active=False)


def customize_menu():
    slot_y = -28
    return obj("CustomizeMenu", children=[
        obj("SpoilerSlot", [rect(BOTTOM, [-150, slot_y], [280, 74])]),
        obj("SmokeSlot", [rect(BOTTOM, [150, slot_y], [280, 74])]),
        button("SelectSpoiler", "Select Spoiler", BOTTOM, [-150, slot_y], [280, 74],
               [menu("SelectSpoiler")], "#00000066", "#ffffff", 26),
        button("Smoke", "WHEEL SMOKE", BOTTOM, [150, slot_y], [280, 74],
               [menu("ShowSmokeColor")], BUTTON, BUTTON_TEXT, 26),
        button("Save", "SAVE", BOTTOM, [0, slot_y], [260, 74], [menu("SaveCustomize")], GOOD,
               "#ffffff", 30, active=False),
    ], active=False)


def options_menu():
    sprites = ["ui/tilt_off", "ui/tilt_on", "ui/wheel_off", "ui/wheel_on", "ui/buttons_off",
               "ui/buttons_on"]

    def row_caption(name, text, y):
        return text_obj(name, text, 22, TOP_LEFT, [40, y], [230, 40], MUTED, "left")

    children = [
        row_caption("MusicCaption", "MUTE MUSIC", 30),
        obj("MusicToggle", [rect(TOP_LEFT, [270, 28], [44, 44]),
                            {"type": "Toggle", "onValueChanged": [menu("Music")]}]),
        row_caption("SoundCaption", "MUTE SOUND", 90),
        obj("SoundToggle", [rect(TOP_LEFT, [270, 88], [44, 44]),
                            {"type": "Toggle", "onValueChanged": [menu("Sound")]}]),
        row_caption("GearCaption", "GEAR LEVER", 150),
        text_obj("GearOff", "OFF", 16, TOP_LEFT, [262, 160], [40, 22], MUTED),
        obj("Gear", [rect(TOP_LEFT, [322, 156], [96, 32]),
                     {"type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": True,
                      "onValueChanged": [menu("GearChanger")]}]),
        text_obj("GearOn", "ON", 16, TOP_LEFT, [430, 160], [40, 22], MUTED),
        row_caption("UnitCaption", "SPEED UNIT", 210),
        button("UnitButton", "", TOP_LEFT, [270, 206], [140, 46], [menu("KMHChanger")],
               BUTTON, BUTTON_TEXT, 22),
        row_caption("QualityCaption", "GRAPHICS", 270),
        text_obj("SteeringCaption", "STEERING", 22, TOP_LEFT, [600, 30], [230, 40], MUTED,
                 "left"),
    ]
    # The unit button's label is the one the unit handler writes.
    unit = next(c for c in children if c["name"] == "UnitButton")
    unit["children"] = [text_obj("Units", "KMH", 24, C, [0, 0], [140, 46], "#ffffff")]
    for i, (name, caption) in enumerate([("Low", "LOW"), ("Medium", "MEDIUM"),
                                         ("High", "HIGH")]):
        children.append(button(f"Quality_{name}", caption, TOP_LEFT, [270 + i * 104, 266],
                               [96, 46], [menu("setQualityLevel", i)], BUTTON, BUTTON_TEXT,
                               20))
    # The steering pictures are panels (dark, or green when chosen) that carry the name.
    for i, (name, arg, caption) in enumerate([("Tilt", "Tilt", "TILT"),
                                              ("Wheel", "Steering Wheel", "STEERING WHEEL"),
                                              ("ButtonsControl", "Buttons", "BUTTONS")]):
        children.append(obj(name, [rect(TOP_LEFT, [600, 74 + i * 72], [230, 60]),
                                   {"type": "Button", "color": "#ffffff",
                                    "image": sprites[i * 2],
                                    "onClick": [menu("Control", arg)]}],
                            [text_obj("Text", caption, 20, C, [0, 0], [230, 60], "#ffffff")]))
    return panel("OptionsMenu", C, [0, 40], [860, 340], children, colour="#0c111bf4",
                 active=False), sprites


def info_menu():
    lines = [("DEVELOPERS", 22, MUTED), ("Quellborne", 34, ACCENT), ("a drifting and city driving game", 20, MUTED),
             ("", 12, MUTED), ("Game design and code", 18, MUTED),
             ("the Quellborne team", 24, "#ffffff"), ("", 12, MUTED),
             ("Cars, cities, sound and menus", 18, MUTED),
             ("made by hand in code", 24, "#ffffff"), ("", 12, MUTED),
             ("Thank you for playing", 22, "#ffd56a")]
    children = []
    y = 26
    for i, (text, size, colour) in enumerate(lines):
        name = "Title" if i == 0 else f"Line{i}"
        children.append(text_obj(name, text, size, TOP, [0, y], [640, size + 10], colour))
        y += size + 14
    return panel("InfoMenu", C, [0, 40], [700, y + 20], children, active=False)


def canvas():
    options, _ = options_menu()
    children = [
        main_menu(),
        menu_background(),
        garage_menu(),
        customize_menu(),
        palette(),
        mode_menu(),
        map_menu(),
        options,
        info_menu(),
        watch_video(),
        daily_reward(),
        button("BackButton", "BACK", TOP_LEFT, [28, 26], [140, 54], [menu("Back")], "#1b2433",
               "#ffffff", 22, active=False),
        text_obj("Header", "Quellborne", 46, TOP, [0, 18], [700, 60], ACCENT),
        # Over everything: the promotion picture, once the server offers one.
        {"name": "Promotion", "prefab": "ui/PromotionPanel"},
    ]
    return obj("Canvas", [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720}],
               children)


# Labels written in the player's language: path below the canvas, the language component's field
# for it and the text key.
LOCALIZED = [
    ("Buttons/Drive_Button/Text", "driveText", "garage.drive"),
    ("Buttons/Garage_Button/Text", "garageText", "garage.garage"),
    ("Buttons/Settings_Button/Text", "optionsText", "garage.options"),
    ("Buttons/Credits_Button/Text", "creditsText", "garage.credits"),
    ("Buttons/MoreGames_Button/Text", "moreGamesText", "garage.moreGames"),
    ("ModeMenu/Free_Button/Text", "freeModeText", "garage.freeMode"),
    ("ModeMenu/Traffic_Button/Text", "trafficModeText", "garage.trafficMode"),
    ("ModeMenu/Checkpoint_Button/Text", "checkPointModeText", "garage.checkPointMode"),
    ("ModeMenu/DriftTitle", "driftModeText", "garage.driftMode"),
    ("MapMenu/City1_Button/Text", "city1", "garage.city1"),
    ("MapMenu/City2_Button/Text", "city2", "garage.city2"),
    ("GarageMenu/Buy/Text", "buyText", "garage.buy"),
    ("GarageMenu/Select/Text", "selectText", "garage.select"),
    ("GarageMenu/SelectedIcon/Text", "selectedText", "garage.selected"),
    ("GarageMenu/Customize/Text", "customizeText", "garage.customize"),
    ("GarageMenu/Requirements/Reach", "toUnlockText", "garage.toUnlock"),
    ("GarageMenu/Insufficient", "insufficientMoneyText", "garage.insufficientMoney"),
    ("CustomizeMenu/Smoke/Text", "wheelSmokeText", "garage.wheelSmoke"),
    ("CustomizeMenu/Save/Text", "saveText", "garage.save"),
    ("OptionsMenu/GearCaption", "gearText", "garage.gear"),
    ("OptionsMenu/GearOff", "offText", "garage.off"),
    ("OptionsMenu/GearOn", "onText", "garage.on"),
    ("OptionsMenu/QualityCaption", "graphicText", "garage.graphic"),
    ("OptionsMenu/Quality_Low/Text", "lowText", "garage.low"),
    ("OptionsMenu/Quality_Medium/Text", "mediumText", "garage.medium"),
    ("OptionsMenu/Quality_High/Text", "highText", "garage.high"),
    ("OptionsMenu/UnitCaption", "unitsText", "garage.units"),
    ("OptionsMenu/SteeringCaption", "controlsText", "garage.controls"),
    ("OptionsMenu/Tilt/Text", "tiltControlText", "garage.tiltControl"),
    ("OptionsMenu/Wheel/Text", "steeringWheelControlText", "garage.steeringWheelControl"),
    ("OptionsMenu/ButtonsControl/Text", "buttonsControlText", "garage.buttonsControl"),
    ("InfoMenu/Title", "aboutUsText", "garage.aboutUs"),
]


def localize(canvas_obj):
    """Gives each listed label its text key; returns the language component."""
    def find(o, parts):
        if not parts:
            return o
        for c in o.get("children", []):
            if c["name"] == parts[0]:
                return find(c, parts[1:])
        raise KeyError("/".join(parts))
    lang = {"type": "languageSystem", "panelHeaderText": "Canvas/Header",
            "settingsPanel": "Canvas/OptionsMenu", "dailyRewardsPanel": DAILY_PANEL,
            "days": [f"{DAILY_PANEL}/Day{i}/Day_Text" for i in range(1, 8)],
            "carText": DAILY_PANEL + "/Day7/GiftCar/Car_Text"}
    for path, field, key in LOCALIZED:
        target = find(canvas_obj, path.split("/"))
        target["components"].append({"type": "LocalizedText", "key": key})
        lang[field] = "Canvas/" + path
    return lang


def scripts(catalogue, language):
    names = [c["name"] for c in catalogue["cars"]]
    _, sprites = options_menu()
    g = "Canvas/GarageMenu/"
    k = "Canvas/CustomizeMenu/"
    o = "Canvas/OptionsMenu/"
    return obj("Scripts", [
        {"type": "SaveboxController", "startingMoney": 1000, "lockImage": g + "Lock",
         "requirementsPanel": g + "Requirements", "selectButton": g + "Select",
         "buyButton": g + "Buy", "customizeButton": g + "Customize",
         "selectedIcon": g + "SelectedIcon", "colors": g + "Colors",
         "neededMoneyText": g + "Requirements/NeededMoney",
         "neededKmText": g + "Requirements/NeededKm",
         "neededPackageText": g + "Requirements/NeededPackage",
         "reachText": g + "Requirements/Reach", "reachMoneyIcon": g + "Requirements/ReachIcon",
         "moneyText": g + "Wallet/Money", "kmText": g + "Wallet/Km",
         "giftCarText": g + "GiftNote", "insufficientMoneyText": g + "Insufficient",
         "customizeMenu": "Canvas/CustomizeMenu"},
        {"type": "CarSelectSystem", "cars": [f"Cars/{n}" for n in names],
         "saveboxController": "Scripts"},
        {"type": "MenuScript", "sceneCamera": "Main Camera",
         "firstCamTransform": "Viewpoints/CamFirst",
         "garageCameraTransform": "Viewpoints/CamGarage",
         "customizeCamTransform": "Viewpoints/CamCustomize",
         "wheelSmokeTransform": "Viewpoints/CamSmoke", "menuOn": True,
         "buttons": "Canvas/Buttons", "arkaplan": "Canvas/Background",
         "garageMenu": "Canvas/GarageMenu", "optionsMenu": "Canvas/OptionsMenu",
         "infoMenu": "Canvas/InfoMenu", "gameModeMenu": "Canvas/ModeMenu",
         "mapSelectMenu": "Canvas/MapMenu", "customizeMenu": "Canvas/CustomizeMenu",
         "dailyRewardPanel": DAILY_PANEL,
         "dailyRewardButton": "Canvas/Buttons/DailyButton",
         "advertisementPanel": PROMOTION_PANEL, "backButton": "Canvas/BackButton",
         "insufficientMoneyText": g + "Insufficient", "panelHeaderText": "Canvas/Header",
         "facebookAddress": SOCIAL_ADDRESS, "moreGamesAddress": MORE_GAMES_ADDRESS,
         "selectSpoilerButton": k + "SelectSpoiler", "arrowButtons": g + "Arrows",
         "colors": g + "Colors", "palette": "Canvas/Palette", "saveButton": k + "Save",
         "wheelSmokeButton": k + "Smoke", "wheelSmokeButtonTransform": k + "SmokeSlot",
         "selectSpoilerButtonTransform": k + "SpoilerSlot",
         "musicToggle": o + "MusicToggle", "soundToggle": o + "SoundToggle",
         "tiltControl": o + "Tilt", "steeringWheelControl": o + "Wheel",
         "buttonControl": o + "ButtonsControl", "controlSprites": sprites,
         "gearChangerSlider": o + "Gear", "KMHChangerText": o + "UnitButton/Units"},
        {"type": "ColorChangeSystem", "menuScript": "Scripts", "script": "Scripts",
         "materials": [f"Cars/{n}/Body" for n in names],
         "spoilerMaterials": ["SpoilerPaint/Wing", "SpoilerPaint/Stand"],
         "palette": "Canvas/Palette"},
        {"type": "CheckSettings"},
        language,
    ], tag="Scripts")


def scene():
    catalogue = json.loads((SCENES / "catalogue.json").read_text())
    music = obj("Music", [{"type": "AudioSource", "clip": "music", "loop": True,
                           "playOnAwake": True, "volume": 0.6}, {"type": "SingletonMusic"}],
                tag="Music")
    # Paint carried into the drives and back (kept across loads like the music).
    paint = obj("PaintKeeper", [{"type": "PaintKeeper"}])
    menus = canvas()
    language = localize(menus)
    # The rewarded-video cooldown, kept across scene loads.
    ads = {"name": "NexaAdsTimer", "prefab": "ui/AdsTimer"}
    objects = cameras() + [room()] + cars(catalogue) + [music, paint,
                                                        scripts(catalogue, language), menus, ads]
    return {"objects": objects}


def dump(value):
    """JSON with two-space indents and short number lists on one line."""
    text = json.dumps(value, indent=2, ensure_ascii=False)
    return re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]",
                  text) + "\n"


def main():
    files = GeneratedFiles("tools/make_garage_scene.py", sys.argv[1:])
    files.write(OUT, dump(scene()))
    return files.finish()


if __name__ == "__main__":
    sys.exit(main())
