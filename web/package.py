#!/usr/bin/env python3
"""Assembles the web build: the emitted app.* files named by content hash,
the page and its loader pointing at those names, the service worker's file
list, the manifest and its icons, each text or binary file beside its
gzip and brotli forms for the server to pick by Accept-Encoding."""
import argparse
import gzip
import hashlib
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

EMITTED = ["app.js", "app.wasm", "app.data"]
COMPRESSED = (".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".css")
ICON_SIZES = [48, 72, 96, 144, 192, 512]


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def hashed(name, data):
    stem, dot, ext = name.partition(".")
    return f"{stem}.{digest(data)}.{ext}"


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def png(size, pixel):
    """An RGBA PNG of size x size from pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def icon(size, theme, tile):
    """The game's board motif: a 2 x 2 block of rounded letter tiles (Z, O,
    R, V) in the tiles' orange on the game's background, anti-aliased, with
    the content inside the middle 80 % that launchers keep of a maskable icon."""
    s = size
    pad = s * 0.2
    gap = s * 0.045
    cell = (s - 2 * pad - gap) / 2
    radius = cell * 0.2
    stroke = cell * 0.085
    aa = 1.0

    def rounded_distance(px, py, x0, y0, w, h, r):
        # Signed distance to a rounded rectangle (negative inside).
        qx = abs(px - (x0 + w / 2)) - (w / 2 - r)
        qy = abs(py - (y0 + h / 2)) - (h / 2 - r)
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r

    def segment_distance(px, py, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    def letter_distance(shape, u, v):
        if shape == "ring":
            return abs(math.hypot(u - 0.5, v - 0.5) - 0.44)
        return min(segment_distance(u, v, *seg) for seg in shape)

    def mix(a, b, t):
        return tuple(round(x + (y - x) * t) for x, y in zip(a, b))

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        for index in range(4):
            row, col = divmod(index, 2)
            x0 = pad + col * (cell + gap)
            y0 = pad + row * (cell + gap)
            if not (x0 - 2 <= px <= x0 + cell + 2 and y0 - 2 <= py <= y0 + cell + 2):
                continue
            inside = max(0.0, min(1.0, 0.5 - rounded_distance(px, py, x0, y0, cell, cell, radius) / aa))
            m = cell * 0.24
            u = (px - x0 - m) / (cell - 2 * m)
            v = (py - y0 - m) / (cell - 2 * m)
            d = letter_distance(LETTERS[index], u, v) * (cell - 2 * m)
            ink = max(0.0, min(1.0, 0.5 - (d - stroke) / aa))
            face = mix(tile, theme, ink)
            return mix(theme, face, inside) + (255,)
        return theme + (255,)

    return png(s, pixel)


# Strokes in a unit square, y down.
LETTERS = [
    [(0.08, 0.05, 0.92, 0.05), (0.92, 0.05, 0.08, 0.95), (0.08, 0.95, 0.92, 0.95)],  # Z
    "ring",  # O
    [(0.12, 0.05, 0.12, 0.95), (0.12, 0.05, 0.6, 0.05), (0.6, 0.05, 0.82, 0.27), (0.82, 0.27, 0.6, 0.5),
     (0.6, 0.5, 0.12, 0.5), (0.45, 0.5, 0.88, 0.95)],  # R
    [(0.08, 0.05, 0.5, 0.95), (0.5, 0.95, 0.92, 0.05)],  # V
]


def compress(out, name):
    path = os.path.join(out, name)
    with open(path, "rb") as f:
        data = f.read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
    subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    if shutil.which("brotli") is None:
        sys.exit("package.py: brotli is missing (scripts/setup installs it)")
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    names = {}
    for name in EMITTED:
        with open(os.path.join(args.build, name), "rb") as f:
            data = f.read()
        names[name] = hashed(name, data)
        write(args.out, names[name], data)

    with open(os.path.join(args.page, "boot.js"), "rb") as f:
        boot = f.read().replace(b"@FILES@", json.dumps(names).encode())
    names["boot.js"] = hashed("boot.js", boot)
    write(args.out, names["boot.js"], boot)

    theme = (0x10, 0x14, 0x29)
    tile = (0xF5, 0x7C, 0x00)
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        write(args.out, name, icon(size, theme, tile))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any maskable"})
    manifest = {
        "name": "Zorvic",
        "short_name": "Zorvic",
        "description": "Find the words, fill the board.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#%02x%02x%02x" % theme,
        "theme_color": "#%02x%02x%02x" % theme,
        "icons": icons,
    }
    write(args.out, "manifest.webmanifest", json.dumps(manifest, indent=2).encode())

    with open(os.path.join(args.page, "index.html"), "rb") as f:
        page = f.read().replace(b"@BOOT@", names["boot.js"].encode())
    write(args.out, "index.html", page)

    # The worker's cache is named by what it holds: a new build replaces it whole.
    shell = ["./", "index.html", "manifest.webmanifest"] + [i["src"] for i in icons]
    files = sorted(names.values())
    with open(os.path.join(args.page, "sw.js"), "rb") as f:
        worker = f.read().replace(b"@CACHE@", ("zorvic-" + digest("".join(files + shell).encode() + page)).encode())
        worker = worker.replace(b"@FILES@", json.dumps(shell + files).encode())
    write(args.out, "sw.js", worker)

    for name in sorted(os.listdir(args.out)):
        if name.endswith(COMPRESSED):
            compress(args.out, name)


if __name__ == "__main__":
    main()
