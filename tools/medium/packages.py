#!/usr/bin/python3
"""The game's packages on the demo medium: RAR archives of generated
content, made with Debian's rar, and the string-table lines that name
them. The archives are the same, byte for byte, on every run and every
machine.

Disc 1 is the folder cd1 (its own disk marker) with the program and the
first half of the data, disc 2 the folder cd2 with the rest; the two
settings packages of the quality screen lie in the medium's root.

    packages.py --out DIR --game VentralisDemo.exe --msgbox MsgBox.exe
                [--table MediaEngl/strings.txt] [--uninstaller-table Media/strings.txt]
                [--readme readme.txt]

prints the lines the language's strings.txt needs for these packages.
"""
import argparse
import hashlib
import math
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of build droppings

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import rar_archive  # noqa: E402
import string_file  # noqa: E402

MIB = 1 << 20


def text_file(*lines):
    """A Windows text file: code page 1252, CR LF line ends."""
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def noise(label, size):
    """`size` pseudo-random bytes that depend only on `label`."""
    return hashlib.shake_256(label.encode("ascii")).digest(size)


def ship(name, hull, cargo, speed):
    return text_file("[Ship]", f"Name={name}", f"Hull={hull}", f"Cargo={cargo}", f"Speed={speed}",
                     f"Model=Ships\\{name.lower()}.mdl")


def star_system(name, star, planets, gates):
    lines = ["[System]", f"Name={name}", f"Star={star}", f"Planets={len(planets)}"]
    for index, planet in enumerate(planets, start=1):
        lines += [f"Planet{index}={planet}"]
    lines += [f"Gates={','.join(gates)}"]
    return text_file(*lines)


def settings(detail, texture, shadows, distance):
    return text_file("[Graphics]", f"Detail={detail}", f"TextureSize={texture}", f"Shadows={shadows}",
                     f"ViewDistance={distance}")


ABOUT_DE = text_file(
    "\xdcber Ventralis",
    "",
    "Ventralis ist ein Weltraumspiel \xfcber Handel und Kampf in der Drift,",
    "einem Grenzgebiet aus vierzig Sternsystemen. Die Demo enth\xe4lt die",
    "erste Mission, drei Systeme und zwei Schiffe.",
    "",
    "Viel Spa\xdf beim Fliegen!",
    "Das Team von KestrelForge")


def game_packages(game, game_path, msgbox, uninstaller_table, readme=None):
    """The packages in the order of their entries: (entry number, disk
    marker, archive path relative to the medium, files, empty folders).
    Files map archive names ('/' separated) to their bytes. The numbers
    leave a gap, as a publisher's table may after dropping a package.
    `readme`, (archive name, host path), puts the read-me into the program
    package."""
    with open(game, "rb") as f:
        game_bytes = f.read()
    with open(msgbox, "rb") as f:
        msgbox_bytes = f.read()
    with open(uninstaller_table, "rb") as f:
        table_bytes = f.read()
    program = {
        game_path: game_bytes,
        "MsgBox.exe": msgbox_bytes,  # the uninstaller's boxes
        "Media/strings.txt": table_bytes,  # the uninstaller's string table
    }
    if readme:
        # The read-me shortcut points into the installation folder, at the
        # path under which the menus open the medium's copy.
        with open(readme[1], "rb") as f:
            program[readme[0]] = f.read()
    data1 = {
        "Data/Ships/kite.shp": ship("Kite", 120, 8, 340),
        "Data/Ships/mule.shp": ship("Mule", 310, 64, 190),
        "Data/Systems/Halcyon/system.cfg": star_system("Halcyon", "G2", ["Aster", "Brume", "Cinder"],
                                                       ["Varn"]),
        "Data/Systems/Halcyon/Stations/dock.cfg": text_file("[Station]", "Name=Halcyon Dock", "Services=Trade,Repair"),
        "Data/Textures/drift.tex": noise("Data/Textures/drift.tex", 3 * MIB + 12345),
    }
    data2 = {
        "Data/Systems/Varn/system.cfg": star_system("Varn", "K5", ["Dorn", "Ebb"], ["Halcyon", "Oriel"]),
        "Data/Systems/Oriel/system.cfg": star_system("Oriel", "F0", ["Fallow"], ["Varn"]),
        "Data/Sounds/ambient.bnk": noise("Data/Sounds/ambient.bnk", 96 * 1024 + 7),
        "Docs/\xdcber.txt": ABOUT_DE,
    }
    return [
        (0, "cd1", "cd1/program.rar", program, ["Saves"]),
        (1, "cd1", "cd1/data1.rar", data1, []),
        (3, "cd2", "cd2/data2.rar", data2, []),
    ]


SETTINGS_PACKAGES = [
    ("settingsLow.pak", {"Config/quality.cfg": settings("Low", 256, 0, 4000)}),
    ("settingsHigh.pak", {"Config/quality.cfg": settings("High", 1024, 1, 12000)}),
]


def pack(archive, files, empty_folders, work):
    """Packs the files and folders (see rar_archive.pack); returns the sum
    of the file sizes, the declared size of the package."""
    return rar_archive.pack(archive, files, empty_folders, work)


def read_table(path):
    """The keys and values of a strings.txt in code page 1252, with the
    installer's line rules."""
    return dict(string_file.read(path).values)


def lay_out(out, game, msgbox, table, uninstaller_table, readme=None):
    """Writes the packages and the main executable into the medium `out`;
    returns the strings.txt lines that go with them. `readme`, a host
    path, is packed under the table's PATH_README."""
    keys = read_table(table)
    game_path = keys["PATH_GAME_EXE"].replace("\\", "/")
    readme_entry = None
    if readme and keys.get("PATH_README"):
        readme_entry = (keys["PATH_README"].replace("\\", "/"), readme)
    main_exe = keys["PATH_MAIN_EXECUTABLE"].replace("\\", "/")
    # The installation start copies the main executable from the medium's
    # root before anything is unpacked.
    shutil.copy(game, os.path.join(out, os.path.basename(main_exe)))

    lines = []
    unpacked = 0
    with tempfile.TemporaryDirectory() as work:
        for number, marker, archive, files, empty in game_packages(game, game_path, msgbox, uninstaller_table,
                                                                   readme_entry):
            size = pack(os.path.join(out, archive), files, empty, work)
            unpacked += size
            lines.append(f"PATH_SOURCE{number} {marker}:{archive.replace('/', chr(92))} {size}")
        settings_size = max(pack(os.path.join(out, name), files, [], work) for name, files in SETTINGS_PACKAGES)
    # Room for the packages and the larger settings package, and a
    # megabyte for the uninstaller, install.log and what the game writes.
    lines.append(f"INT_SPACE_NEED {math.ceil((unpacked + settings_size) / MIB) + 1}")
    return lines


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", required=True, help="the medium folder")
    p.add_argument("--game", required=True, help="the game's executable")
    p.add_argument("--msgbox", required=True, help="MsgBox.exe, which the uninstaller needs")
    p.add_argument("--table", default=os.path.join(HERE, "MediaEngl", "strings.txt"),
                   help="the language table that names the game's executables")
    p.add_argument("--uninstaller-table", default=os.path.join(HERE, "Media", "strings.txt"))
    p.add_argument("--readme", help="the read-me to pack under the table's PATH_README")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for line in lay_out(a.out, a.game, a.msgbox, a.table, a.uninstaller_table, a.readme):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
