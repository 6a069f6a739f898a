#!/usr/bin/python3
"""Runs the drift autopilot and the two keyboard driver models for 104 s in each drift arena
(headless, a fresh profile each) and prints the median slide length and the points of each,
the keyboard models' points as a share of the autopilot's, and from the telemetry the sliding
part of the run (body slip over 12 degrees above 20 km/h): its median slip angle, its median
speed and the gear it spends most time in.

Usage: tools/compare_drivers.py [BUILD_DIR] [--car N | --all-cars]"""
import argparse
import collections
import csv
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

ARENAS = ["DriftArena", "DriftArena1", "DriftArena2"]
MODES = ["drift", "keys-casual", "keys-skilled"]
CARS = 13
DRIFT = re.compile(r"^drift \+(\d+)(?: x\d)? in ([0-9.]+) s$")
TOTAL = re.compile(r"^time up: total (\d+) points")
# Marks: keys-casual's median slide (s) and share of the autopilot's points; keys-skilled's share.
CASUAL_SLIDE, CASUAL_SHARE, SKILLED_SHARE = 4.0, 0.5, 0.8


def run(game, arena, mode, car):
    with tempfile.TemporaryDirectory() as d:
        if car is not None:
            profile = pathlib.Path(d) / "p.jsonl"
            profile.write_text('{"key":"SelectedCar","kind":"int","value":%d}\n' % car)
            subprocess.run([game, "state", "load", str(profile), "--data-dir", d], check=True,
                           capture_output=True)
        telemetry = pathlib.Path(d) / "t.csv"
        out = subprocess.run([game, "--headless", "--scene", arena, "--autopilot", mode,
                              "--seconds", "104", "--data-dir", d, "--telemetry",
                              str(telemetry)], check=True, capture_output=True, text=True).stdout
        with open(telemetry, newline="") as f:
            sliding = [r for r in csv.DictReader(f)
                       if abs(float(r["body_slip_deg"])) > 12 and float(r["speed_kmh"]) > 20]
    slides, total = [], None
    for line in out.splitlines():
        if total is None and (m := DRIFT.match(line)):
            slides.append(float(m.group(2)))
        elif m := TOTAL.match(line):
            total = int(m.group(1))
    angle = statistics.median(abs(float(r["body_slip_deg"])) for r in sliding) if sliding else 0
    speed = statistics.median(float(r["speed_kmh"]) for r in sliding) if sliding else 0
    gears = collections.Counter(int(float(r["gear"])) for r in sliding)
    gear = gears.most_common(1)[0][0] if gears else 0
    return {"median": statistics.median(slides) if slides else 0.0, "count": len(slides),
            "points": total or 0, "angle": angle, "speed": speed, "gear": gear}


def compare(game, car):
    """Prints one car's table; returns the worst margins (casual slide, casual share, skilled
    share) over the arenas."""
    worst = [1e9, 1e9, 1e9]
    for arena in ARENAS:
        base = None
        for mode in MODES:
            r = run(game, arena, mode, car)
            base = r["points"] if mode == "drift" else base
            share = r["points"] / base if base else 0.0
            print(f"{'' if car is None else car:>3} {arena:12} {mode:13} {r['median']:7.1f} s "
                  f"{r['count']:6d} {r['points']:7d} {share:8.0%} {r['angle']:6.0f} deg "
                  f"{r['speed']:5.0f} km/h {r['gear']:4d}")
            if mode == "keys-casual":
                worst[0] = min(worst[0], r["median"])
                worst[1] = min(worst[1], share)
            if mode == "keys-skilled":
                worst[2] = min(worst[2], share)
    return worst


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build")
    which = ap.add_mutually_exclusive_group()
    which.add_argument("--car", type=int, default=None, help="catalogue car (default: the "
                       "profile's first car)")
    which.add_argument("--all-cars", action="store_true", help=f"each of the {CARS} cars")
    a = ap.parse_args()
    game = str(pathlib.Path(a.build) / "app" / "quellborne")
    print(f"{'car':>3} {'arena':12} {'driver':13} {'slide':>9} {'slides':>6} {'points':>7} "
          f"{'of auto':>8} {'slip':>10} {'speed':>10} {'gear':>4}")
    cars = range(CARS) if a.all_cars else [a.car]
    ok = True
    for car in cars:
        slide, casual, skilled = compare(game, car)
        met = slide >= CASUAL_SLIDE and casual >= CASUAL_SHARE and skilled >= SKILLED_SHARE
        if a.all_cars:
            print(f"car {car}: casual slide >= {slide:.1f} s, casual >= {casual:.0%}, skilled >= "
                  f"{skilled:.0%}{'' if met else '  SHORT'}")
        ok &= met
    print("keyboard drivers meet their marks" if ok else "keyboard drivers fall short")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
