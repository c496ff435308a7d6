"""Checks the generated English skin against what the installer reads:
every picture the screens load exists and parses under the installer's
TGA rules, the backgrounds fill the content area, every highlight stays
inside its hover group when centred on its button and visibly lights it,
the documents are well formed, and the generator is deterministic.

Checks the game's packages too: every PATH_SOURCE entry parses, names an
existing disk marker and archive, and declares the unpacked size that
unrar lists; the contents cover what the extraction must cope with; the
archives come out the same on every run. The string tables hold every key
their program reads, with web addresses on reserved example hosts only and
extra removals that stay inside the installation folder. With
KFR_MEDIUM_DIR set to a built medium, that medium is checked as well: its
packages, and the outside installers and documents where its table names
them.

    python3 tests/screens/test_skin.py
    KFR_MEDIUM_DIR=build/medium python3 tests/screens/test_skin.py
"""
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import unittest.mock
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "tools", "medium", "skin", "make_skin.py")
STRINGS = os.path.join(ROOT, "tools", "medium", "MediaEngl", "strings.txt")
UNINSTALLER_STRINGS = os.path.join(ROOT, "tools", "medium", "Media", "strings.txt")
PACKAGER = os.path.join(ROOT, "tools", "medium", "packages.py")
MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")

BACKGROUNDS = ["back_install.tga", "back_license.tga", "back_options.tga",
               "back_progress.tga", "back_quality.tga", "back_play.tga"]

# (background, highlight picture, button rectangle, hover group rectangle)
# as the screens create them.
MAIN, PLAY = (0, 318, 215, 101), (0, 313, 215, 100)
LICENCE, WIDE, PROGRESS = (23, 326, 504, 32), (0, 260, 550, 361), (211, 336, 128, 21)
HIGHLIGHTS = [
    ("back_install.tga", "text_install_install.tga", (0, 318, 215, 21), MAIN),
    ("back_install.tga", "text_install_readme.tga", (0, 338, 215, 21), MAIN),
    ("back_install.tga", "text_install_manual.tga", (0, 358, 215, 21), MAIN),
    ("back_install.tga", "text_install_exit.tga", (0, 378, 215, 21), MAIN),
    ("back_license.tga", "text_license_accept.tga", (146, 336, 125, 20), LICENCE),
    ("back_license.tga", "text_license_cancel.tga", (281, 336, 125, 20), LICENCE),
    ("back_options.tga", "text_options_install.tga", (79, 339, 125, 20), WIDE),
    ("back_options.tga", "text_options_browse.tga", (213, 339, 125, 20), WIDE),
    ("back_options.tga", "text_options_cancel.tga", (346, 339, 125, 20), WIDE),
    ("back_progress.tga", "text_progress_cancel.tga", (211, 336, 128, 20), PROGRESS),
    ("back_quality.tga", "text_quality_continue.tga", (212, 339, 128, 20), WIDE),
    ("back_play.tga", "text_play_play.tga", (0, 313, 215, 21), PLAY),
    ("back_play.tga", "text_install_readme.tga", (0, 333, 215, 21), PLAY),
    ("back_play.tga", "text_play_manual.tga", (0, 353, 215, 21), PLAY),
    ("back_play.tga", "text_play_uninstall.tga", (0, 373, 215, 21), PLAY),
    ("back_play.tga", "text_play_exit.tga", (0, 393, 215, 21), PLAY),
]

# Pictures drawn with alpha over the back buffer.
BLENDED = sorted({name for _, name, _, _ in HIGHLIGHTS}) + [
    "text_icon_on.tga", "scroller.tga", "edit_cursor.tga", "logoR.tga"]
# Pictures drawn opaque.
OPAQUE = BACKGROUNDS + ["progress_bar.tga"]
DOCUMENTS = ["license.txt", "readme.txt", "manual.pdf"]
SLIDES = ["installfr_%02d.tga" % i for i in range(1, 11)]

CONTENT = (550, 440)
SLIDE_SIZE = (542, 161)
CHECK_SIZE = (20, 20)
SLIDER_WIDTH = 22
PROGRESS_WIDTH = 441


class Tga:
    """A TGA file read as the installer reads it: an 18-byte header, the
    pixels straight after it, rows bottom-up."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 18:
            raise ValueError("shorter than a header")
        (self.id_length, self.map_type, self.image_type) = data[0], data[1], data[2]
        self.width, self.height, self.bits, self.descriptor = struct.unpack_from("<HHBB", data, 12)
        self.data = data

    @property
    def size(self):
        return (self.width, self.height)

    @property
    def channels(self):
        return self.bits // 8

    def pixel(self, x, y):
        """(b, g, r[, a]) of the pixel in column x, row y counted from the top."""
        stored = self.height - 1 - y
        at = 18 + (stored * self.width + x) * self.channels
        return tuple(self.data[at:at + self.channels])

    def alphas(self):
        return self.data[18 + 3::4]


def blend(dest, source):
    """The installer's 32-bit onto 24-bit rule at full opacity."""
    a = source[3]  # (alpha byte * 256) >> 8
    return tuple(min(255, (d * (256 - a) + s * a) >> 8) for d, s in zip(dest, source[:3]))


def luminance(bgr):
    b, g, r = bgr
    return 0.299 * r + 0.587 * g + 0.114 * b


def centred(button, size):
    x, y, w, h = button
    return (x + int(w / 2) - (size[0] >> 1), y + int(h / 2) - (size[1] >> 1))


def generate(folder):
    subprocess.run([sys.executable, GENERATOR, "--out", os.path.join(folder, "MediaEngl"),
                    "--main-media", os.path.join(folder, "MainMedia")], check=True)


def read_table(path):
    """A strings.txt in code page 1252 by the installer's line rules; the
    last of several lines with one key wins."""
    table = {}
    with open(path, "rb") as f:
        for line in f.read().decode("cp1252").split("\n"):
            key, value = re.match(r"([^ \t\r\n]*)[ \t\r\n]*(.*)", line).groups()
            table[key] = value.rstrip("\r\n")
    return table


def digests(folder):
    result = {}
    for base, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                result[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return result


class SkinTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        generate(cls.work.name)
        cls.skin = os.path.join(cls.work.name, "MediaEngl")
        cls.main_media = os.path.join(cls.work.name, "MainMedia")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def tga(self, name, folder=None):
        return Tga(os.path.join(folder or self.skin, name))

    def test_every_file_the_screens_load_is_there(self):
        for name in BACKGROUNDS + BLENDED + OPAQUE + DOCUMENTS:
            self.assertTrue(os.path.isfile(os.path.join(self.skin, name)), name)
        for name in SLIDES:
            self.assertTrue(os.path.isfile(os.path.join(self.main_media, name)), name)
        self.assertFalse(os.path.exists(os.path.join(self.skin, "strings.txt")))

    def test_pictures_follow_the_reader_rules(self):
        pictures = [(n, self.skin) for n in sorted(set(BLENDED + OPAQUE))]
        pictures += [(n, self.main_media) for n in SLIDES]
        for name, folder in pictures:
            with self.subTest(name):
                t = self.tga(name, folder)
                self.assertEqual((t.id_length, t.map_type, t.image_type), (0, 0, 2))
                self.assertIn(t.bits, (24, 32))
                self.assertEqual(len(t.data), 18 + t.width * t.height * t.channels)
                self.assertEqual(t.descriptor & 0x30, 0, "rows must be stored bottom-up")
                self.assertGreater(t.width * t.height, 0)

    def test_opaque_and_blended_pictures_have_the_right_depth(self):
        for name in OPAQUE:
            self.assertEqual(self.tga(name).bits, 24, name)
        for name in SLIDES:
            self.assertEqual(self.tga(name, self.main_media).bits, 24, name)
        for name in BLENDED:
            with self.subTest(name):
                t = self.tga(name)
                self.assertEqual(t.bits, 32)
                alphas = t.alphas()
                self.assertLess(min(alphas), 32, "a blended picture lets the background through")
                self.assertEqual(max(alphas), 255, "and covers it somewhere")

    def test_sizes_match_the_screens(self):
        for name in BACKGROUNDS:
            self.assertEqual(self.tga(name).size, CONTENT, name)
        for name in SLIDES:
            self.assertEqual(self.tga(name, self.main_media).size, SLIDE_SIZE, name)
        self.assertEqual(self.tga("text_icon_on.tga").size, CHECK_SIZE)
        self.assertEqual(self.tga("scroller.tga").width, SLIDER_WIDTH)
        self.assertGreaterEqual(self.tga("progress_bar.tga").width, PROGRESS_WIDTH)
        overlay = self.tga("logoR.tga")
        self.assertLessEqual(overlay.size[0], CONTENT[0])
        self.assertLessEqual(overlay.size[1], CONTENT[1])

    def test_caret_starts_where_the_text_area_clips_it(self):
        # The field draws the caret 4 rows above its text area, which clips it.
        caret = self.tga("edit_cursor.tga")
        top_rows = [caret.pixel(x, y)[3] for x in range(caret.width) for y in range(4)]
        self.assertEqual(set(top_rows), {0})
        self.assertEqual(max(caret.pixel(x, 4)[3] for x in range(caret.width)), 255)

    def test_overlay_leaves_the_main_menu_buttons_uncovered(self):
        overlay = self.tga("logoR.tga")
        gx, gy, gw, gh = (0, 318, 215, 101)
        for y in range(gy, min(gy + gh, overlay.height)):
            for x in range(gx, min(gx + gw, overlay.width)):
                self.assertEqual(overlay.pixel(x, y)[3], 0, (x, y))

    def test_highlights_fit_their_hover_group(self):
        for _, name, button, group in HIGHLIGHTS:
            with self.subTest(name, button=button):
                picture = self.tga(name)
                x, y = centred(button, picture.size)
                gx, gy, gw, gh = group
                self.assertGreaterEqual(x, gx)
                self.assertGreaterEqual(y, gy)
                self.assertLessEqual(x + picture.width, gx + gw)
                self.assertLessEqual(y + picture.height, gy + gh)

    def test_highlights_light_up_their_button(self):
        # Composed as the hover group draws it, the button's face must get
        # clearly brighter (the shared edge row with a neighbour aside).
        for background, name, button, _ in HIGHLIGHTS:
            with self.subTest(name, button=button):
                back, picture = self.tga(background), self.tga(name)
                ox, oy = centred(button, picture.size)
                bx, by, bw, bh = button
                gain = 0.0
                for y in range(by, by + bh - 1):
                    for x in range(bx, bx + bw):
                        under = back.pixel(x, y)
                        inside = 0 <= x - ox < picture.width and 0 <= y - oy < picture.height
                        over = picture.pixel(x - ox, y - oy) if inside else (0, 0, 0, 0)
                        gain += luminance(blend(under, over)) - luminance(under)
                self.assertGreater(gain / (bw * (bh - 1)), 20.0)

    def test_licence_is_long_windows_text(self):
        with open(os.path.join(self.skin, "license.txt"), "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "bare line feed")
        self.assertNotIn(b"\r", data.replace(b"\r\n", b""), "bare carriage return")
        lines = data.decode("cp1252").split("\r\n")[:-1]
        self.assertGreaterEqual(len(lines), 120)
        self.assertLessEqual(max(len(line) for line in lines), 1022)
        self.assertIn("", lines, "paragraphs are separated by blank lines")
        self.assertTrue(all(c >= 32 or c in (13, 10) for c in data))

    def test_readme_is_windows_text(self):
        with open(os.path.join(self.skin, "readme.txt"), "rb") as f:
            data = f.read()
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        data.decode("cp1252")
        self.assertIn(b"CONTROLS", data)

    def test_manual_is_a_well_formed_pdf(self):
        with open(os.path.join(self.skin, "manual.pdf"), "rb") as f:
            pdf = f.read()
        self.assertTrue(pdf.startswith(b"%PDF-1."))
        self.assertTrue(pdf.rstrip().endswith(b"%%EOF"))
        start = int(re.search(rb"startxref\s+(\d+)", pdf).group(1))
        self.assertTrue(pdf[start:].startswith(b"xref"))
        table = re.match(rb"xref\s+0 (\d+)\s+", pdf[start:])
        count = int(table.group(1))
        entries = re.findall(rb"(\d{10}) (\d{5}) ([nf]) ?\r?\n", pdf[start + table.end():])[:count]
        self.assertEqual(len(entries), count)
        for number, (offset, _, kind) in enumerate(entries):
            if kind == b"n":
                self.assertTrue(pdf[int(offset):].startswith(b"%d 0 obj" % number), number)
        pages = int(re.search(rb"/Type /Pages /Kids \[[^\]]*\] /Count (\d+)", pdf).group(1))
        self.assertGreaterEqual(pages, 2)
        self.assertIn(b"/Size %d" % count, pdf)

    def test_generation_is_deterministic(self):
        with tempfile.TemporaryDirectory() as again:
            generate(again)
            self.assertEqual(digests(again), digests(self.work.name))

    def test_string_table_agrees_with_the_art(self):
        if not os.path.isfile(STRINGS):
            self.skipTest("no English string table in the tree")
        wanted = subprocess.run([sys.executable, GENERATOR, "--print-keys"], check=True,
                                capture_output=True, text=True).stdout.split("\n")
        table = read_table(STRINGS)
        for line in filter(None, wanted):
            key, value = line.split(" ", 1)
            self.assertEqual(table.get(key), value, key)


MIB = 1 << 20
ENTRY = re.compile(r"([^: ]+):([^ ]+) ([0-9]+)")
# Every key setup reads that needs a value on the demo medium, besides the
# numbered families and the measured package entries.
SETUP_KEYS = ["STR_APP_TITLE", "STR_OK", "STR_YES", "STR_NO", "STR_VERSION_STRING", "LNG_CHARSET",
              "URL_HOMEPAGE", "URL_SPONSOR_HOMEPAGE", "PATH_GAME_DIR", "PATH_GAME_EXE", "PATH_MAIN_EXECUTABLE",
              "PATH_README", "PATH_MANUAL", "PATH_READER_INSTALL", "INT_FORCEREBOOT", "INT_ICON_CB_X",
              "INT_PROGRESS_PERCENT_X", "INT_QUALITY1_X", "INT_QUALITY2_X", "INT_QUALITY_Y",
              "TXT_SELECT_DIRECTORY", "TXT_GAME_ICON_DESCR", "TXT_README_ICON_DESCR", "TXT_SITE_ICON_DESCR",
              "TXT_SPONSOR_SITE_ICON_DESCR", "TXT_UNINSTALL_ICON_DESCR", "MSG_WRONG_PATH", "MSG_OUT_OF_SPACE1",
              "MSG_OUT_OF_SPACE2", "MSG_OUT_OF_SPACE3", "MSG_MB", "MSG_INSERT_DISK", "MSG_ARE_YOU_SURE",
              "MSG_CONFIRM_READER_INSTALL", "MSG_FORCEREBOOT"]
# Every key the uninstaller reads from its own table, besides DEL_FILE_NAME_<n>.
UNINSTALLER_KEYS = ["STR_APP_TITLE", "STR_YES", "STR_NO", "MSG_CONFIRM_UNINSTALL", "MSG_UNINSTALL_SUCCESS",
                    "MSG_UNINSTALL_FAIL"]
# Web addresses in shipped tables point at hosts reserved for examples.
EXAMPLE_HOSTS = {"example.com", "www.example.com", "example.org", "www.example.org"}


def is_example_url(text):
    parts = urllib.parse.urlsplit(text)
    return (parts.scheme == "https" and parts.hostname in EXAMPLE_HOSTS and not parts.query
            and re.fullmatch(r"[A-Za-z0-9_./-]*", parts.path) is not None)
SETTINGS = ["settingsLow.pak", "settingsHigh.pak"]
# The additional installer's copy that asks Windows for a restart; the medium
# carries it for tests that name it in a table of their own.
RESTART_INSTALLER = "Runtime\\DemoRuntimeSetupRestart.exe"


def unrar(*args):
    # A UTF-8 locale, so that unrar prints stored names as they are.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    return subprocess.run(["unrar", *args], env=env, capture_output=True, check=True).stdout


def listing(archive):
    """{name: size or None for a folder} of every entry, as unrar lists it."""
    entries, name = {}, None
    for line in unrar("lt", "-cfg-", archive).decode("utf-8").split("\n"):
        field, _, value = line.strip().partition(": ")
        if field == "Name":
            name = value
        elif field == "Type" and value == "Directory":
            entries[name] = None
        elif field == "Size" and name not in entries:
            entries[name] = int(value)
    return entries


def package_entries(table):
    """{n: (marker, archive, declared size)} of the PATH_SOURCE<n> keys;
    an entry of another form maps to None."""
    result = {}
    for key, value in table.items():
        number = re.fullmatch(r"PATH_SOURCE(0|[1-9][0-9]*)", key)
        if number:
            form = ENTRY.fullmatch(value)
            result[int(number.group(1))] = (form.group(1), form.group(2), int(form.group(3))) if form else None
    return result


def host_path(root, path):
    return os.path.join(root, *path.split("\\"))


class MediumChecks:
    """What a medium's package entries must satisfy, shared by the
    generated packages and a built medium."""

    def check_packages(self, root, table):
        """Returns {n: listing} after checking every entry against its archive."""
        entries = package_entries(table)
        self.assertTrue(entries, "no PATH_SOURCE entries")
        listings = {}
        for number, entry in sorted(entries.items()):
            with self.subTest(entry=number):
                self.assertIsNotNone(entry, f"PATH_SOURCE{number} {table[f'PATH_SOURCE{number}']!r}")
                self.assertLess(number, 128)
                marker, archive, declared = entry
                self.assertTrue(os.path.exists(host_path(root, marker)), marker)
                self.assertTrue(os.path.isfile(host_path(root, archive)), archive)
                unrar("t", "-cfg-", "-idq", host_path(root, archive))
                listings[number] = listing(host_path(root, archive))
                files = [size for size in listings[number].values() if size is not None]
                self.assertEqual(declared, sum(files), "the declared size is what the data reports add up to")
        unpacked = sum(entry[2] for entry in entries.values())
        self.assertLess(unpacked, 1 << 31, "the byte counters are 32-bit")
        need = int(re.match(r"\s*([0-9]*)", table.get("INT_SPACE_NEED", "")).group(1) or 0)
        self.assertGreaterEqual(need * MIB, unpacked, "INT_SPACE_NEED covers the packages")
        self.assertLessEqual(need * MIB, 4 * unpacked + 4 * MIB, "INT_SPACE_NEED stays sensible")
        for name in SETTINGS:
            self.assertEqual({"Config": None, "Config/quality.cfg": unittest.mock.ANY},
                             listing(os.path.join(root, name)), name)
        self.assertNotEqual(*(unrar("p", "-cfg-", "-inul", os.path.join(root, name)) for name in SETTINGS))
        return listings


class PackagesTest(MediumChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        inputs = os.path.join(cls.work.name, "inputs")
        os.makedirs(inputs)
        cls.game = os.path.join(inputs, "game.exe")
        with open(cls.game, "wb") as f:
            f.write(b"MZ" + bytes(range(256)) * 300)
        msgbox = os.path.join(inputs, "msgbox.exe")
        with open(msgbox, "wb") as f:
            f.write(b"MZ" + b"box" * 5000)
        cls.readme = os.path.join(inputs, "readme.txt")
        with open(cls.readme, "wb") as f:
            f.write(b"READ ME\r\n")

        def run(name, umask):
            out = os.path.join(cls.work.name, name)
            # The second run differs in what the build machine may differ in.
            env = dict(os.environ, TZ="Pacific/Auckland" if umask else "UTC")
            lines = subprocess.run([sys.executable, PACKAGER, "--out", out, "--game", cls.game, "--msgbox", msgbox,
                                    "--readme", cls.readme],
                                   env=env, capture_output=True, text=True, check=True,
                                   preexec_fn=(lambda: os.umask(umask)) if umask else None).stdout
            return out, lines

        cls.root, lines = run("first", 0)
        cls.again, _ = run("second", 0o077)
        cls.table = read_table(STRINGS)
        for line in lines.splitlines():
            key, value = line.split(" ", 1)
            cls.table[key] = value

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_entries_declare_what_their_packages_unpack(self):
        self.check_packages(self.root, self.table)

    def test_two_discs_and_a_gap_in_the_numbers(self):
        entries = package_entries(self.table)
        numbers = sorted(entries)
        self.assertNotEqual(numbers, list(range(len(numbers))), "a gap, so that every number is looked at")
        self.assertEqual({"cd1", "cd2"}, {marker for marker, _, _ in entries.values()})
        self.assertEqual("cd1", entries[numbers[0]][0], "the installation start checks for cd1")

    def test_contents_cover_what_the_extraction_meets(self):
        entries = {}
        for found in self.check_packages(self.root, self.table).values():
            entries.update(found)
        files = {name: size for name, size in entries.items() if size is not None}
        folders = [name for name, size in entries.items() if size is None]
        game = self.table["PATH_GAME_EXE"].replace("\\", "/")
        self.assertEqual(os.path.getsize(self.game), files.get(game))
        self.assertIn("MsgBox.exe", files, "the uninstaller's boxes")
        self.assertIn("Media/strings.txt", files, "the uninstaller's table")
        self.assertTrue([f for f in folders if not any(n.startswith(f + "/") for n in entries)], "an empty folder")
        self.assertTrue([n for n in files if n.count("/") >= 3], "a nested folder")
        self.assertGreaterEqual(max(files.values()), 2 * MIB, "a file of a few MiB")
        # The library hands names over in the OEM code page, which setup
        # turns into the ANSI one: the name must exist in both.
        foreign = [n for n in entries if not n.isascii()]
        self.assertIn("Docs/\xdcber.txt", foreign, "stored in Unicode, not mangled by the build's locale")
        for name in foreign:
            name.encode("cp437")  # raises when a character has no OEM form
            name.encode("cp1252")
        main = os.path.basename(self.table["PATH_MAIN_EXECUTABLE"].replace("\\", "/"))
        with open(os.path.join(self.root, main), "rb") as copied, open(self.game, "rb") as original:
            self.assertEqual(original.read(), copied.read(), "the main executable lies in the root too")
        # The read-me shortcut points into the installation folder.
        readme = self.table["PATH_README"].replace("\\", "/")
        self.assertEqual(os.path.getsize(self.readme), files.get(readme), "the read-me under PATH_README")

    def test_packages_are_the_same_on_every_run(self):
        self.assertEqual(digests(self.root), digests(self.again))


def numbered(table, family):
    """{n: value} of the keys <family><n>."""
    found = {}
    for key, value in table.items():
        number = re.fullmatch(re.escape(family) + r"(0|[1-9][0-9]*)", key)
        if number:
            found[int(number.group(1))] = value
    return found


class TablesTest(unittest.TestCase):
    def test_setup_table_holds_every_key_and_no_measured_one(self):
        committed = read_table(STRINGS)
        for key in SETUP_KEYS:
            self.assertTrue(committed.get(key), key)
        for key in committed:
            self.assertFalse(key.startswith("PATH_SOURCE") or key == "INT_SPACE_NEED",
                             f"{key} is measured when the medium is built")
        for key in ("URL_HOMEPAGE", "URL_SPONSOR_HOMEPAGE"):
            self.assertTrue(is_example_url(committed[key]), f"{key}: {committed[key]}")
        self.assertIn("\\", committed["PATH_GAME_DIR"], "a program group of two levels")
        self.assertEqual("0", committed["INT_FORCEREBOOT"], "a forced restart would end every installation's session")
        # The medium's additional installers: one asked for, one run without
        # a question; a question always belongs to an installer.
        installers = numbered(committed, "PATH_ADD_INSTALL_")
        questions = numbered(committed, "MSG_CONFIRM_ADD_INSTALL_")
        self.assertTrue(all(0 <= n < 16 for n in installers), installers)
        asked = {n for n, path in installers.items() if path and questions.get(n)}
        unasked = {n for n, path in installers.items() if path and not questions.get(n)}
        self.assertTrue(asked and unasked, (installers, questions))
        self.assertLessEqual({n for n, q in questions.items() if q}, asked)

    def test_uninstaller_table_holds_its_keys_and_removes_inside_the_installation(self):
        table = read_table(UNINSTALLER_STRINGS)
        for key in UNINSTALLER_KEYS:
            self.assertTrue(table.get(key), key)
        removals = numbered(table, "DEL_FILE_NAME_")
        self.assertTrue(removals)
        for n, path in removals.items():
            with self.subTest(path=path):
                # The uninstaller deletes a folder with everything in it: a
                # path that leaves the installation folder would take the
                # user's files.
                self.assertLess(n, 512)
                self.assertNotIn(":", path)
                parts = re.split(r"[\\/]", path)
                self.assertTrue(all(part not in ("", ".", "..") for part in parts), parts)


@unittest.skipUnless(os.path.isfile(os.path.join(MEDIUM, "MediaEngl", "strings.txt")),
                     "set KFR_MEDIUM_DIR to a built medium")
class BuiltMediumTest(MediumChecks, unittest.TestCase):
    def test_packages_of_the_built_medium(self):
        for language in ("MediaEngl",):
            table = read_table(os.path.join(MEDIUM, language, "strings.txt"))
            self.check_packages(MEDIUM, table)
            for key in SETUP_KEYS:
                self.assertTrue(table.get(key), key)
            main = os.path.basename(table["PATH_MAIN_EXECUTABLE"].replace("\\", "/"))
            self.assertTrue(os.path.isfile(os.path.join(MEDIUM, main)), main)
            self.assertTrue(os.path.isfile(os.path.join(MEDIUM, "cd1")) or os.path.isdir(os.path.join(MEDIUM, "cd1")))

    def test_outside_installers_and_documents_where_the_table_names_them(self):
        table = read_table(os.path.join(MEDIUM, "MediaEngl", "strings.txt"))
        installers = [path for path in numbered(table, "PATH_ADD_INSTALL_").values() if path]
        self.assertTrue(installers)
        self.assertNotIn(RESTART_INSTALLER, table.values(), "no table runs the restart copy")

        def program(path):
            with open(host_path(MEDIUM, path), "rb") as f:
                data = f.read()
            self.assertTrue(data.startswith(b"MZ"), path)
            return data

        runtime = program(installers[0])
        for path in installers + [RESTART_INSTALLER]:
            self.assertEqual(runtime, program(path), f"{path} is the additional installer")
        self.assertNotEqual(runtime, program(table["PATH_READER_INSTALL"]), "the reader has its own installer")
        for key in ("PATH_README", "PATH_MANUAL"):
            self.assertTrue(os.path.isfile(host_path(MEDIUM, table[key])), key)

        # The read-me shortcut's target: the medium's read-me, unpacked under
        # the same path into the installation folder.
        readme = table["PATH_README"].replace("\\", "/")
        packed = [entry[1] for entry in package_entries(table).values()
                  if readme in listing(host_path(MEDIUM, entry[1]))]
        self.assertEqual(1, len(packed), packed)
        with open(host_path(MEDIUM, table["PATH_README"]), "rb") as f:
            self.assertEqual(f.read(), unrar("p", "-cfg-", "-inul", host_path(MEDIUM, packed[0]), readme))


if __name__ == "__main__":
    unittest.main()
