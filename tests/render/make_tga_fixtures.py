#!/usr/bin/python3
"""Writes TGA files with ImageMagick for the reader's tests, each with the
picture it must show as raw top-down RGBA (`<name>.rgba`), and checks every
file with Pillow, which honours the origin bit, so that the expectation does
not rest on any one TGA coder.

ImageMagick 6 stores the top row first even under a lower-left descriptor;
the pictures are flipped before writing so that the files are upright
lower-left files, and Pillow's check catches a writer that behaves otherwise.

    make_tga_fixtures.py OUTDIR
"""
import os
import subprocess
import sys

from PIL import Image

CONVERT = "/usr/bin/convert"
W, H = 37, 23  # odd width: rows of 111 and 148 bytes, no padding


def convert(*args):
    subprocess.run([CONVERT, *args], check=True)


def header(path):
    with open(path, "rb") as f:
        return f.read(18)


def main(out):
    os.makedirs(out, exist_ok=True)
    size = f"{W}x{H}"
    base = ["-size", size, "-seed", "7", "plasma:"]
    alpha = ["-alpha", "set", "-channel", "A", "-fx", "((i*7+j*29)%256)/255", "+channel"]
    pictures = {
        "pic24": (base + ["-alpha", "off"], ["-type", "TrueColor"], 24),
        "pic32": (base + alpha, ["-type", "TrueColorAlpha"], 32),
    }
    for name, (source, kind, bits) in pictures.items():
        rgba = os.path.join(out, name + ".rgba")
        tga = os.path.join(out, name + ".tga")
        convert(*source, "-depth", "8", "rgba:" + rgba)
        convert("-size", size, "-depth", "8", "rgba:" + rgba, "-flip", *kind,
                "-compress", "None", "-depth", "8", tga)
        h = header(tga)
        if h[2] != 2 or h[16] != bits or h[17] & 0x20:
            sys.exit(f"{tga}: not an uncompressed {bits}-bit lower-left file: {h.hex()}")
        with open(rgba, "rb") as f:
            expected = f.read()
        if Image.open(tga).convert("RGBA").tobytes() != expected:
            sys.exit(f"{tga}: Pillow does not read back the intended picture")

    src = os.path.join(out, "pic24.tga")
    rejected = {
        "rle.tga": (["-compress", "RLE"], lambda h: h[2] == 10),
        "palette.tga": (["-type", "Palette", "-compress", "None"], lambda h: h[1] == 1 and h[2] == 1),
        "depth16.tga": (["-depth", "5", "-compress", "None"], lambda h: h[2] == 2 and h[16] == 16),
    }
    for name, (args, ok) in rejected.items():
        path = os.path.join(out, name)
        convert(src, *args, path)
        if not ok(header(path)):
            sys.exit(f"{path}: unexpected header {header(path).hex()}")


if __name__ == "__main__":
    main(sys.argv[1])
