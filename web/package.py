#!/usr/bin/env python3
"""Assembles the web build: the emitted app.* files named by content hash,
the page and its loader pointing at those names, the service worker's file
list, the manifest and its icons, each text or binary file beside its
gzip and brotli forms for the server to pick by Accept-Encoding."""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

EMITTED = ["app.js", "app.wasm", "app.worker.js", "app.data"]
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


def icon(size, theme, tile, letter_rows):
    """The game's board motif: a 2 x 2 block of letter tiles on the theme
    colour, the full bleed a launcher masks (maskable icons keep their
    content inside the middle 80 %)."""
    s = size
    pad = s * 0.2
    gap = s * 0.04
    cell = (s - 2 * pad - gap) / 2
    radius = cell * 0.18

    def inside_rounded(px, py, x0, y0, w, h, r):
        cx = min(max(px, x0 + r), x0 + w - r)
        cy = min(max(py, y0 + r), y0 + h - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        for row in range(2):
            for col in range(2):
                x0 = pad + col * (cell + gap)
                y0 = pad + row * (cell + gap)
                if inside_rounded(px, py, x0, y0, cell, cell, radius):
                    # The tile's letter, from a small bitmap scaled into the tile.
                    letter = letter_rows[(row * 2 + col) % len(letter_rows)]
                    m = cell * 0.22
                    gx = int((px - x0 - m) / (cell - 2 * m) * 5)
                    gy = int((py - y0 - m) / (cell - 2 * m) * 5)
                    if 0 <= gx < 5 and 0 <= gy < 5 and letter[gy][gx] == "#":
                        return theme + (255,)
                    return tile + (255,)
        return theme + (255,)

    return png(s, pixel)


LETTERS = [
    ["#####", "...#.", "..#..", ".#...", "#####"],  # Z
    [".###.", "#...#", "#...#", "#...#", ".###."],  # O
    ["####.", "#...#", "####.", "#..#.", "#...#"],  # R
    ["#...#", "#...#", "#...#", ".#.#.", "..#.."],  # V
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

    theme = (0x2B, 0x1B, 0x5E)
    tile = (0xFF, 0xB3, 0x1F)
    icons = []
    for size in ICON_SIZES:
        name = f"icon-{size}.png"
        write(args.out, name, icon(size, theme, tile, LETTERS))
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
