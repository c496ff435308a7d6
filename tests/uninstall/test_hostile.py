"""Hostile install.log lines, DEL_FILE_NAME values and registry values never
make the uninstaller delete anything outside the installation folder: each
aims at a marker file, and every marker survives. Shortcuts go from the
user's desktop and program menu, but not the folders themselves: an empty
desktop stays."""
import os
import shutil
import unittest

import harness
import msgbox_double
from installation import CONFIRMATION, FAILURE, SUCCESS, Installation, strings_txt, tree

DIR = r"C:\Games\Ventralis Demo"
OUTSIDE = r"C:\Outside"
DESKTOP = r"C:\users\root\Desktop"
PROGRAMS = r"C:\users\root\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"

# Log line: the marker it aims at (a path on C:, or relative to the
# installation folder for the forms that would land inside it).
HOSTILE_LINES = {
    OUTSIDE + r"\absolute.txt": OUTSIDE + r"\absolute.txt",
    r"..\..\Outside\dots.txt": OUTSIDE + r"\dots.txt",
    r"Sub\.. \..\..\Outside\trimmed.txt": OUTSIDE + r"\trimmed.txt",     # Windows trims ".. " to ".."
    r"C:drive-relative.txt": "drive-relative.txt",                        # the current folder of C:
    r"\Outside\rooted.txt": OUTSIDE + r"\rooted.txt",
    r"\\?\C:\Outside\device.txt": OUTSIDE + r"\device.txt",
    r"\\.\C:\Outside\dotdevice.txt": OUTSIDE + r"\dotdevice.txt",
    r"\\localhost\C$\Outside\unc.txt": OUTSIDE + r"\unc.txt",
    r"stream.txt:extra": "stream.txt",
    r"whole.txt::$DATA": "whole.txt",                                     # the file's own data stream
    r"Linked\behind.txt": OUTSIDE + r"\Linked\behind.txt",                # Linked is a link to Outside\Linked
    "Linked": OUTSIDE + r"\Linked\also.txt",
    PROGRAMS + r"\notes.txt": PROGRAMS + r"\notes.txt",                   # no shortcut
    PROGRAMS: PROGRAMS + r"\other.lnk",                                   # the program menu itself
}
# DEL_FILE_NAME value: the folder it aims at, which holds a marker.
HOSTILE_EXTRA = {
    OUTSIDE + r"\DelAbsolute": OUTSIDE + r"\DelAbsolute",
    r"..\..\Outside\DelDots": OUTSIDE + r"\DelDots",
    r"\Outside\DelRooted": OUTSIDE + r"\DelRooted",
    "Linked": OUTSIDE + r"\Linked",
    r"Linked\Deeper": OUTSIDE + r"\Linked\Deeper",
    r"\\?\C:\Outside\DelDevice": OUTSIDE + r"\DelDevice",
    "Media..": "Media",
    DESKTOP: DESKTOP + r"\Saved",
}
OURS = ["Data\\level1.pak", "Data\\Maps\\m1.map", "VentralisDemo.exe"]
SHORTCUTS = [DESKTOP + r"\Ventralis Demo.lnk", PROGRAMS + r"\KestrelForge\Ventralis Demo\Ventralis Demo.lnk",
             PROGRAMS + r"\KestrelForge\Ventralis Demo\Website.url"]
GROUP = PROGRAMS + r"\KestrelForge\Ventralis Demo" + "\\"


class Hostile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = harness.Session("uninstall-hostile").__enter__()
        cls.records = harness.scratch_dir("uninstall-hostile")

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def marker(self, install, name):
        return install.add_file(name, content=b"marker " + name.encode())

    def test_nothing_outside_the_folder_goes(self):
        s = self.session
        install = Installation(s, DIR, self.records)
        extra = {f"DEL_FILE_NAME_{n}": value for n, value in enumerate(HOSTILE_EXTRA)}
        log = list(HOSTILE_LINES) + OURS + SHORTCUTS + [GROUP, "uninstall.exe", "Media\\strings.txt", "Media"]
        install.make(OURS, log, strings_txt(extra))
        os.makedirs(s.c_path(OUTSIDE + r"\Linked"))
        os.symlink(s.c_path(OUTSIDE + r"\Linked"), install.path("Linked"))
        markers = [self.marker(install, name) for name in HOSTILE_LINES.values()]
        markers += [self.marker(install, folder + r"\marker.txt") for folder in HOSTILE_EXTRA.values()]
        markers.append(self.marker(install, OUTSIDE + r"\Linked\Deeper\Sub\deep.txt"))
        for shortcut in SHORTCUTS:
            install.add_file(shortcut)
        outside_before = tree(s.c_path(OUTSIDE))

        self.assertEqual(0, install.run(1, 1))
        self.assertEqual([CONFIRMATION, SUCCESS], install.calls())
        harness.wait_until(lambda: not os.path.exists(install.path("uninstall.exe")), 60,
                           what="the batch file deleting uninstall.exe")

        self.assertEqual([], [m for m in markers if not os.path.isfile(m)])
        self.assertEqual(outside_before, tree(s.c_path(OUTSIDE)))
        # What was ours is gone: the files, the shortcuts, the program group.
        for name in OURS + ["Data", "Media\\strings.txt"]:
            self.assertFalse(os.path.exists(install.path(name)), name)
        for shortcut in SHORTCUTS:
            self.assertFalse(os.path.exists(s.c_path(shortcut)), shortcut)
        self.assertFalse(os.path.exists(s.c_path(PROGRAMS + r"\KestrelForge")))
        self.assertEqual((None, None), install.registered())

    def test_the_empty_desktop_stays(self):
        s = self.session
        install = Installation(s, DIR + " 2", self.records)
        shortcut = DESKTOP + r"\Ventralis Demo.lnk"
        for folder in (DESKTOP, PROGRAMS):
            for name in os.listdir(s.c_path(folder)):
                path = os.path.join(s.c_path(folder), name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        install.make(OURS, OURS + [shortcut, "uninstall.exe", "Media\\strings.txt", "Media"])
        for folder in (DESKTOP, PROGRAMS):
            self.assertEqual([], os.listdir(s.c_path(folder)))
        install.add_file(shortcut)
        self.assertEqual(0, install.run(1, 1))
        harness.wait_until(lambda: not os.path.exists(install.dir), 60, what="the batch removing the folder")
        self.assertFalse(os.path.exists(s.c_path(shortcut)))
        for folder in (DESKTOP, PROGRAMS):
            self.assertTrue(os.path.isdir(s.c_path(folder)), folder)

    def test_a_registered_folder_that_is_not_the_programs_own(self):
        # The registry names another folder with a log of its own, or a
        # drive's root: only the program's own folder counts.
        s = self.session
        install = Installation(s, DIR + " 3", self.records)
        install.make(OURS, OURS + ["uninstall.exe", "Media\\strings.txt", "Media"])
        other = s.c_path(OUTSIDE + r"\Other")
        os.makedirs(other)
        with open(os.path.join(other, "install.log"), "wb") as f:
            f.write(b"victim.txt\r\n")
        victim = install.add_file(OUTSIDE + r"\Other\victim.txt")
        for registered in (OUTSIDE + r"\Other", OUTSIDE + "\\Other\\", "C:\\", "C:"):
            with self.subTest(registered):
                msgbox_double.reset(self.records)
                install.register(install_dir=registered)
                before = tree(install.dir)
                self.assertEqual(0, install.run(1, 1))
                self.assertEqual([CONFIRMATION, FAILURE], install.calls())
                self.assertTrue(os.path.isfile(victim))
                self.assertEqual(before, tree(install.dir))
                self.assertEqual(registered, install.registered()[0])


if __name__ == "__main__":
    unittest.main()
