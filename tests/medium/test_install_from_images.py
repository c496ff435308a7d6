"""Installs from images that the medium builder made, under Wine: a small
game (a deep path, a non-ASCII name, an empty folder) built for two discs,
both images extracted with xorriso, disc 1 in drive D:, disc 2 put in when
setup asks for it. The installed files must equal the game folder's, byte
for byte; the uninstaller then removes them.

The skin and the programs are the built demo medium's; its MsgBox.exe is
the recording double, which answers the disc prompt a moment after the
disc has been changed."""
import filecmp
import math
import os
import sys
import tempfile
import time
import unittest

from PIL import Image

import harness
import msgbox_double
import skin_model

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

import medium_fixture  # noqa: E402
from test_unpacking import (ACCEPT_BUTTON, CONTINUE_BUTTON, INSTALL_BUTTON, INSTALL_DIR,  # noqa: E402
                            OPTIONS_INSTALL, PRODUCT, X0, Y0, tree)
from test_round_trip import UNINSTALL_BUTTON  # noqa: E402

import disc_image  # noqa: E402
import string_file  # noqa: E402

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")
MIB = 1 << 20
GAME_DATA = 6 * MIB
# What setup adds to the game's files in the installation folder.
ADDED = {"MsgBox.exe", "Media/strings.txt", "MediaEngl/readme.txt", "Config/quality.cfg", "uninstall.exe",
         "install.log", "addinstf.bin"}


def copy_file(source, target):
    with open(source, "rb") as f:
        medium_fixture.write(target, f.read())


def demo_inputs(folder):
    """The fixture's game with the demo medium's skin, extras and programs;
    the box program is the recording double."""
    programs = {key: os.path.join(MEDIUM, name) for key, name in
                (("setup", "setup.exe"), ("uninstall", "uninstall.exe"), ("unrar", "unrar.dll"))}
    programs["msgbox"] = msgbox_double.double_exe()
    inputs = medium_fixture.make_inputs(folder, GAME_DATA, programs)
    for part in ("MainMedia", "MediaEngl", "Runtime", "Reader"):
        target = inputs["extras"] if part in ("Runtime", "Reader") else inputs["skin"]
        for top, _, files in os.walk(os.path.join(MEDIUM, part)):
            for name in files:
                if name != "strings.txt":
                    source = os.path.join(top, name)
                    copy_file(source, os.path.join(target, os.path.relpath(source, MEDIUM)))
    return inputs


def size_of(folder):
    return sum(os.path.getsize(os.path.join(top, f)) for top, _, files in os.walk(folder) for f in files)


class InstallFromImages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = harness.scratch_dir("medium-images")
        cls.scratch = harness.scratch_dir("medium-images-records")
        cls.inputs = demo_inputs(os.path.join(cls.root, "inputs"))
        # Discs with room for the programs, the skin and 4.5 to 5.5 MiB: the
        # game's 6 MiB of data that does not compress, with the rest of its
        # packages, need two, whatever the programs' sizes.
        shared = sum(size_of(cls.inputs[k]) for k in ("skin", "extras", "bin"))
        disc = str(math.ceil((shared + 4.5 * MIB) / MIB))
        out = os.path.join(cls.root, "out")
        cls.build = medium_fixture.build(cls.inputs, out, "--disc", disc)
        cls.images = [os.path.join(out, f"disc{n}.iso") for n in (1, 2)]
        cls.discs = [os.path.join(cls.root, f"extracted{n}") for n in (1, 2)]
        cls.extracted = [disc_image.extract(image, folder) for image, folder in zip(cls.images, cls.discs)]
        cls.values = string_file.read(os.path.join(cls.discs[0], "MediaEngl", "strings.txt")).values
        cls.drive = os.path.join(cls.root, "drive")
        os.symlink(cls.discs[0], cls.drive)
        # The disc prompt waits until the test has changed the disc; the
        # additional installer that asks is declined.
        msgbox_double.queue_answers(cls.scratch, "1 after 3000", "0")
        env = {msgbox_double.ENV_DIR: harness.windows_path(cls.scratch),
               "KFR_INSTALLER_LOG_DIR": harness.windows_path(cls.scratch)}
        with harness.Session("medium-images") as wine:
            cls.wine = wine
            cls.walk(env)

    @classmethod
    def click(cls, x, y):
        cls.wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    @classmethod
    def change_disc(cls):
        swap = cls.drive + ".new"
        os.symlink(cls.discs[1], swap)
        os.replace(swap, cls.drive)

    @classmethod
    def walk(cls, env):
        wine = cls.wine
        cls.installed, cls.asked, cls.removed = None, [], None
        if cls.build.returncode != 0 or not all(cls.extracted):
            return
        wine.map_cdrom(cls.drive)
        if wine.run("D:\\setup.exe", timeout=60, env=env) != 0:
            raise RuntimeError("the launcher failed")
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        cls.click(*INSTALL_BUTTON)
        cls.click(*ACCEPT_BUTTON)
        cls.click(*OPTIONS_INSTALL)
        prompt = harness.wait_until(lambda: msgbox_double.calls(cls.scratch), 90, 0.2, "the disc prompt")
        cls.asked.append(prompt[0][3])
        cls.change_disc()
        harness.wait_until(lambda: wine.window_title(window) == PRODUCT, 120, 0.2, "the unpacking to end")
        time.sleep(1)
        cls.click(int(cls.values["INT_QUALITY2_X"]) + 10, int(cls.values["INT_QUALITY_Y"]) + 10)
        cls.click(*CONTINUE_BUTTON)
        # The completion starts setup again from the disc in the drive.
        play_menu = skin_model.screen(os.path.join(cls.discs[1], "MediaEngl"), "back_play.tga").tobytes()
        wine.mouse_move(1000, 10)

        def shows_play_menu():
            if not wine.find_windows(name="^Ventralis Demo$"):
                return False
            shot = wine.screenshot(os.path.join(wine.dir, "play.png"))
            with Image.open(shot) as image:
                return image.convert("RGB").crop((X0, Y0, X0 + 550, Y0 + 440)).tobytes() == play_menu
        harness.wait_until(shows_play_menu, 120, 0.5, "the play menu")
        cls.asked = [call[3] for call in msgbox_double.calls(cls.scratch)]
        folder = wine.c_path(INSTALL_DIR)
        cls.installed = {name: os.path.join(folder, *name.rstrip("/").split("/")) for name in tree(folder)}

        # Uninstall from the play menu: yes to the question, then the notice.
        cls.snapshot = tempfile.mkdtemp(prefix="installed-", dir=cls.root)
        for name, path in cls.installed.items():
            if not name.endswith("/"):
                copy_file(path, os.path.join(cls.snapshot, *name.split("/")))
        msgbox_double.reset(cls.scratch)
        msgbox_double.queue_answers(cls.scratch, 1, 1)
        window = wine.wait_window(name="^Ventralis Demo$")
        wine.focus(window)
        cls.click(*UNINSTALL_BUTTON)
        harness.wait_until(lambda: len(msgbox_double.calls(cls.scratch)) >= 2, 90, 0.5, "the uninstaller's notice")
        harness.wait_until(lambda: not os.path.exists(os.path.join(folder, "uninstall.exe")), 60, 0.5,
                           "the uninstaller's batch")
        cls.removed = tree(folder) if os.path.isdir(folder) else set()

    def test_the_builder_made_two_checked_images(self):
        self.assertEqual(0, self.build.returncode, self.build.stdout + self.build.stderr)
        self.assertEqual([True, True], self.extracted)
        self.assertEqual({"cd1", "cd2"}, {self.values[k].split(":")[0] for k in self.values
                                          if k.startswith("PATH_SOURCE")})

    def test_setup_asked_for_the_second_disc(self):
        self.assertIsNotNone(self.installed, "the installation did not run")
        self.assertEqual(self.values["MSG_INSERT_DISK"] + " cd2", self.asked[0])

    def test_the_installed_files_are_the_game_folders(self):
        self.assertIsNotNone(self.installed, "the installation did not run")
        game = self.inputs["game"]
        expected = tree(game) | ADDED | {"Media/", "MediaEngl/", "Config/"}
        self.assertEqual(expected, set(self.installed))
        self.assertIn(medium_fixture.DEEP, self.installed)
        self.assertIn(medium_fixture.FOREIGN, self.installed)
        for name in tree(game):
            if not name.endswith("/"):
                self.assertTrue(filecmp.cmp(os.path.join(game, name), os.path.join(self.snapshot, name),
                                            shallow=False), name)

    def test_the_uninstaller_removed_them(self):
        self.assertIsNotNone(self.removed, "the installation did not run")
        self.assertEqual(set(), self.removed)


if __name__ == "__main__":
    unittest.main()
