"""The medium builder and its checker on the host: a small game built for
two discs passes the check; broken media, one fault each, are refused with
a message naming the file and the key; inputs the installer cannot carry
are refused before anything is packed; and two builds of the same input
give the same images, byte for byte.

    python3 tests/medium/test_builder.py
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import medium_fixture  # noqa: E402
from medium_fixture import tga, write  # noqa: E402

sys.path.insert(0, os.path.join(medium_fixture.ROOT, "tests", "install"))
sys.path.insert(0, os.path.join(medium_fixture.ROOT, "tests", "wine"))
from test_unpacking import rename_entries  # noqa: E402

import medium_checker  # noqa: E402
import string_file  # noqa: E402

DISC_MIB = "10"


def table_path(disc):
    return os.path.join(disc, "MediaEngl", "strings.txt")


def edit_tables(root, change):
    """Applies change(text) -> text to the English table of every disc."""
    for disc in discs_of(root):
        with open(table_path(disc), "rb") as f:
            text = f.read().decode("cp1252")
        with open(table_path(disc), "wb") as f:
            f.write(change(text).encode("cp1252"))


def set_key(key, value):
    def change(text):
        lines = [line for line in text.split("\r\n") if line.split(" ", 1)[0] != key]
        return "\r\n".join(lines[:-1] + [f"{key} {value}", ""]) if value is not None else "\r\n".join(lines)
    return change


def replace_line(key, line):
    return lambda text: re.sub(rf"(?m)^{key} [^\r\n]*", line.replace("\\", "\\\\"), text)


def discs_of(root):
    return [os.path.join(root, name) for name in ("disc1", "disc2")]


def declared(root, n):
    value = string_file.read(table_path(discs_of(root)[0])).get(f"PATH_SOURCE{n}")
    return int(value.rsplit(" ", 1)[1])


def hostile_package(root, name):
    """Disc 2's package repacked with one entry renamed to `name`."""
    disc = discs_of(root)[1]
    archive = os.path.join(disc, "cd2", "data1.rar")
    with tempfile.TemporaryDirectory() as work:
        placeholder = "a" * (len(name.encode()) - 1) + "_"
        write(os.path.join(work, placeholder), "evil\r\n")
        os.remove(archive)
        subprocess.run(["rar", "a", "-idq", "-m0", archive, placeholder], cwd=work, check=True)
    rename_entries(archive, {placeholder: name})
    edit_tables(root, replace_line("PATH_SOURCE1", "PATH_SOURCE1 cd2:cd2\\data1.rar 6"))


def picture(relative, *args, **kwargs):
    def fault(root):
        for disc in discs_of(root):
            tga(os.path.join(disc, *relative.split("/")), *args, **kwargs)
    return fault


def remove(relative, disc_index=1):
    def fault(root):
        path = os.path.join(discs_of(root)[disc_index], *relative.split("/"))
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    return fault


def corrupt_package(root):
    archive = os.path.join(discs_of(root)[1], "cd2", "data1.rar")
    with open(archive, "r+b") as f:
        f.seek(os.path.getsize(archive) // 2)
        f.write(b"\0" * 64)


def table_on_disc_2_only(root):
    with open(table_path(discs_of(root)[1]), "ab") as f:
        f.write(b"STR_EXTRA_LINE x\r\n")


def add_removal(root, path):
    with open(medium_fixture.UNINSTALLER, "rb") as f:
        table = f.read()
    for disc in discs_of(root):
        write(os.path.join(disc, "Media", "strings.txt"), table + f"DEL_FILE_NAME_9 {path}\r\n".encode("cp1252"))


def pool_overflow(text):
    filler = "".join(f"DEL_FILE_NAME_{n} {'x' * 60}\r\n" for n in range(300))
    return text + filler


# (name, fault, file the finding names (its end), key or None, words of the message)
BROKEN = [
    ("a key is missing", lambda r: edit_tables(r, set_key("MSG_INSERT_DISK", None)),
     "disc1/MediaEngl/strings.txt", "MSG_INSERT_DISK", "is missing or empty"),
    ("a number is not a number", lambda r: edit_tables(r, set_key("INT_QUALITY_Y", "27O")),
     "MediaEngl/strings.txt", "INT_QUALITY_Y", "'27O', not a number"),
    ("a position is off the screen", lambda r: edit_tables(r, set_key("INT_ICON_CB_X", "600")),
     "MediaEngl/strings.txt", "INT_ICON_CB_X", "between 0 and 530"),
    ("a switch is neither 0 nor 1", lambda r: edit_tables(r, set_key("INT_FORCEREBOOT", "yes")),
     "MediaEngl/strings.txt", "INT_FORCEREBOOT", "a switch is 1 (on) or 0 (off)"),
    ("a character set with a trailing blank", lambda r: edit_tables(r, set_key("LNG_CHARSET", "ANSI_CHARSET ")),
     "MediaEngl/strings.txt", "LNG_CHARSET", "not one of the character-set names"),
    ("an indented line", lambda r: edit_tables(r, replace_line("STR_OK", " STR_OK OK")),
     "MediaEngl/strings.txt", None, "line 3 begins with a blank or tab"),
    ("a family number with a leading zero",
     lambda r: edit_tables(r, set_key("PATH_ADD_INSTALL_01", "Runtime\\DemoRuntimeSetup.exe")),
     "MediaEngl/strings.txt", "PATH_ADD_INSTALL_01", "never read"),
    ("a value over 255 bytes in ANSI", lambda r: edit_tables(r, set_key("MSG_WRONG_PATH", "\xe9" * 256)),
     "MediaEngl/strings.txt", "MSG_WRONG_PATH", "256 bytes long in ANSI"),
    ("a line over 2047 characters", lambda r: edit_tables(r, set_key("TXT_SELECT_DIRECTORY", "y" * 2100)),
     "MediaEngl/strings.txt", "TXT_SELECT_DIRECTORY", "longer than 2047 characters"),
    ("the pool overflows", lambda r: edit_tables(r, pool_overflow),
     "MediaEngl/strings.txt", "DEL_FILE_NAME_299", "does not fit the string table's pool"),
    ("a path climbs out", lambda r: edit_tables(r, set_key("PATH_MANUAL", "..\\manual.pdf")),
     "MediaEngl/strings.txt", "PATH_MANUAL", 'must not climb out with ".."'),
    ("a background is missing", remove("MediaEngl/back_options.tga"),
     "disc2/MediaEngl/back_options.tga", None, "is missing"),
    ("a background has the wrong size", picture("MediaEngl/back_play.tga", 549, 440),
     "MediaEngl/back_play.tga", None, "is 549 x 440; the screen needs 550 x 440"),
    ("a picture is run-length compressed", picture("MediaEngl/text_play_exit.tga", 40, 20, image_type=10),
     "MediaEngl/text_play_exit.tga", None, "run-length compressed"),
    ("a picture is stored top-down", picture("MediaEngl/scroller.tga", 22, 20, descriptor=0x20),
     "MediaEngl/scroller.tga", None, "upside down"),
    ("a picture has 16 bits", picture("MediaEngl/edit_cursor.tga", 4, 16, bits=16, pixels=bytes(128)),
     "MediaEngl/edit_cursor.tga", None, "16 bits per pixel"),
    ("a picture is cut short", picture("MediaEngl/text_icon_on.tga", 20, 20, pixels=bytes(100)),
     "MediaEngl/text_icon_on.tga", None, "is cut short"),
    ("a slide has the wrong size", picture("MainMedia/installfr_07.tga", 542, 160),
     "MainMedia/installfr_07.tga", None, "the screen needs 542 x 161"),
    ("a logo has 32 bits", picture("MainMedia/logoL.tga", 200, 48, bits=32),
     "MainMedia/logoL.tga", None, "logos must be 24-bit"),
    ("a logo's width is no multiple of 4", picture("MainMedia/logoM.tga", 238, 40),
     "MainMedia/logoM.tga", None, "multiple of 4"),
    ("a package is missing", remove("cd2/data1.rar"),
     "MediaEngl/strings.txt", "PATH_SOURCE1", "cd2\\data1.rar is not on the disc that holds cd2"),
    ("a package is damaged", corrupt_package,
     "disc2/cd2/data1.rar", "PATH_SOURCE1", "does not unpack cleanly"),
    ("a declared size is wrong",
     lambda r: edit_tables(r, replace_line("PATH_SOURCE1", f"PATH_SOURCE1 cd2:cd2\\data1.rar {declared(r, 1) + 1}")),
     "MediaEngl/strings.txt", "PATH_SOURCE1", "but the library counts"),
    ("a package entry without its size", lambda r: edit_tables(r, replace_line("PATH_SOURCE1",
                                                                               "PATH_SOURCE1 cd2:cd2\\data1.rar")),
     "MediaEngl/strings.txt", "PATH_SOURCE1", "not 'marker:archive size'"),
    ("a disk marker is on no disc", remove("cd2"),
     "MediaEngl/strings.txt", "PATH_SOURCE1", "disk marker cd2 is on none of the discs"),
    ("the first disc lacks cd1", lambda r: os.rename(os.path.join(r, "disc1", "cd1"), os.path.join(r, "disc1", "cd9")),
     "disc1/cd1", None, "asks for disc CD1"),
    ("an entry climbs with ..", lambda r: hostile_package(r, "../evil.txt"),
     "disc2/cd2/data1.rar", "PATH_SOURCE1", "climbs out of the installation folder"),
    ("an entry is absolute", lambda r: hostile_package(r, "/tmp/evil.txt"),
     "disc2/cd2/data1.rar", "PATH_SOURCE1", "is absolute"),
    ("an additional installer is missing", remove("Runtime/DemoRuntimeSetup.exe"),
     "disc2/MediaEngl/strings.txt", "PATH_ADD_INSTALL_0", "names Runtime\\DemoRuntimeSetup.exe, which is not"),
    ("too little space is asked for", lambda r: edit_tables(r, replace_line("INT_SPACE_NEED", "INT_SPACE_NEED 1")),
     "MediaEngl/strings.txt", "INT_SPACE_NEED", "is 1 MB, but"),
    ("the discs' tables differ", table_on_disc_2_only,
     "disc2/MediaEngl/strings.txt", None, "differs from"),
    ("a settings package is missing", remove("settingsHigh.pak"),
     "disc2/settingsHigh.pak", None, "the quality screen unpacks it"),
    ("the uninstaller's removal is absolute", lambda r: add_removal(r, "C:\\Windows"),
     "disc1/Media/strings.txt", "DEL_FILE_NAME_9", "must be relative"),
    ("a program is missing", remove("MsgBox.exe", 0),
     "disc1/MsgBox.exe", None, "every disc needs the programs"),
]


CASCADES = {"the first disc lacks cd1"}


class Built(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="medium-test-")
        cls.inputs = medium_fixture.make_inputs(os.path.join(cls.work.name, "inputs"))
        cls.out = os.path.join(cls.work.name, "out")
        cls.result = medium_fixture.build(cls.inputs, cls.out, "--disc", DISC_MIB)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_a_good_medium_is_built_on_two_discs_and_passes(self):
        self.assertEqual(0, self.result.returncode, self.result.stdout + self.result.stderr)
        self.assertIn("check: no problems", self.result.stdout)
        checked = medium_fixture.check(*[os.path.join(self.out, f"disc{n}.iso") for n in (1, 2)])
        self.assertEqual(0, checked.returncode, checked.stdout)
        table = string_file.read(table_path(discs_of(self.out)[0]))
        entries = [table.get(f"PATH_SOURCE{n}") for n in range(128) if table.get(f"PATH_SOURCE{n}")]
        self.assertEqual({"cd1", "cd2"}, {entry.split(":")[0] for entry in entries})
        self.assertFalse(os.path.exists(os.path.join(self.out, "disc3")))
        # Every disc carries what is read after a disc change.
        for disc in discs_of(self.out):
            for name in ("setup.exe", "uninstall.exe", "MsgBox.exe", "settingsLow.pak", "Reader/ReaderSetup.exe"):
                self.assertTrue(os.path.isfile(os.path.join(disc, name)), (disc, name))
        self.assertTrue(os.path.isfile(os.path.join(self.out, "disc1", "VentralisDemo.exe")))
        self.assertFalse(os.path.exists(os.path.join(self.out, "disc2", "VentralisDemo.exe")))

    def test_each_broken_medium_is_refused_with_its_message(self):
        for name, fault, file, key, words in BROKEN:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="broken-") as root:
                for disc in discs_of(self.out):
                    shutil.copytree(disc, os.path.join(root, os.path.basename(disc)))
                fault(root)
                problems, _ = medium_checker.check(discs_of(root), ["disc1", "disc2"])
                found = [p for p in problems if p.file.endswith(file) and p.key == key and words in p.message]
                self.assertTrue(found, "\n".join(map(medium_checker.describe, problems)) or "no problem found")
                # Nothing unrelated to the fault is reported with it, except
                # where the fault hides a whole disc's packages.
                last = file.split("/")[-1]
                for p in problems:
                    if name not in CASCADES:
                        self.assertTrue(p.file.endswith(last) or p.key == key or last in p.message or
                                        words in p.message, medium_checker.describe(p))

    def test_the_command_line_names_file_and_key_and_fails(self):
        with tempfile.TemporaryDirectory(prefix="broken-") as root:
            for disc in discs_of(self.out):
                shutil.copytree(disc, os.path.join(root, os.path.basename(disc)))
            edit_tables(root, set_key("INT_QUALITY1_X", "left"))
            result = medium_fixture.check(*discs_of(root))
        self.assertEqual(1, result.returncode)
        self.assertIn(f"problem: {root}/disc1/MediaEngl/strings.txt: INT_QUALITY1_X: is 'left', not a number",
                      result.stdout)

    def test_the_same_input_gives_the_same_images(self):
        # Another copy of the inputs, made later, with other file times and
        # modes, built in another time zone and with another umask.
        with tempfile.TemporaryDirectory(prefix="again-") as again:
            inputs = {}
            for key, path in self.inputs.items():
                target = os.path.join(again, "in", key)
                if os.path.isdir(path):
                    shutil.copytree(path, target, copy_function=shutil.copy)
                    for top, _, files in os.walk(target):
                        for f in files:
                            os.chmod(os.path.join(top, f), 0o600)
                            os.utime(os.path.join(top, f), (1e9, 1e9))
                else:
                    target = path
                inputs[key] = target
            env = dict(os.environ, TZ="Pacific/Auckland")
            old = os.umask(0o077)
            try:
                result = medium_fixture.build(inputs, os.path.join(again, "out"), "--disc", DISC_MIB, env=env)
            finally:
                os.umask(old)
            self.assertEqual(0, result.returncode, result.stdout + result.stderr)
            for n in (1, 2):
                self.assertTrue(filecmp.cmp(os.path.join(self.out, f"disc{n}.iso"),
                                            os.path.join(again, "out", f"disc{n}.iso"), shallow=False), n)


class Refused(unittest.TestCase):
    """Inputs that cannot become a medium stop the build with the reason."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="medium-refused-")
        cls.inputs = medium_fixture.make_inputs(os.path.join(cls.work.name, "inputs"), data_bytes=1 << 16)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def build_with(self, change, *extra):
        with tempfile.TemporaryDirectory(prefix="case-") as case:
            inputs = dict(self.inputs)
            inputs["game"] = os.path.join(case, "game")
            shutil.copytree(self.inputs["game"], inputs["game"])
            change(inputs, case)
            return medium_fixture.build(inputs, os.path.join(case, "out"), "--no-images", *extra)

    def test_inputs_the_installer_cannot_carry(self):
        def table(line):
            def change(inputs, case):
                inputs["strings"] = os.path.join(case, "strings.txt")
                with open(medium_fixture.ENGLISH, "rb") as f:
                    write(inputs["strings"], f.read() + line.encode("cp1252"))
            return change

        def game_file(name, link=False):
            def change(inputs, case):
                path = os.path.join(inputs["game"], name)
                if link:
                    os.symlink("VentralisDemo.exe", path)
                else:
                    write(path, "x")
            return change

        cases = [
            ("a link", game_file("shortcut.exe", link=True), "shortcut.exe: is a link"),
            ("a name Windows refuses", game_file("what?.txt"), "what?.txt: holds characters Windows refuses"),
            ("a device name", game_file("Data/aux.cfg"), "Data/aux.cfg: is a device name"),
            ("a name outside the OEM code page", game_file("Docs/\u0141\xf3d\u017a.txt"), "outside code page"),
            ("names differing in case", game_file("DATA/Text/LINE01.TXT"), "only in letter case"),
            ("setup's own file", game_file("install.log"), "install.log: is a name setup uses"),
            ("a bad number in the table", table("INT_QUALITY_Y abc\r\n"), "INT_QUALITY_Y: is 'abc', not a number"),
        ]
        for name, change, words in cases:
            with self.subTest(name):
                result = self.build_with(change, "--disc", DISC_MIB)
                self.assertEqual(1, result.returncode, result.stdout)
                self.assertIn("refused", result.stderr)
                self.assertIn(words, result.stderr)

    def test_a_disc_too_small_for_the_programs_or_a_file(self):
        result = self.build_with(lambda inputs, case: None, "--disc", "4")
        self.assertIn("leaves no room for the game", result.stderr)
        big = lambda inputs, case: write(os.path.join(inputs["game"], "huge.bin"), medium_fixture.noise("h", 4 << 20))
        result = self.build_with(big, "--disc", DISC_MIB)
        self.assertEqual(1, result.returncode)
        self.assertIn("huge.bin does not fit on one disc", result.stderr)


if __name__ == "__main__":
    unittest.main()
