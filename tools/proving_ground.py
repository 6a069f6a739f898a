#!/usr/bin/python3
"""Drives every catalogue car through the TestTrack's manoeuvres headless, with the keyboard
steering and the driving-scene aids, reads the telemetry and prints one line of figures per car:

  heading  largest heading change (deg) from rest to top speed at full throttle, no steering
  tap      largest body slip (deg) after a 100 ms full steering tap at full throttle at 65 km/h
  lock40   road wheel angle (deg) with the steering key held at 40 km/h; lock80 likewise
  brake    metres from 100 km/h to a standstill at full brake
  turn     heading change (deg) braking from 80 km/h with the steering key held
  grip     best lateral acceleration (g) on the skidpad with the key held, under 10 deg of slip

Usage: tools/proving_ground.py [BUILD_DIR] [--cars 0,1,...] [--png CAR OUT.png]"""
import argparse
import csv
import math
import pathlib
import subprocess
import sys
import tempfile

FRAME = 1.0 / 30


def drive(game, car, script, scene="TestTrack"):
    with tempfile.TemporaryDirectory() as d:
        p = pathlib.Path(d)
        (p / "profile.jsonl").write_text('{"key":"SelectedCar","kind":"int","value":%d}\n' % car)
        subprocess.run([game, "state", "load", str(p / "profile.jsonl"), "--data-dir", d],
                       check=True, capture_output=True)
        (p / "script.txt").write_text(script)
        subprocess.run([game, "--headless", "--scene", scene, "--script", str(p / "script.txt"),
                        "--data-dir", d, "--telemetry", str(p / "t.csv")], check=True,
                       capture_output=True)
        with open(p / "t.csv", newline="") as f:
            return [{k: float(v) for k, v in r.items()} for r in csv.DictReader(f)]


def frames(seconds):
    return f"{max(1, round(seconds / FRAME)) * FRAME:.6f}"


def first(rows, pred):
    return next((r for r in rows if pred(r)), None)


def measure(game, car):
    out = {}
    run = drive(game, car, "throttle 1\nwait 50\n")
    # Until the car leaves the road (its side or its far end).
    off = first(run, lambda r: r["z_m"] > 3490 or (r["z_m"] > 200 and abs(r["x_m"]) > 14))
    if off:
        run = [r for r in run if r["time_s"] < off["time_s"]]
    top = max(r["speed_kmh"] for r in run)
    on_top = first(run, lambda r: r["speed_kmh"] >= top - 1)
    upto = [r for r in run if r["time_s"] <= on_top["time_s"]]
    out["top"] = top
    out["heading"] = max(abs(r["heading_deg"]) for r in upto)
    out["spin"] = max(abs(r["body_slip_deg"]) for r in upto)

    def at(kmh):
        r = first(run, lambda r: r["speed_kmh"] >= kmh)
        return r["time_s"] if r else None

    t65 = at(65)
    tap = drive(game, car, f"throttle 1\nwait {frames(t65)}\nhold Right\nwait 0.1\nrelease Right\n"
                           "wait 4\n")
    out["tap"] = max(abs(r["body_slip_deg"]) for r in tap if r["time_s"] >= t65)
    for kmh in (40, 80):
        t = at(kmh + 8)
        rows = drive(game, car, f"throttle 1\nwait {frames(t)}\nthrottle 0\nhold Right\nwait 2\n")
        held = [r for r in rows if r["time_s"] >= t + 0.7 and abs(r["body_slip_deg"]) < 8]
        best = min(held, key=lambda r: abs(r["speed_kmh"] - kmh))
        out[f"lock{kmh}"] = abs(best["road_wheel_deg"])
        out[f"lock{kmh}_at"] = best["speed_kmh"]
    t = at(105)
    rows = drive(game, car, f"throttle 1\nwait {frames(t)}\nthrottle 0\nbrake 1\nwait 8\n")
    start = first(rows, lambda r: r["time_s"] > t and r["speed_kmh"] <= 100)
    stop = first(rows, lambda r: r["time_s"] > start["time_s"] and r["speed_kmh"] < 0.5)
    out["brake"] = math.hypot(stop["x_m"] - start["x_m"], stop["z_m"] - start["z_m"])
    t = at(80)
    rows = drive(game, car, f"throttle 1\nwait {frames(t)}\nthrottle 0\nbrake 1\nhold Right\n"
                            "wait 5\n")
    braking = [r for r in rows if r["time_s"] >= t]
    h0 = braking[0]["heading_deg"]
    out["turn"] = max(abs((r["heading_deg"] - h0 + 180) % 360 - 180) for r in braking
                      if r["speed_kmh"] > 1)
    t = at(45)
    rows = drive(game, car, f"throttle 1\nwait {frames(t)}\nthrottle 0.45\nhold Right\nwait 8\n")
    out["grip"] = max(r["speed_kmh"] / 3.6 * abs(r["yaw_rate_dps"]) * math.pi / 180 / 9.81
                      for r in rows if r["time_s"] > t + 1 and abs(r["body_slip_deg"]) < 10)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--cars", default=",".join(str(i) for i in range(13)))
    a = ap.parse_args()
    game = str(pathlib.Path(a.build) / "app" / "quellborne")
    print(f"{'car':>3} {'top':>5} {'heading':>7} {'slip':>5} {'tap':>5} {'lock40':>11} "
          f"{'lock80':>11} {'brake':>6} {'turn':>5} {'grip':>5}")
    ok = True
    for car in (int(c) for c in a.cars.split(",")):
        m = measure(game, car)
        print(f"{car:3d} {m['top']:5.0f} {m['heading']:7.2f} {m['spin']:5.1f} {m['tap']:5.1f} "
              f"{m['lock40']:5.1f}@{m['lock40_at']:3.0f}kmh {m['lock80']:5.1f}@{m['lock80_at']:3.0f}"
              f"kmh {m['brake']:5.1f}m {m['turn']:5.0f} {m['grip']:5.2f}")
        ok &= m["heading"] <= 2 and m["tap"] < 15 and m["brake"] <= 40 and m["turn"] > 10
    print("every car within its marks" if ok else "some car misses a mark")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
