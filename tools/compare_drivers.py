#!/usr/bin/python3
"""Runs the drift autopilot and the two keyboard driver models for 104 s in each drift arena
(headless, a fresh profile each) and prints the median slide length and the points of each,
the keyboard models' points as a share of the autopilot's.

Usage: tools/compare_drivers.py [BUILD_DIR] [--car N]"""
import argparse
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile

ARENAS = ["DriftArena", "DriftArena1", "DriftArena2"]
MODES = ["drift", "keys-casual", "keys-skilled"]
DRIFT = re.compile(r"^drift \+(\d+)(?: x\d)? in ([0-9.]+) s$")
TOTAL = re.compile(r"^time up: total (\d+) points")


def run(game, arena, mode, car):
    with tempfile.TemporaryDirectory() as d:
        if car:
            profile = pathlib.Path(d) / "p.jsonl"
            profile.write_text('{"key":"SelectedCar","kind":"int","value":%d}\n' % car)
            subprocess.run([game, "state", "load", str(profile), "--data-dir", d], check=True,
                           capture_output=True)
        out = subprocess.run([game, "--headless", "--scene", arena, "--autopilot", mode,
                              "--seconds", "104", "--data-dir", d], check=True,
                             capture_output=True, text=True).stdout
    slides, total = [], None
    for line in out.splitlines():
        if total is None and (m := DRIFT.match(line)):
            slides.append(float(m.group(2)))
        elif m := TOTAL.match(line):
            total = int(m.group(1))
    return (statistics.median(slides) if slides else 0.0), len(slides), total or 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--car", type=int, default=0)
    a = ap.parse_args()
    game = str(pathlib.Path(a.build) / "app" / "quellborne")
    print(f"{'arena':12} {'driver':13} {'median slide':>12} {'slides':>6} {'points':>7} "
          f"{'of autopilot':>12}")
    ok = True
    for arena in ARENAS:
        base = None
        for mode in MODES:
            median, count, points = run(game, arena, mode, a.car)
            base = points if mode == "drift" else base
            share = points / base if base else 0.0
            print(f"{arena:12} {mode:13} {median:10.1f} s {count:6d} {points:7d} {share:11.0%}")
            if mode == "keys-casual":
                ok &= median >= 4.0 and share >= 0.5
            if mode == "keys-skilled":
                ok &= share >= 0.8
    print("keyboard drivers meet their marks" if ok else "keyboard drivers fall short")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
