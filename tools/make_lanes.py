#!/usr/bin/env python3
"""Writes the lanes of a TrafficLanes component from a street map: crossings and the streets
between them. Each street becomes one lane each way (or one, for a one-way street), its centre
line offset to the right of the street's middle, stopping short of both crossings; each crossing
gets a connector lane from every street arriving to every street leaving (not back the way it
came), straight on or as a curve that leaves along one lane and joins along the other.
Streets meeting at a sharp angle (much under 90 degrees) make tight turns: give such a crossing
a bigger "mouth" there, or avoid it.

    tools/make_lanes.py MAP.json > lanes.json        (prints the "lanes" array)
    tools/make_lanes.py MAP.json --scene SCENE.json  (sets it on the scene's TrafficLanes object)

A map:

    {"laneOffset": 1.75, "mouth": 8, "speedLimit": 50,
     "turnLimits": {"straight": 40, "left": 20, "right": 15},
     "crossings": {"A": [0, 0, 0], "B": [120, 0, 0], "C": [120, 0, 120]},
     "streets": [{"from": "A", "to": "B"},
                 {"from": "B", "to": "C", "via": [[140, 2, 60]], "speedLimit": 60},
                 {"from": "C", "to": "A", "oneWay": true}]}

Positions are world metres (y the road's height); "via" bends a street through more points;
"laneOffset" is the distance from a street's middle to each lane's centre, "mouth" how far from a
crossing's centre its connectors begin (about half the width of the widest street there, plus a
metre or two); a crossing given as {"at": [x, y, z], "mouth": 14} has a mouth of its own. Every crossing needs a way on from every street that arrives there."""
import argparse
import json
import math
import sys


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def mul(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def flat_unit(d):
    n = math.hypot(d[0], d[2])
    return [d[0] / n, 0.0, d[2] / n]


def right(d):
    """The right-hand side of a ground direction (y up, x right, z forward)."""
    return [d[2], 0.0, -d[0]]


def trim(points, start, end):
    """The polyline without its first `start` and last `end` metres (ground distance)."""
    def cut_front(pts, m):
        out = list(pts)
        while len(out) > 1:
            seg = math.hypot(out[1][0] - out[0][0], out[1][2] - out[0][2])
            if seg > m:
                out[0] = add(out[0], mul(sub(out[1], out[0]), m / seg))
                return out
            m -= seg
            out.pop(0)
        raise SystemExit("a street is shorter than its two crossings' mouths")
    return list(reversed(cut_front(list(reversed(cut_front(points, start))), end)))


def offset(points, by):
    """The polyline `by` metres to the right of the way it runs (mitred at its bends, so the
    lanes of a street keep their distance round a bend)."""
    out = []
    for i, p in enumerate(points):
        d_in = flat_unit(sub(p, points[i - 1])) if i > 0 else None
        d_out = flat_unit(sub(points[i + 1], p)) if i + 1 < len(points) else None
        d_in, d_out = d_in or d_out, d_out or d_in
        n = add(right(d_in), right(d_out))
        length = math.hypot(n[0], n[2])
        n = [n[0] / length, 0.0, n[2] / length]
        cos_half = n[0] * right(d_in)[0] + n[2] * right(d_in)[2]
        out.append(add(p, mul(n, by / max(cos_half, 0.5))))
    return out


def r(p):
    return [round(v, 3) for v in p]


def build(m):
    offset_m = m.get("laneOffset", 1.75)
    mouth = m.get("mouth", 8)
    limit = m.get("speedLimit", 50)
    turns = {"straight": 40, "left": 20, "right": 15}
    turns.update(m.get("turnLimits", {}))
    crossings, mouths = {}, {}
    for c, v in m["crossings"].items():
        crossings[c] = v["at"] if isinstance(v, dict) else v
        mouths[c] = v.get("mouth", mouth) if isinstance(v, dict) else mouth
    lanes = {}       # name -> lane
    arriving = {}    # crossing -> [street lane names arriving]
    leaving = {}     # crossing -> [street lane names leaving]
    ends = {}        # street lane name -> (from crossing, to crossing)
    for s in m["streets"]:
        a, b = s["from"], s["to"]
        for c in (a, b):
            if c not in crossings:
                raise SystemExit(f"street {a} - {b}: no crossing named '{c}'")
        middle = [crossings[a]] + s.get("via", []) + [crossings[b]]
        ways = [(a, b, middle)]
        if not s.get("oneWay", False):
            ways.append((b, a, list(reversed(middle))))
        for f, t, line in ways:
            name = f"{f}>{t}"
            if name in lanes:
                raise SystemExit(f"two streets from {f} to {t}")
            pts = offset(trim(line, mouths[f], mouths[t]), offset_m)
            lanes[name] = {"name": name, "points": [r(p) for p in pts],
                           "speedLimit": s.get("speedLimit", limit), "next": []}
            leaving.setdefault(f, []).append(name)
            arriving.setdefault(t, []).append(name)
            ends[name] = (f, t)
    connectors = []
    for c in crossings:
        for inn in arriving.get(c, []):
            outs = [o for o in leaving.get(c, []) if ends[o][1] != ends[inn][0]]
            if not outs:
                # A car cannot turn round within a street's width: a dead end needs a loop.
                raise SystemExit(f"crossing {c}: no way on from street {inn} but back "
                                 "(a dead end: give it a loop of streets to turn round on)")
            p0 = lanes[inn]["points"][-1]
            d_in = flat_unit(sub(p0, lanes[inn]["points"][-2]))
            for out in outs:
                p2 = lanes[out]["points"][0]
                d_out = flat_unit(sub(lanes[out]["points"][1], p2))
                cross = d_in[0] * d_out[2] - d_in[2] * d_out[0]  # + left, - right
                along = d_in[0] * d_out[0] + d_in[2] * d_out[2]
                conn = {"name": f"{c}:{inn}>{out}", "junction": c, "next": [out]}
                if abs(cross) < 0.26 and along > 0:  # within 15 degrees: straight on
                    conn["points"] = [r(p0), r(mul(add(p0, p2), 0.5)), r(p2)]
                    conn["speedLimit"] = turns["straight"]
                else:
                    # A cubic curve leaving along the arriving lane and joining along the
                    # leaving one; sharper turns than a right angle are taken slower.
                    chord = math.hypot(p2[0] - p0[0], p2[2] - p0[2])
                    c1 = add(p0, mul(d_in, 0.4 * chord))
                    c2 = sub(p2, mul(d_out, 0.4 * chord))
                    pts = []
                    for k in range(9):
                        u = k / 8
                        w0, w1 = (1 - u) ** 3, 3 * u * (1 - u) ** 2
                        w2, w3 = 3 * u * u * (1 - u), u ** 3
                        pts.append(r(add(add(mul(p0, w0), mul(c1, w1)),
                                         add(mul(c2, w2), mul(p2, w3)))))
                    conn["points"] = pts
                    turn = turns["right"] if cross < 0 else turns["left"]
                    conn["speedLimit"] = turn if along > -0.2 else round(turn * 0.6, 1)
                lanes[inn]["next"].append(conn["name"])
                connectors.append(conn)
    return list(lanes.values()) + connectors


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("map")
    ap.add_argument("--scene", help="a scene file whose TrafficLanes component gets the lanes")
    args = ap.parse_args()
    with open(args.map) as f:
        lanes = build(json.load(f))
    if not args.scene:
        json.dump(lanes, sys.stdout, indent=1)
        print()
        return
    with open(args.scene) as f:
        scene = json.load(f)

    def visit(objs):
        for o in objs:
            for c in o.get("components", []):
                if c.get("type") == "TrafficLanes":
                    c["lanes"] = lanes
                    return True
            if visit(o.get("children", [])):
                return True
        return False
    if not visit(scene.get("objects", [])):
        raise SystemExit(f"{args.scene}: no object with a TrafficLanes component")
    with open(args.scene, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
