"""Small inputs for the medium builder: a game folder with a deep path, a
non-ASCII name and an empty folder, a skin of plain pictures in the sizes
the screens need, the demo's English table, stand-in programs and two
settings folders. Also runs the builder and the checker as a publisher
would, through their command lines.

    inputs = medium_fixture.make_inputs(folder)
    result = medium_fixture.build(inputs, out, "--disc", "2")
"""
import hashlib
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools", "medium")
BUILDER = os.path.join(TOOLS, "build_medium.py")
CHECKER = os.path.join(TOOLS, "check_medium.py")
ENGLISH = os.path.join(TOOLS, "MediaEngl", "strings.txt")
UNINSTALLER = os.path.join(TOOLS, "Media", "strings.txt")
sys.path.insert(0, TOOLS)

import medium_checker  # noqa: E402

DEEP = "Data/Levels/Chapter One/Sector Alpha/Rooms/North Wing/Props/Crates/crate_large_variant.cfg"
FOREIGN = "Docs/\xdcbersicht f\xfcr Spieler.txt"


def noise(label, size):
    return hashlib.shake_256(label.encode("utf-8")).digest(size)


def tga(path, width, height, bits=24, descriptor=0, image_type=2, id_length=0, pixels=None):
    """A TGA picture of one colour (or the given pixel bytes)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    header = struct.pack("<BBBHHBHHHHBB", id_length, 0, image_type, 0, 0, 0, 0, 0, width, height, bits,
                         descriptor)
    if pixels is None:
        pixels = bytes([40, 90, 120, 255][:bits // 8]) * (width * height)
    with open(path, "wb") as f:
        f.write(header + b"x" * id_length + pixels)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def make_skin(skin):
    for name, (size, min_width) in medium_checker.LANGUAGE_PICTURES.items():
        width, height = size or (min_width or 40, 20)
        tga(os.path.join(skin, "MediaEngl", name), width, height, 24 if size == medium_checker.CONTENT else 32)
    for slide in medium_checker.SLIDES:
        tga(os.path.join(skin, "MainMedia", slide), *medium_checker.SLIDE_SIZE)
    for logo, width in zip(medium_checker.LOGOS, (200, 240, 160)):
        tga(os.path.join(skin, "MainMedia", logo), width, 48)
    write(os.path.join(skin, "MainMedia", "Back.ogg"), b"OggS" + bytes(60))
    for name in ("license.txt", "readme.txt"):
        write(os.path.join(skin, "MediaEngl", name), f"{name}\r\n" * 20)
    write(os.path.join(skin, "MediaEngl", "manual.pdf"), b"%PDF-1.4\n%%EOF\n")


def make_game(game, data_bytes):
    """The game folder: the executable the demo table names, text, a deep
    path, a non-ASCII name, an empty folder and `data_bytes` of data that
    does not compress, spread over a few files."""
    write(os.path.join(game, "VentralisDemo.exe"), b"MZ" + noise("exe", 30000))
    write(os.path.join(game, DEEP), "[Crate]\r\nMass=40\r\n")
    write(os.path.join(game, FOREIGN), "\xdcbersicht\r\n".encode("cp1252"))
    os.makedirs(os.path.join(game, "Saves"))
    for n in range(40):
        write(os.path.join(game, "Data", "Text", f"line{n:02d}.txt"), f"line {n}\r\n" * (n + 1))
    pieces = 4
    for n in range(pieces):
        write(os.path.join(game, "Data", "Blobs", f"blob{n}.bin"), noise(f"blob{n}", data_bytes // pieces))


def make_inputs(folder, data_bytes=3 << 20, programs=None):
    """The builder's inputs below `folder`; returns their paths. `programs`
    maps setup/uninstall/unrar/msgbox to real programs, otherwise small
    stand-ins are written."""
    inputs = {key: os.path.join(folder, key) for key in ("game", "skin", "extras", "low", "high", "bin")}
    make_game(inputs["game"], data_bytes)
    make_skin(inputs["skin"])
    for n, name in enumerate(("Reader/ReaderSetup.exe", "Runtime/DemoRuntimeSetup.exe",
                              "Runtime/DemoRuntimeUpdate.exe")):
        write(os.path.join(inputs["extras"], name), b"MZ" + noise(name, 2000 + n))
    write(os.path.join(inputs["low"], "Config", "quality.cfg"), "[Graphics]\r\nDetail=Low\r\n")
    write(os.path.join(inputs["high"], "Config", "quality.cfg"), "[Graphics]\r\nDetail=High\r\n")
    programs = programs or {}
    for key, name in (("setup", "setup.exe"), ("uninstall", "uninstall.exe"), ("unrar", "unrar.dll"),
                      ("msgbox", "MsgBox.exe")):
        target = os.path.join(inputs["bin"], name)
        if key in programs:
            with open(programs[key], "rb") as f:
                write(target, f.read())
        else:
            write(target, b"MZ" + noise(name, 5000))
    inputs["strings"] = ENGLISH
    inputs["uninstaller"] = UNINSTALLER
    return inputs


def arguments(inputs, out, *extra):
    return [sys.executable, BUILDER, "--game", inputs["game"], "--skin", inputs["skin"],
            "--extras", inputs["extras"], "--strings", "MediaEngl=" + inputs["strings"],
            "--uninstaller-strings", inputs["uninstaller"],
            "--programs", inputs["bin"], "--settings-low", inputs["low"], "--settings-high", inputs["high"],
            "--out", out, "--quiet", *extra]


def build(inputs, out, *extra, env=None):
    return subprocess.run(arguments(inputs, out, *extra), capture_output=True, text=True, env=env)


def check(*discs):
    return subprocess.run([sys.executable, CHECKER, *discs], capture_output=True, text=True)
