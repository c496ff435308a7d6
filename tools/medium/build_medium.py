#!/usr/bin/env python3
"""Builds the discs of a game demo's installation medium from a game
folder, a skin folder and one strings.txt per language, checks them, and
writes one folder and one ISO 9660 image (with Joliet names) per disc.

    build_medium.py PROJECT.json [options]
    build_medium.py --game DIR --skin DIR --strings MediaEngl=FILE
                    --programs DIR --settings-low DIR|PAK --settings-high DIR|PAK
                    --disc cd700 --out DIR [options]

Options given on the command line win over the project file's. Paths in
the project file are relative to the project file's folder.

  --game DIR            the installed game, exactly as it lands in the
                        installation folder
  --skin DIR            copied onto every disc: MainMedia (logos, slides,
                        Back.ogg) and one folder per language (MediaEngl,
                        MediaFran, MediaGerm, MediaItal, MediaSpan) with the
                        screens' pictures, license.txt and the documents
  --strings LANG=FILE   a language's strings.txt (LANG: MediaEngl ... or
                        english, french, german, italian, spanish); MediaEngl
                        is required, setup always starts with it
  --uninstaller-strings FILE
                        the uninstaller's table; by default the uninstaller's
                        keys of the English table
  --programs DIR        setup.exe, uninstall.exe, unrar.dll and MsgBox.exe;
                        --setup, --uninstall, --unrar, --msgbox name them one by one
  --settings-low, --settings-high DIR|PAK
                        the quality screen's settings packages: a folder that
                        is packed, or a ready RAR file
  --extras DIR          further files copied onto every disc, such as the
                        additional installers and the reader's installer
                        that PATH_ADD_INSTALL_<n> and PATH_READER_INSTALL name
  --disc SIZE           cd650, cd700, dvd, or a size in MiB (2^20 bytes)
  --label LABEL         volume label: up to 14 of A-Z, 0-9 and _ ; discs get
                        _1, _2, ... behind it when there are several; by
                        default made from STR_APP_TITLE
  --out DIR             receives disc1/, disc2/, ... and disc1.iso, disc2.iso, ...
  --no-images           stop after the disc folders
  --ansi-codepage, --oem-codepage
                        the players' Windows code pages (cp1252 and cp437)
  --quiet               no progress display

The project file is JSON with the same names: {"game": "game", "skin":
"skin", "strings": {"MediaEngl": "english.txt"}, "programs": "bin",
"settings_low": "low", "settings_high": "high", "extras": "extras",
"disc": "cd700", "label": "VENTRALIS", "out": "out"}.

The builder writes PATH_SOURCE<n> and INT_SPACE_NEED itself, replacing any
such lines of the given tables. The game's main executable
(PATH_MAIN_EXECUTABLE) goes to the first disc's root, from where the
installation start copies it; the uninstaller's MsgBox.exe and table and the
read-me (PATH_README) go into the first package. Exit status: 0 when the
medium was built and passed the check, 1 when the input was refused or the
check found problems, 2 on a usage error.
"""
import argparse
import json
import math
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of build droppings
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import disc_image  # noqa: E402
import game_folder  # noqa: E402
import key_table  # noqa: E402
import medium_checker  # noqa: E402
import rar_archive  # noqa: E402
import string_file  # noqa: E402
from progress_display import ProgressDisplay  # noqa: E402

MIB = 1 << 20
LANGUAGE_NAMES = {"english": "MediaEngl", "french": "MediaFran", "german": "MediaGerm", "italian": "MediaItal",
                  "spanish": "MediaSpan"}
PROGRAM_FILES = {"setup": "setup.exe", "uninstall": "uninstall.exe", "unrar": "unrar.dll", "msgbox": "MsgBox.exe"}
# What setup itself puts into the installation folder: a game file of the
# same name would be overwritten or removed with the installation's records.
INSTALLER_NAMES = {"msgbox.exe", "uninstall.exe", "install.log", "addinstf.bin", "media/strings.txt"}
MAX_PACKAGES = 128
# A package's unpacked size stays far below the 4 GiB that a file on an
# ISO 9660 disc and the library's sizes allow.
PACKAGE_LIMIT = 1 << 30
# Room for the entries the builder adds to every strings.txt.
TABLE_GROWTH = 16 * 1024
# Installation space: whole clusters per file and folder, and a megabyte for
# install.log, the shortcuts and what the game writes when it first runs.
CLUSTER = 4096
SPACE_MARGIN = MIB
ENTRY_OVERHEAD = 256  # a packed entry's header, with room for its name


class Refusal(Exception):
    """The input cannot become a medium; the text says why."""


# --- input ------------------------------------------------------------------------
def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                usage="build_medium.py [PROJECT.json] [options]  (--help for all)")
    p.add_argument("project", nargs="?")
    for name in ("game", "skin", "uninstaller-strings", "programs", "setup", "uninstall", "unrar", "msgbox",
                 "settings-low", "settings-high", "extras", "disc", "label", "out", "ansi-codepage",
                 "oem-codepage"):
        p.add_argument("--" + name)
    p.add_argument("--strings", action="append", default=[], metavar="LANG=FILE")
    p.add_argument("--no-images", action="store_true")
    p.add_argument("--quiet", action="store_true")
    p.usage = None
    p.description = __doc__
    p.formatter_class = argparse.RawDescriptionHelpFormatter
    return p, p.parse_args(argv)


def settings_from(parser, a):
    """The build's settings: the project file's, overridden by the options."""
    s = {}
    base = os.getcwd()
    if a.project:
        try:
            with open(a.project, encoding="utf-8") as f:
                s = json.load(f)
        except (OSError, ValueError) as e:
            raise Refusal(f"{a.project}: cannot read the project file: {e}")
        if not isinstance(s, dict):
            raise Refusal(f"{a.project}: the project file must hold one JSON object")
        base = os.path.dirname(os.path.abspath(a.project))
    resolved = {}
    for key, value in s.items():
        key = key.replace("-", "_")
        if key == "strings" and isinstance(value, dict):
            resolved[key] = {lang: os.path.join(base, path) for lang, path in value.items()}
        elif key in ("disc", "label", "ansi_codepage", "oem_codepage"):
            resolved[key] = str(value)
        elif isinstance(value, str):
            resolved[key] = os.path.join(base, value)
        else:
            raise Refusal(f"{a.project}: unknown or malformed setting {key!r}")
    for key, value in vars(a).items():
        if key in ("project", "strings", "no_images", "quiet") or value is None:
            continue
        resolved[key] = value if key in ("disc", "label", "ansi_codepage", "oem_codepage") else \
            os.path.abspath(value)
    for item in a.strings:
        lang, sep, path = item.partition("=")
        if not sep:
            parser.error(f"--strings {item}: give LANG=FILE")
        resolved.setdefault("strings", {})[lang] = os.path.abspath(path)
    languages = {}
    for lang, path in resolved.get("strings", {}).items():
        folder = LANGUAGE_NAMES.get(lang.lower(), lang)
        if folder not in medium_checker.LANGUAGES:
            raise Refusal(f"language {lang!r}: use one of {', '.join(medium_checker.LANGUAGES)}")
        languages[folder] = path
    resolved["strings"] = dict(sorted(languages.items(), key=lambda i: medium_checker.LANGUAGES.index(i[0])))
    missing = [name for name in ("game", "skin", "settings_low", "settings_high", "disc", "out")
               if not resolved.get(name)]
    if medium_checker.FIRST_LANGUAGE not in resolved["strings"]:
        missing.append("strings MediaEngl=FILE")
    programs = resolved.get("programs")
    for key, file in PROGRAM_FILES.items():
        if not resolved.get(key):
            if programs:
                resolved[key] = os.path.join(programs, file)
            else:
                missing.append(key)
    if missing:
        parser.error("missing: " + ", ".join("--" + m.replace("_", "-") for m in missing))
    resolved.setdefault("ansi_codepage", "cp1252")
    resolved.setdefault("oem_codepage", "cp437")
    resolved["images"] = not a.no_images
    return resolved


# --- tables -------------------------------------------------------------------------
def read_text(path, what):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise Refusal(f"{path}: cannot read {what}: {e.strerror}")


def builder_keys(key):
    return key == "INT_SPACE_NEED" or key.startswith("PATH_SOURCE")


def table_without_builder_keys(data, codepage):
    """The table's text without the lines the builder writes, and whether
    it is UTF-16."""
    wide = data[:2] == b"\xff\xfe"
    text = data[2:].decode("utf-16-le", "surrogatepass") if wide else data.decode(codepage, "replace")
    kept = []
    for line in text.split("\n"):
        key = line.split(" ", 1)[0].split("\t", 1)[0].rstrip("\r")
        if not builder_keys(key):
            kept.append(line)
    text = "\n".join(kept)
    if text and not text.endswith("\n"):
        text += "\r\n"
    return text, wide


def encode_table(text, wide, codepage):
    if wide:
        return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
    # Characters were read from this code page, so they go back into it.
    return text.encode(codepage, "replace")


def uninstaller_table(settings, english):
    """The uninstaller's strings.txt: the given file, or the uninstaller's
    keys of the English table in its encoding."""
    if settings.get("uninstaller_strings"):
        return read_text(settings["uninstaller_strings"], "the uninstaller's strings")
    wanted = [key for key in key_table.keys_read_by(key_table.UNINSTALL)]
    lines = []
    for line in english.lines:
        key, number = key_table.lookup(line.key)
        if key in wanted and (number is None or key_table.family_number(key, number) is not None):
            lines.append(f"{line.key} {line.value}\r\n")
    text = "".join(lines)
    if english.wide:
        return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
    return text.encode(settings["ansi_codepage"], "replace")


def default_label(title):
    label = "".join(c if c.isascii() and c.isalnum() else "_" for c in title.upper())
    label = "_".join(filter(None, label.split("_")))[:14].strip("_")
    return label or "DEMO"


# --- packing ------------------------------------------------------------------------
def pack_game(items, empty, free_of, out_of, work, progress):
    """Packs the items ((archive name, size, content) in order) into
    packages that each fit the room left on their disc, the empty folders
    into the first; returns [(n, disc, archive path, declared size, item
    count)]. `free_of(disc)` is a disc's room for packages, `out_of(disc)`
    its folder."""
    packages = []
    progress.begin(sum(size for _, size, _ in items))
    disc, free = 1, free_of(1)
    ratio = 1.0        # packed bytes per unpacked byte so far
    limit = None       # after a package overflowed its room: fewer items
    at, raw_done, packed_done = 0, 0, 0
    while at < len(items):
        if len(packages) >= MAX_PACKAGES:
            raise Refusal(f"the game needs more than {MAX_PACKAGES} packages on discs of this size; "
                          "choose a larger disc")
        budget = free - 4 * disc_image.SECTOR
        count, estimate, raw = 0, 0, 0
        while at + count < len(items) and (limit is None or count < limit):
            size = items[at + count][1]
            more = int(size * ratio * 1.02) + ENTRY_OVERHEAD
            if count and (estimate + more > budget or raw + size > PACKAGE_LIMIT):
                break
            estimate, raw, count = estimate + more, raw + size, count + 1
        on_disc = any(p[1] == disc for p in packages)
        if estimate > budget and on_disc:
            disc, free, limit = disc + 1, free_of(disc + 1), None
            continue
        n = len(packages)
        relative = f"cd{disc}\\data{n}.rar"
        archive = os.path.join(out_of(disc), *relative.split("\\"))
        chosen = items[at:at + count]
        progress.step(f"packing {relative}: {count} files, {raw / MIB:.1f} MiB")
        declared = rar_archive.pack(archive, {name: content for name, _, content in chosen},
                                    empty if n == 0 else [], work)
        packed = os.path.getsize(archive)
        used = disc_image.footprint([packed])
        if used > free:
            os.remove(archive)
            if count > 1:
                # Fewer items: as many as the room holds at this package's
                # own packing, with a little to spare.
                share = raw * (free - 8 * disc_image.SECTOR) / used * 0.95
                keep, running = 1, chosen[0][1]
                while keep < count - 1 and running + chosen[keep][1] <= share:
                    running += chosen[keep][1]
                    keep += 1
                limit = keep
                continue
            if on_disc:
                disc, free, limit = disc + 1, free_of(disc + 1), None
                continue
            raise Refusal(f"{chosen[0][0]} does not fit on one disc even when packed ({packed} bytes, "
                          f"{max(free, 0)} bytes of room beside the programs and the skin); choose a larger disc")
        packages.append((n, disc, relative, declared, count))
        free -= used
        at += count
        limit = None
        raw_done += raw
        packed_done += packed
        ratio = max(packed_done / raw_done, 0.01) if raw_done else 1.0
        progress.advance(raw_done, f"{relative}: {packed / MIB:.1f} MiB on disc {disc}")
    return packages


# --- the medium ---------------------------------------------------------------------
def copy_tree(source, target):
    """Copies a folder's content into target, refusing links and names a
    disc cannot carry."""
    for top, dirs, files in os.walk(source):
        dirs.sort()
        for name in dirs + files:
            path = os.path.join(top, name)
            relative = os.path.relpath(path, source).replace(os.sep, "/")
            if os.path.islink(path):
                raise Refusal(f"{path}: is a link; put the file itself there")
            why = disc_image.joliet_problem(relative)
            if why:
                raise Refusal(f"{path}: cannot go onto a disc: {why}")
        for name in dirs:
            os.makedirs(os.path.join(target, os.path.relpath(os.path.join(top, name), source)), exist_ok=True)
        for name in files:
            destination = os.path.join(target, os.path.relpath(os.path.join(top, name), source))
            os.makedirs(os.path.dirname(destination), exist_ok=True)
            shutil.copyfile(os.path.join(top, name), destination)


def tree_sizes(folder):
    return [os.path.getsize(os.path.join(top, name)) for top, _, files in os.walk(folder) for name in files] + \
        [0 for _, dirs, _ in os.walk(folder) for _ in dirs]


def settings_package(source, target, work):
    """The settings package at target: a RAR file copied, or a folder packed."""
    if os.path.isfile(source):
        shutil.copyfile(source, target)
        return
    if not os.path.isdir(source):
        raise Refusal(f"{source}: the settings package is neither a folder nor a file")
    files, empty, problems = game_folder.scan(source)
    if problems:
        raise Refusal("\n".join(f"{source}/{name}: {why}" for name, why in problems))
    rar_archive.pack(target, {f.name: rar_archive.FromFile(f.path) for f in files}, empty, work)


def build(settings, progress):
    """Builds the medium; returns (disc folders, images, summary lines)."""
    ansi, oem = settings["ansi_codepage"], settings["oem_codepage"]
    for codepage in (ansi, oem):
        try:
            "".encode(codepage)
        except LookupError:
            raise Refusal(f"unknown code page {codepage}")
    capacity = disc_image.capacity(settings["disc"])
    if capacity is None:
        raise Refusal(f"disc size {settings['disc']!r}: use cd650, cd700, dvd or a number of MiB")
    for key in ("game", "skin"):
        if not os.path.isdir(settings[key]):
            raise Refusal(f"{settings[key]}: the {key} folder does not exist")
    for key in PROGRAM_FILES:
        if not os.path.isfile(settings[key]):
            raise Refusal(f"{settings[key]}: the {PROGRAM_FILES[key]} to place on the discs does not exist")

    # The tables, without the lines the builder writes.
    tables = {}
    for language, path in settings["strings"].items():
        data = read_text(path, "the strings")
        text, wide = table_without_builder_keys(data, ansi)
        tables[language] = (text, wide)
    english = string_file.parse(encode_table(*tables[medium_checker.FIRST_LANGUAGE], ansi), ansi)
    uninstaller = uninstaller_table(settings, english)
    # The tables' own faults stop the build before the long packing.
    early = medium_checker.MediumChecker([], ansi=ansi, oem=oem)
    for language, (text, wide) in tables.items():
        table = string_file.parse(encode_table(text, wide, ansi), ansi)
        early.check_table(table, settings["strings"][language], key_table.SETUP, measured=False)
    early.check_table(string_file.parse(uninstaller, ansi), settings.get("uninstaller_strings") or
                      "the uninstaller's keys of " + settings["strings"][medium_checker.FIRST_LANGUAGE],
                      key_table.UNINSTALL)
    if early.problems:
        raise Refusal("\n".join(medium_checker.describe(f) for f in early.problems))

    # The game's files, and what the installation needs besides them.
    progress.step(f"reading the game folder {settings['game']}")
    files, empty, problems = game_folder.scan(settings["game"], ansi, oem)
    for f in files:
        if f.name.casefold() in INSTALLER_NAMES:
            problems.append((f.name, "is a name setup uses for its own file in the installation folder"))
    if problems:
        raise Refusal("\n".join(f"{os.path.join(settings['game'], name)}: {why}" for name, why in problems))
    by_name = {f.name: f for f in files}
    main = english.get("PATH_MAIN_EXECUTABLE").replace("\\", "/")
    game = english.get("PATH_GAME_EXE").replace("\\", "/")
    english_table = os.path.join(settings["strings"][medium_checker.FIRST_LANGUAGE])
    if main and main not in by_name:
        raise Refusal(f"{english_table}: PATH_MAIN_EXECUTABLE names {main}, which is not in the game folder")
    if game and game not in by_name:
        raise Refusal(f"{english_table}: PATH_GAME_EXE names {game}, which is not in the game folder")
    main_file = by_name.pop(main, None) if main else None
    items = [("MsgBox.exe", os.path.getsize(settings["msgbox"]), rar_archive.FromFile(settings["msgbox"])),
             (medium_checker.UNINSTALLER_TABLE, len(uninstaller), uninstaller)]
    readme = english.get("PATH_README").replace("\\", "/")
    if readme and readme not in by_name:
        found = [os.path.join(settings[k], *readme.split("/")) for k in ("skin", "extras") if settings.get(k)]
        found = [path for path in found if os.path.isfile(path)]
        if not found:
            raise Refusal(f"{english_table}: PATH_README names {readme}, which is neither in the skin, nor in "
                          "the extras, nor in the game folder")
        items.append((readme, os.path.getsize(found[0]), rar_archive.FromFile(found[0])))
    items += [(f.name, f.size, rar_archive.FromFile(f.path)) for f in by_name.values()]

    out = os.path.abspath(settings["out"])
    os.makedirs(out, exist_ok=True)
    for name in sorted(os.listdir(out)):
        if name.startswith("disc") and (name.endswith(".iso") or name[4:].isdigit()):
            path = os.path.join(out, name)
            disc_image.remove(path) if os.path.isdir(path) else os.remove(path)

    with tempfile.TemporaryDirectory(prefix="medium-build-") as work:
        # What every disc carries.
        common = os.path.join(work, "common")
        os.makedirs(common)
        progress.step("laying out the programs, the skin and the settings packages")
        for key, name in PROGRAM_FILES.items():
            shutil.copyfile(settings[key], os.path.join(common, name))
        copy_tree(settings["skin"], common)
        if settings.get("extras"):
            copy_tree(settings["extras"], common)
        os.makedirs(os.path.join(common, "Media"), exist_ok=True)
        with open(os.path.join(common, *medium_checker.UNINSTALLER_TABLE.split("/")), "wb") as f:
            f.write(uninstaller)
        for name, key in (("settingsLow.pak", "settings_low"), ("settingsHigh.pak", "settings_high")):
            settings_package(settings[key], os.path.join(common, name), work)
        for language in tables:
            os.makedirs(os.path.join(common, language), exist_ok=True)
        common_bytes = disc_image.base_bytes() + disc_image.footprint(tree_sizes(common)) + \
            TABLE_GROWTH * len(tables)
        main_bytes = disc_image.footprint([main_file.size]) if main_file else 0

        def free_of(disc):
            return capacity - common_bytes - (main_bytes if disc == 1 else 0) - disc_image.footprint([0])

        def out_of(disc):
            return os.path.join(out, f"disc{disc}")

        if free_of(1) < 64 * disc_image.SECTOR:
            raise Refusal(f"the programs, the skin and the settings take {common_bytes // MIB} MiB; "
                          f"a disc of {capacity // MIB} MiB leaves no room for the game")
        packages = pack_game(items, empty, free_of, out_of, work, progress)
        discs = max(p[1] for p in packages)

        # The package entries and the space the installation needs.
        settings_size = max(sum(e.size for e in rar_archive.entries(os.path.join(common, name)) or [])
                            for name in medium_checker.SETTINGS_PACKAGES)
        installed = sum(-(-size // CLUSTER) * CLUSTER for _, size, _ in items) + \
            (-(-main_file.size // CLUSTER) * CLUSTER if main_file else 0) + \
            CLUSTER * (len(rar_archive.folders_of([name for name, _, _ in items]) | set(empty))) + \
            settings_size + os.path.getsize(settings["uninstall"])
        need = math.ceil((installed * 1.02 + SPACE_MARGIN) / MIB)
        lines = [f"PATH_SOURCE{n} cd{disc}:{relative} {declared}" for n, disc, relative, declared, _ in packages]
        lines.append(f"INT_SPACE_NEED {need}")
        for disc in range(1, discs + 1):
            folder = out_of(disc)
            copy_tree(common, folder)
            os.makedirs(os.path.join(folder, f"cd{disc}"), exist_ok=True)
            for language, (text, wide) in tables.items():
                with open(os.path.join(folder, language, "strings.txt"), "wb") as f:
                    f.write(encode_table(text + "".join(line + "\r\n" for line in lines), wide, ansi))
        if main_file:
            shutil.copyfile(main_file.path, os.path.join(out_of(1), main.split("/")[-1]))

    folders = [out_of(disc) for disc in range(1, discs + 1)]
    progress.step("checking the discs")
    problems, notes = medium_checker.check(folders, ansi=ansi, oem=oem, progress=progress.step)
    images = []
    label = settings.get("label") or default_label(english.get("STR_APP_TITLE"))
    if not disc_image.LABEL.fullmatch(label) or len(label) > 14:
        raise Refusal(f"label {label!r}: use up to 14 of A-Z, 0-9 and _")
    labels = [label if discs == 1 else f"{label}_{disc}" for disc in range(1, discs + 1)]
    if settings["images"] and not problems:
        for disc, folder in enumerate(folders, start=1):
            image = os.path.join(out, f"disc{disc}.iso")
            progress.step(f"writing {image}")
            disc_image.make(folder, image, labels[disc - 1])
            if os.path.getsize(image) > capacity:
                raise Refusal(f"{image} takes {os.path.getsize(image)} bytes, more than the disc's {capacity}; "
                              "this is the builder's mistake, please report it")
            images.append(image)

    summary = [f"{discs} disc{'s' if discs > 1 else ''} of {capacity / MIB:.1f} MiB ({settings['disc']}), "
               f"{len(packages)} package{'s' if len(packages) > 1 else ''}:"]
    for disc, folder in enumerate(folders, start=1):
        used = disc_image.base_bytes() + disc_image.footprint(tree_sizes(folder))
        image = f", image {images[disc - 1]}" if images else ""
        summary.append(f"  disc {disc} ({labels[disc - 1]}): {folder}{image}, about {used / MIB:.1f} MiB used")
        for n, on, relative, declared, count in packages:
            if on == disc:
                size = os.path.getsize(os.path.join(folder, *relative.split("\\")))
                summary.append(f"    PATH_SOURCE{n} {relative}: {count} files, {declared} bytes unpacked, "
                               f"{size} packed")
    summary.append(f"game: {len(items)} files and {len(empty)} empty folders, "
                   f"{sum(p[3] for p in packages) / MIB:.1f} MiB unpacked; INT_SPACE_NEED {need}")
    return folders, images, summary, problems, notes


def main(argv=None):
    parser, a = parse_arguments(sys.argv[1:] if argv is None else argv)
    progress = ProgressDisplay(quiet=a.quiet)
    try:
        settings = settings_from(parser, a)
        folders, images, summary, problems, notes = build(settings, progress)
    except Refusal as refusal:
        progress.finish()
        print(f"build_medium: refused:\n{refusal}", file=sys.stderr)
        return 1
    progress.finish()
    for line in summary:
        print(line)
    for finding in notes:
        print("note: " + medium_checker.describe(finding))
    for finding in problems:
        print("problem: " + medium_checker.describe(finding))
    if problems:
        print(f"check: {len(problems)} problem{'s' if len(problems) > 1 else ''}; no images written")
        return 1
    print("check: no problems" + (f" ({len(notes)} notes)" if notes else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
