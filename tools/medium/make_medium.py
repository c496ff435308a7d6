#!/usr/bin/env python3
"""Lays out the demo medium: the programs, the UnRAR library, the outside
installers, the game's packages on two discs (the folders cd1 and cd2,
which are also their disk markers), the settings packages, the shared
pictures and music, and the language folders. Everything is generated here
from text and Debian tools, deterministically.

    make_medium.py --out DIR --setup setup.exe --unrar unrar.dll
                   --msgbox MsgBox.exe --game VentralisDemo.exe
                   --addinstall DemoRuntimeSetup.exe --reader ReaderSetup.exe
                   [--uninstall uninstall.exe]

The outside installers lie where the first language's table names them
(PATH_ADD_INSTALL_<n>, PATH_READER_INSTALL), and the additional installer
once more as RESTART_INSTALLER, which no table names: under that name it
asks Windows for a restart, for tests and demonstrations that name it in
a table of their own.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of build droppings

import medium_checker  # noqa: E402
import packages  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGES = ("MediaEngl",)
RESTART_INSTALLER = "Runtime\\DemoRuntimeSetupRestart.exe"
CONVERT = "/usr/bin/convert"
# The programs go onto the medium without their debugging sections: setup
# is copied to its staging folder and loaded at every start, and its debug
# information is nine tenths of the file. The build keeps them for debugging.
STRIP = "x86_64-w64-mingw32-strip"

# The installer's palette.
BAND = "#0B2331"
DEEP = "#123646"
TEAL = "#2A8C9E"
GLOW = "#5FD3E0"
PALE = "#D8F3F6"


def run(*args, **kwargs):
    subprocess.run(list(args), check=True, **kwargs)


def host_path(root, path):
    """A medium path from a table ("\\" separated) below the host folder root."""
    return os.path.join(root, *path.split("\\"))


def sox(*args):
    # -R: the same "random" numbers (dither, pluck noise) on every run.
    run("sox", "-R", *args)


def tga24(png, out):
    """A 24-bit, uncompressed, bottom-up TGA from any picture."""
    run(CONVERT, png, "-background", BAND, "-alpha", "remove", "-alpha", "off",
        # ImageMagick writes the top row first yet marks the file bottom-up:
        # flip so that the rows really are stored bottom-up.
        "-flip", "-type", "TrueColor", "-depth", "8", "-compress", "None",
        "tga:" + out)


def logo(out, width, height, text, font_size, work):
    assert width % 4 == 0, "logo rows must be whole 4-byte units"
    png = os.path.join(work, os.path.basename(out) + ".png")
    run(CONVERT, "-size", f"{width}x{height}", f"gradient:{DEEP}-{BAND}",
        "-fill", TEAL, "-draw", f"rectangle 0,0 {width - 1},1",
        "-font", "DejaVu-Sans-Bold", "-pointsize", str(font_size), "-fill", GLOW,
        "-gravity", "center", "-annotate", "+0+1", text, png)
    tga24(png, out)


def music(out, work):
    """About twenty seconds of a calm four-chord progression: soft plucked
    arpeggios over a pad, with reverb, looping cleanly."""
    chords = [("A2", "C4", "E4", "A4"), ("F2", "A3", "C4", "F4"),
              ("C3", "E4", "G4", "C5"), ("G2", "B3", "D4", "G4")]
    parts = []
    for i, (bass, *notes) in enumerate(chords * 2):
        pad = os.path.join(work, f"pad{i}.wav")
        sox("-n", "-r", "44100", "-c", "2", pad, "synth", "2.5",
            "sine", bass, "sine", notes[0], "sine", notes[1], "sine", notes[2],
            "remix", "-", "-", "gain", "-14", "fade", "q", "0.4", "2.5", "0.6")
        arp = os.path.join(work, f"arp{i}.wav")
        pieces = []
        for j, note in enumerate(notes + [notes[1]]):
            piece = os.path.join(work, f"n{i}_{j}.wav")
            sox("-n", "-r", "44100", "-c", "2", piece, "synth", "0.625",
                "pluck", note, "gain", "-10", "fade", "q", "0.005", "0.625", "0.3")
            pieces.append(piece)
        sox(*pieces, arp)
        bar = os.path.join(work, f"bar{i}.wav")
        sox("-m", pad, arp, bar)
        parts.append(bar)
    joined = os.path.join(work, "joined.wav")
    sox(*parts, joined)
    final = os.path.join(work, "music.wav")
    sox(joined, "-b", "16", final, "reverb", "40", "50", "80", "gain", "-n", "-3")
    run("oggenc", "-Q", "-q", "4", "--serial", "20261215", "-o", out, final)


def ship(program, target):
    """Copies a Windows program onto the medium without its debugging
    sections."""
    run(STRIP, "--strip-debug", "-o", target, program)


def outside_installers(table, addinstall, reader):
    """{medium path: program} for every installer the table names, and the
    restart copy."""
    keys = packages.read_table(table)
    programs = {RESTART_INSTALLER: addinstall}
    for n in range(16):
        if keys.get(f"PATH_ADD_INSTALL_{n}"):
            programs[keys[f"PATH_ADD_INSTALL_{n}"]] = addinstall
    if keys.get("PATH_READER_INSTALL"):
        programs[keys["PATH_READER_INSTALL"]] = reader
    return programs


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--setup", required=True)
    p.add_argument("--unrar", required=True)
    p.add_argument("--msgbox", required=True)
    p.add_argument("--game", required=True)
    p.add_argument("--addinstall", required=True)
    p.add_argument("--reader", required=True)
    p.add_argument("--uninstall")
    a = p.parse_args()

    out = os.path.abspath(a.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "MainMedia"))
    ship(a.setup, os.path.join(out, "setup.exe"))
    shutil.copy(a.unrar, os.path.join(out, "unrar.dll"))
    ship(a.msgbox, os.path.join(out, "MsgBox.exe"))
    if a.uninstall:
        ship(a.uninstall, os.path.join(out, "uninstall.exe"))
    # Every language names the same programs; the first one's table says which.
    first_table = os.path.join(HERE, LANGUAGES[0], "strings.txt")
    for path, program in outside_installers(first_table, a.addinstall, a.reader).items():
        target = host_path(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        ship(program, target)
    # The uninstaller's table, for an uninstaller started from the medium;
    # the installed one gets its copy from the first package.
    uninstaller_table = os.path.join(HERE, "Media", "strings.txt")
    shutil.copytree(os.path.dirname(uninstaller_table), os.path.join(out, "Media"))

    # The language folders come before the packages, which carry the
    # read-me of the first one.
    for language in LANGUAGES:
        folder = os.path.join(out, language)
        shutil.copytree(os.path.join(HERE, language), folder)
        skin = os.path.join(HERE, "skin", "make_skin.py")
        if os.path.exists(skin):
            run(sys.executable, skin, "--out", folder, "--main-media", os.path.join(out, "MainMedia"))
    readme = host_path(out, packages.read_table(first_table).get("PATH_README", ""))
    with tempfile.TemporaryDirectory() as work:
        game = os.path.join(work, os.path.basename(a.game))
        ship(a.game, game)
        package_lines = packages.lay_out(out, game, os.path.join(out, "MsgBox.exe"), first_table,
                                         uninstaller_table, readme if os.path.isfile(readme) else None)

    with tempfile.TemporaryDirectory() as work:
        main_media = os.path.join(out, "MainMedia")
        logo(os.path.join(main_media, "logoL.tga"), 200, 48, "KestrelForge", 22, work)
        logo(os.path.join(main_media, "logoM.tga"), 240, 40, "VENTRALIS  DEMO", 20, work)
        logo(os.path.join(main_media, "logoR.tga"), 160, 48, "kfr engine", 18, work)
        music(os.path.join(main_media, "Back.ogg"), work)

    for language in LANGUAGES:
        # The package entries and the space they need are measured while
        # the packages are made, never written by hand.
        table = os.path.join(out, language, "strings.txt")
        with open(table, "rb") as f:
            ends_in_newline = f.read().endswith(b"\n")
        with open(table, "ab") as f:
            f.write(("" if ends_in_newline else "\r\n").encode("cp1252"))
            f.write("".join(line + "\r\n" for line in package_lines).encode("cp1252"))
    # The publishers' checker judges the demo medium too; without the
    # uninstaller the medium is knowingly incomplete.
    if a.uninstall:
        problems, _ = medium_checker.check([out])
        for finding in problems:
            print("problem: " + medium_checker.describe(finding), file=sys.stderr)
        if problems:
            return 1
    print(f"medium ready in {out}")


if __name__ == "__main__":
    sys.exit(main())
