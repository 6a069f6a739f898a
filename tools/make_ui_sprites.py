#!/usr/bin/env python3
"""Writes the steering-mode button sprites into assets/sprites/ui: a rounded panel, dark when the
mode is not chosen and green with a gold edge when it is (the button's label draws the name)."""
import pathlib
import struct
import zlib

W, H, R = 180, 60, 10


def png(path, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    path.write_bytes(data)


def inside(x, y, inset=0):
    """Distance test against the rounded rectangle shrunk by `inset` pixels."""
    r = R - inset
    cx = min(max(x, inset + r), W - 1 - inset - r)
    cy = min(max(y, inset + r), H - 1 - inset - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and inset <= x < W - inset and inset <= y < H - inset


def panel(fill, edge=None):
    def pixel(x, y):
        if not inside(x, y):
            return (0, 0, 0, 0)
        if edge and not inside(x, y, 3):
            return edge
        return fill
    return pixel


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sprites" / "ui"
    out.mkdir(parents=True, exist_ok=True)
    for mode in ("tilt", "wheel", "buttons"):
        png(out / f"{mode}_off.png", panel((38, 52, 69, 235)))
        png(out / f"{mode}_on.png", panel((47, 143, 91, 245), (255, 210, 90, 255)))


if __name__ == "__main__":
    main()
