"""Checks a medium, one folder per disc in disc order, against what setup
and the uninstaller read from it. Every finding names the file and, where
there is one, the key. Problems make an installation fail or go wrong on a
player's PC; notes point at something a publisher may have meant."""
import collections
import math
import os
import re

import key_table
import rar_archive
import string_file
import tga_header

Finding = collections.namedtuple("Finding", "file key message")

PROGRAMS = ["setup.exe", "unrar.dll", "MsgBox.exe", "uninstall.exe"]
LANGUAGES = ["MediaEngl", "MediaFran", "MediaGerm", "MediaItal", "MediaSpan"]
FIRST_LANGUAGE = LANGUAGES[0]  # the start-up always loads language 1
SETTINGS_PACKAGES = ["settingsLow.pak", "settingsHigh.pak"]
FIRST_MARKER = "cd1"  # the installation start waits for it before anything
UNINSTALLER_TABLE = "Media/strings.txt"
MIB = 1 << 20
CONTENT = (550, 440)

# Pictures of a language folder: name -> (exact size or None, minimum width).
_HIGHLIGHTS = ["text_install_install", "text_install_readme", "text_install_manual", "text_install_exit",
               "text_license_accept", "text_license_cancel", "text_options_install", "text_options_browse",
               "text_options_cancel", "text_progress_cancel", "text_quality_continue", "text_play_play",
               "text_play_manual", "text_play_uninstall", "text_play_exit"]
LANGUAGE_PICTURES = {name + ".tga": (CONTENT, None) for name in
                     ["back_install", "back_license", "back_options", "back_progress", "back_quality", "back_play"]}
LANGUAGE_PICTURES.update({name + ".tga": (None, None) for name in _HIGHLIGHTS + ["edit_cursor", "logoR"]})
LANGUAGE_PICTURES.update({
    "text_icon_on.tga": ((20, 20), None),      # the check boxes are 20 x 20
    "scroller.tga": (None, 22),                # tiled down the 22-pixel slider track
    "progress_bar.tga": (None, 441),           # revealed across the 441-pixel bar
})
LANGUAGE_DOCUMENTS = ["license.txt"]
SLIDES = ["installfr_%02d.tga" % n for n in range(1, 11)]
SLIDE_SIZE = (542, 161)
LOGOS = ["logoL.tga", "logoM.tga", "logoR.tga"]
MUSIC = "Back.ogg"

# Positions read from the table: the range that keeps the control on the
# 550 x 440 content area.
POSITIONS = {"INT_ICON_CB_X": 530, "INT_PROGRESS_PERCENT_X": 549, "INT_QUALITY1_X": 530,
             "INT_QUALITY2_X": 530, "INT_QUALITY_Y": 420}
ENTRY = re.compile(r"([^: ]+):([^ ]+) ([0-9]+)")
NUMBER = re.compile(r"-?[0-9]+")
BAD_PATH_CHARACTERS = set('<>"|?*') | {chr(c) for c in range(32)}


def path_problem(path):
    """Why a relative path from a table cannot be used as one, or None."""
    if path.startswith("\\") or path.startswith("/") or ":" in path:
        return "must be relative, without a drive"
    if "/" in path:
        return "must separate folders with backslashes"
    bad = sorted(set(path) & BAD_PATH_CHARACTERS)
    if bad:
        return f"holds characters Windows refuses in names: {''.join(bad)!r}"
    if any(part.strip(" .") == "" and ".." in part for part in path.split("\\")):
        return 'must not climb out with ".."'
    return None


def entry_name_problem(name, ansi, oem):
    """Why a package entry cannot be unpacked and recorded as it should, or None."""
    if not name or name[0] in "/\\" or ":" in name:
        return "is absolute or names a drive or stream, so it would land outside the installation folder"
    if any(part.strip(" ") != "" and part.strip(". ") == "" and part.count(".") >= 2
           for part in re.split(r"[\\/]", name)):
        return 'climbs out of the installation folder with ".."'
    for codepage in (oem, ansi):
        try:
            name.encode(codepage)
        except UnicodeEncodeError:
            return f"has characters outside code page {codepage}, so the installer records it wrongly"
    return None


class _Disc:
    def __init__(self, root, shown):
        self.root = root
        self.shown = shown  # how findings name it: the folder or image given

    def path(self, relative):
        return os.path.join(self.root, *re.split(r"[\\/]", relative))

    def exists(self, relative):
        return os.path.exists(self.path(relative))

    def name(self, relative):
        return f"{self.shown}/{relative.replace(chr(92), '/')}"


class MediumChecker:
    def __init__(self, discs, shown=None, ansi="cp1252", oem="cp437", progress=None):
        shown = shown or discs
        self.discs = [_Disc(root, name) for root, name in zip(discs, shown)]
        self.ansi, self.oem = ansi, oem
        self.problems, self.notes = [], []
        self.progress = progress
        self._listings = {}

    # --- reporting ---------------------------------------------------------
    def problem(self, file, key, message):
        self.problems.append(Finding(file, key, message))

    def note(self, file, key, message):
        self.notes.append(Finding(file, key, message))

    # --- the whole medium -----------------------------------------------------
    def run(self):
        first = self.discs[0]
        tables = []
        for disc in self.discs:
            for program in PROGRAMS:
                if not disc.exists(program):
                    self.problem(disc.name(program), None, "is missing; every disc needs the programs")
            for package in SETTINGS_PACKAGES:
                self.check_settings_package(disc, package)
            self.check_main_media(disc)
            if disc.exists(UNINSTALLER_TABLE):
                medium_table = string_file.read(disc.path(UNINSTALLER_TABLE), self.ansi)
                self.check_table(medium_table, disc.name(UNINSTALLER_TABLE), key_table.UNINSTALL)
            for language in LANGUAGES:
                if os.path.isdir(disc.path(language)):
                    tables.append((disc, language, self.check_language(disc, language)))
                elif language == FIRST_LANGUAGE:
                    self.problem(disc.name(language), None, "is missing; setup always starts in this language")
        if not first.exists(FIRST_MARKER):
            self.problem(first.name(FIRST_MARKER), None,
                         "is missing on the first disc; the installation start asks for disc CD1 until it exists")
        self.check_tables_agree(tables)
        main_table = next((t for d, lang, t in tables if d is first and lang == FIRST_LANGUAGE and t), None)
        if main_table is not None:
            self.check_packages(main_table, first.name(f"{FIRST_LANGUAGE}/strings.txt"))
        return not self.problems

    def check_tables_agree(self, tables):
        by_language = collections.defaultdict(list)
        for disc, language, table in tables:
            if table is not None:
                with open(disc.path(f"{language}/strings.txt"), "rb") as f:
                    by_language[language].append((disc, f.read()))
        for language, copies in by_language.items():
            first, content = copies[0]
            for disc, other in copies[1:]:
                if other != content:
                    self.problem(disc.name(f"{language}/strings.txt"), None,
                                 f"differs from {first.name(language + '/strings.txt')}; setup reads "
                                 "the table of whichever disc is in the drive")

    # --- one disc's shared media ---------------------------------------------
    def check_picture(self, disc, relative, size=None, min_width=None, logo=False):
        info, why = tga_header.read(disc.path(relative))
        if info is None:
            self.problem(disc.name(relative), None, why)
            return
        if size and (info.width, info.height) != size:
            self.problem(disc.name(relative), None,
                         f"is {info.width} x {info.height}; the screen needs {size[0]} x {size[1]}")
        if min_width and info.width < min_width:
            self.problem(disc.name(relative), None, f"is {info.width} pixels wide; the screen needs {min_width}")
        if not size and (info.width > CONTENT[0] or info.height > CONTENT[1]):
            self.problem(disc.name(relative), None,
                         f"is {info.width} x {info.height}, larger than the 550 x 440 content area")
        if logo:
            if info.bits != 24:
                self.problem(disc.name(relative), None, f"is a {info.bits}-bit picture; logos must be 24-bit")
            if info.width % 4:
                self.problem(disc.name(relative), None,
                             f"is {info.width} pixels wide; a logo's width must be a multiple of 4")

    def check_main_media(self, disc):
        for slide in SLIDES:
            self.check_picture(disc, "MainMedia/" + slide, size=SLIDE_SIZE)
        for logo in LOGOS:
            if disc.exists("MainMedia/" + logo):
                self.check_picture(disc, "MainMedia/" + logo, logo=True)
            else:
                self.note(disc.name("MainMedia/" + logo), None, "is missing; that logo is not shown")
        music = "MainMedia/" + MUSIC
        if not disc.exists(music):
            self.note(disc.name(music), None, "is missing; setup plays no music")
        else:
            with open(disc.path(music), "rb") as f:
                if f.read(4) != b"OggS":
                    self.problem(disc.name(music), None, "is not an Ogg Vorbis file")

    def check_settings_package(self, disc, package):
        if not disc.exists(package):
            self.problem(disc.name(package), None, "is missing; the quality screen unpacks it from the disc")
            return
        self.check_archive(disc, package, None, None)

    # --- one language folder ----------------------------------------------
    def check_language(self, disc, language):
        for name, (size, min_width) in LANGUAGE_PICTURES.items():
            self.check_picture(disc, f"{language}/{name}", size=size, min_width=min_width)
        for name in LANGUAGE_DOCUMENTS:
            if not disc.exists(f"{language}/{name}"):
                self.problem(disc.name(f"{language}/{name}"), None, "is missing")
        relative = f"{language}/strings.txt"
        if not disc.exists(relative):
            self.problem(disc.name(relative), None, "is missing")
            return None
        table = string_file.read(disc.path(relative), self.ansi)
        self.check_table(table, disc.name(relative), key_table.SETUP)
        self.check_files_named(table, disc, relative)
        return table

    def check_files_named(self, table, disc, relative):
        """The documents and installers the table names lie on the disc."""
        named = ["PATH_README", "PATH_MANUAL", "PATH_READER_INSTALL"]
        named += [f"PATH_ADD_INSTALL_{n}" for n in range(16)]
        for key in named:
            value = table.get(key)
            if value and path_problem(value) is None and not os.path.isfile(disc.path(value)):
                self.problem(disc.name(relative), key, f"names {value}, which is not on the disc")
        main = table.get("PATH_MAIN_EXECUTABLE")
        if disc is self.discs[0] and main and path_problem(main) is None:
            base = main.split("\\")[-1]
            if not os.path.isfile(disc.path(base)):
                self.problem(disc.name(relative), "PATH_MAIN_EXECUTABLE",
                             f"the installation start copies {base} from the disc's root, where it is missing")

    # --- a table's keys -----------------------------------------------------
    def check_table(self, table, shown, reader, measured=True):
        """The table's lines and keys; `measured` False leaves out the keys
        the medium builder writes."""
        seen_lines = {}
        for line in table.lines:
            if line.number in seen_lines:
                self.problem(shown, seen_lines[line.number] or None,
                             f"line {line.number} is longer than {string_file.MAX_LINE_UNITS} characters; "
                             "the rest is read as a line of its own")
                continue
            seen_lines[line.number] = line.key
            if line.key == "" and line.value.strip():
                self.problem(shown, None, f"line {line.number} begins with a blank or tab, so its key is empty "
                                          f"and {line.value.split()[0]!r} is not read")
            if line.stored is not True:
                self.problem(shown, line.key or None,
                             f"does not fit the string table's pool of {string_file.POOL_UNITS} characters "
                             f"(line {line.number}); it reads as empty")
        counted = collections.Counter(line.key for line in table.lines if line.key)
        for key, count in counted.items():
            if count > 1:
                numbers = [str(line.number) for line in table.lines if line.key == key]
                self.note(shown, key, f"is given on lines {', '.join(numbers)}; the last one counts")
        for key, value in table.values.items():
            if key:
                self.check_value(table, shown, reader, key, value)
        for key in key_table.keys_read_by(reader):
            if key.count or (not measured and key.name == "INT_SPACE_NEED"):
                continue
            value = table.get(key.name)
            needed = key.required or (key.needed_with and table.get(key.needed_with) not in ("", "0"))
            if needed and not value:
                self.problem(shown, key.name, "is missing or empty" +
                             (f", but {key.needed_with} is set" if not key.required else ""))

    def check_value(self, table, shown, reader, name, value):
        key, digits = key_table.lookup(name)
        if key is None:
            self.note(shown, name, "is not read by setup or the uninstaller")
            return
        if key.count and key_table.family_number(key, digits) is None:
            self.problem(shown, name, f"is never read: {key.name} runs from 0 to {key.count - 1}, "
                                      "without leading zeros")
            return
        if reader not in key.readers:
            return
        if string_file.ansi_length(value, self.ansi) > string_file.ANSI_LIMIT:
            self.problem(shown, name, f"is {string_file.ansi_length(value, self.ansi)} bytes long in ANSI; "
                                      f"the programs read at most {string_file.ANSI_LIMIT}")
        if key.kind in ("path", "entry", "number", "switch", "name"):
            try:
                value.encode(self.ansi)
            except UnicodeEncodeError:
                self.problem(shown, name, f"has characters outside code page {self.ansi}")
                return
        if key.kind == "number" and not NUMBER.fullmatch(value):
            self.problem(shown, name, f"is {value!r}, not a number")
        elif key.kind == "number" and name in POSITIONS and not 0 <= int(value) <= POSITIONS[name]:
            self.problem(shown, name, f"is {value}; it must lie between 0 and {POSITIONS[name]} to stay "
                                      "on the screen")
        elif key.kind == "switch" and value not in ("", "0", "1"):
            self.problem(shown, name, f"is {value!r}; a switch is 1 (on) or 0 (off)")
        elif key.kind == "name" and value and value not in key_table.CHARSETS:
            self.problem(shown, name, f"is {value!r}, not one of the character-set names "
                                      "(spelled exactly, without trailing blanks)")
        elif key.kind == "path" and value:
            why = path_problem(value)
            if why:
                self.problem(shown, name, f"is {value!r}: a path {why}")
        elif key.kind == "entry" and value and not ENTRY.fullmatch(value):
            self.problem(shown, name, f"is {value!r}, not 'marker:archive size' (setup skips or "
                                      "miscounts it)")

    # --- packages -------------------------------------------------------------
    def listing(self, disc, relative):
        where = disc.path(relative)
        if where not in self._listings:
            if self.progress:
                self.progress(f"checking {disc.name(relative)}")
            found = rar_archive.entries(where)
            if found is not None and not rar_archive.tests_clean(where):
                found = "damaged"
            self._listings[where] = found
        return self._listings[where]

    def check_archive(self, disc, relative, shown_table, key):
        """The entries of a package that opens and unpacks cleanly, or None."""
        found = self.listing(disc, relative)
        file = disc.name(relative)
        if found is None:
            self.problem(file, key, "does not open as a RAR archive")
            return None
        if found == "damaged":
            self.problem(file, key, "does not unpack cleanly (damaged, or protected by a password)")
            return None
        for entry in found:
            why = entry_name_problem(entry.name, self.ansi, self.oem)
            if why:
                self.problem(file, key, f"entry {entry.name!r} {why}")
            elif entry.kind == "link":
                self.problem(file, key, f"entry {entry.name!r} is a link, which setup skips")
        return found

    def check_packages(self, table, shown):
        """The package entries against the discs: markers, archives, sizes,
        and what the installation needs from the packages."""
        installed = {}
        total = 0
        for n in range(128):
            key = f"PATH_SOURCE{n}"
            value = table.get(key)
            match = ENTRY.fullmatch(value) if value else None
            if not match:
                continue
            marker, archive, declared = match.group(1), match.group(2), int(match.group(3))
            total += declared
            why = path_problem(marker) or path_problem(archive)
            if why:
                self.problem(shown, key, f"{value!r}: the marker and the archive are paths that {why}")
                continue
            holders = [disc for disc in self.discs if disc.exists(marker)]
            if not holders:
                self.problem(shown, key, f"disk marker {marker} is on none of the discs")
                continue
            for disc in holders:
                if not disc.exists(archive):
                    self.problem(shown, key, f"{archive} is not on the disc that holds {marker} "
                                             f"({disc.shown})")
                    continue
                found = self.check_archive(disc, archive, shown, key)
                if found is None:
                    continue
                counted = rar_archive.declared_size(found)
                if counted != declared:
                    self.problem(shown, key, f"declares {declared} bytes, but the library counts {counted} "
                                             f"for {archive}")
                for entry in found:
                    installed.setdefault(entry.name.replace("\\", "/"), (disc, archive, entry))
        if not any(ENTRY.fullmatch(table.get(f"PATH_SOURCE{n}") or "") for n in range(128)):
            self.problem(shown, "PATH_SOURCE<n>", "no package entry: nothing would be installed")
        self.check_space(table, shown, total)
        self.check_installed(table, shown, installed)

    def check_space(self, table, shown, total):
        settings = 0
        for disc in self.discs:
            for package in SETTINGS_PACKAGES:
                found = self.listing(disc, package) if disc.exists(package) else None
                if isinstance(found, list):
                    settings = max(settings, rar_archive.declared_size(found))
        main = 0
        base = (table.get("PATH_MAIN_EXECUTABLE") or "").split("\\")[-1]
        if base and os.path.isfile(self.discs[0].path(base)):
            main = os.path.getsize(self.discs[0].path(base))
        need = table.get("INT_SPACE_NEED")
        if need and NUMBER.fullmatch(need):
            wanted = math.ceil((total + settings + main) / MIB)
            if int(need) < wanted:
                self.problem(shown, "INT_SPACE_NEED", f"is {need} MB, but the packages, the settings and the "
                                                      f"main executable take {wanted} MB")

    def check_installed(self, table, shown, installed):
        game = (table.get("PATH_GAME_EXE") or "").replace("\\", "/")
        main = (table.get("PATH_MAIN_EXECUTABLE") or "").replace("\\", "/")
        if game and game not in installed and game != main:
            self.problem(shown, "PATH_GAME_EXE", f"{game} is in no package; the game's shortcuts would point "
                                                 "at nothing")
        readme = (table.get("PATH_README") or "").replace("\\", "/")
        if readme and readme not in installed:
            self.problem(shown, "PATH_README", f"{readme} is in no package; the read-me shortcut points into "
                                               "the installation folder")
        for name in ("MsgBox.exe", UNINSTALLER_TABLE):
            if name not in installed:
                self.problem(shown, "PATH_SOURCE<n>", f"no package installs {name}, which the uninstaller needs")
        if UNINSTALLER_TABLE in installed:
            disc, archive, entry = installed[UNINSTALLER_TABLE]
            data = rar_archive.read_member(disc.path(archive), entry.name)
            if data is not None:
                uninstaller = string_file.parse(data, self.ansi)
                self.check_table(uninstaller, f"{disc.name(archive)}:{UNINSTALLER_TABLE}", key_table.UNINSTALL)
                self.check_removals(uninstaller, f"{disc.name(archive)}:{UNINSTALLER_TABLE}")

    def check_removals(self, table, shown):
        for n in range(512):
            value = table.get(f"DEL_FILE_NAME_{n}")
            if value and (value.strip(" .\\") == "" or value.rstrip("\\").strip() in (".", "")):
                self.problem(shown, f"DEL_FILE_NAME_{n}", f"is {value!r}: it names the installation folder "
                                                          "itself")


def check(discs, shown=None, ansi="cp1252", oem="cp437", progress=None):
    """(problems, notes) for the medium whose discs are the given folders."""
    checker = MediumChecker(discs, shown, ansi, oem, progress)
    checker.run()
    return checker.problems, checker.notes


def describe(finding):
    return f"{finding.file}: {finding.key + ': ' if finding.key else ''}{finding.message}"
