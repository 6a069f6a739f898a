#!/usr/bin/python3
"""Draws a telemetry CSV (quellborne --telemetry FILE) as a PNG of the main traces.

Usage: tools/plot_telemetry.py TELEMETRY.csv OUT.png [--title TEXT] [--from S] [--to S]"""
import argparse
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        sys.exit(f"{path}: no rows")
    return {k: [float(r[k]) for r in rows] for k in rows[0]}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("csv")
    ap.add_argument("png")
    ap.add_argument("--title", default="")
    ap.add_argument("--from", dest="t0", type=float, default=None)
    ap.add_argument("--to", dest="t1", type=float, default=None)
    a = ap.parse_args()
    d = read(a.csv)
    keep = [i for i, t in enumerate(d["time_s"])
            if (a.t0 is None or t >= a.t0) and (a.t1 is None or t <= a.t1)]
    d = {k: [v[i] for i in keep] for k, v in d.items()}
    t = d["time_s"]

    fig, ax = plt.subplots(6, 1, figsize=(11, 14), sharex=True)
    ax[0].plot(t, d["speed_kmh"], label="speed (km/h)")
    ax[0].set_ylabel("km/h")
    ax[1].plot(t, d["body_slip_deg"], label="body slip (deg)")
    ax[1].plot(t, d["heading_deg"], label="heading (deg)", alpha=0.6)
    ax[1].set_ylabel("deg")
    ax[2].plot(t, d["yaw_rate_dps"], label="yaw rate (deg/s)")
    ax[2].set_ylabel("deg/s")
    ax[3].plot(t, d["road_wheel_deg"], label="road wheel (deg)")
    ax3b = ax[3].twinx()
    ax3b.plot(t, d["steer_input"], color="tab:red", alpha=0.6, label="steering input")
    ax3b.set_ylim(-1.05, 1.05)
    ax3b.legend(loc="upper right", fontsize=8)
    ax[3].set_ylabel("deg")
    ax[4].plot(t, d["throttle"], label="throttle")
    ax[4].plot(t, d["brake"], label="brake")
    ax[4].plot(t, d["handbrake"], label="handbrake")
    ax[4].set_ylim(-0.05, 1.05)
    ax4b = ax[4].twinx()
    ax4b.plot(t, d["gear"], color="black", drawstyle="steps-post", label="gear")
    ax4b.legend(loc="upper right", fontsize=8)
    ax[5].plot(t, d["rpm"], color="grey", alpha=0.5, label="rpm / 1000")
    ax[5].lines[-1].set_ydata([r / 1000 for r in d["rpm"]])
    for w in ("fl", "fr", "rl", "rr"):
        ax[5].plot(t, d[f"slip_ratio_{w}"], label=f"slip ratio {w.upper()}")
    ax[5].set_ylim(-1.5, 8)
    ax[5].set_xlabel("time (s)")
    for x in ax:
        x.grid(alpha=0.3)
        x.legend(loc="upper left", fontsize=8)
    if a.title:
        fig.suptitle(a.title)
    fig.tight_layout()
    fig.savefig(a.png, dpi=80)


if __name__ == "__main__":
    main()
