"""Checks the generated English skin against what the installer reads:
every picture the screens load exists and parses under the installer's
TGA rules, the backgrounds fill the content area, every highlight stays
inside its hover group when centred on its button and visibly lights it,
the documents are well formed, and the generator is deterministic.

    python3 tests/screens/test_skin.py
"""
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = os.path.join(ROOT, "tools", "medium", "skin", "make_skin.py")
STRINGS = os.path.join(ROOT, "tools", "medium", "MediaEngl", "strings.txt")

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
        table = {}
        with open(STRINGS, "rb") as f:
            for line in f.read().decode("cp1252").split("\n"):
                key, value = re.match(r"([^ \t\r\n]*)[ \t\r\n]*(.*)", line).groups()
                table[key] = value.rstrip("\r\n")
        for line in filter(None, wanted):
            key, value = line.split(" ", 1)
            self.assertEqual(table.get(key), value, key)


if __name__ == "__main__":
    unittest.main()
