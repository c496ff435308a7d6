"""What the uninstaller removes on a prepared installation: every file
install.log lists and every folder that becomes empty, the extra paths of
its string table, MsgBox.exe after the final box, install.log and the keys;
what it keeps: the user's own files, files in use, whatever a link in the
installation leads to, and everything outside the installation folder,
listed or not (test_hostile.py has the hostile forms)."""
import os
import stat
import unittest

import harness
import msgbox_double
from installation import (ANSI, CONFIRMATION, SUCCESS, Installation, script_folders, strings_txt, tree)

DIR = r"C:\Games\Ventralis Demo"
DEEP = "Deep\\" + "".join(f"level{n:02d}\\" for n in range(1, 31)) + "deep_file.txt"

LISTED = [
    "Data\\level1.pak",
    "Data\\Maps\\m1.map",
    "Data\\Maps\\m2.map",
    "abc",                                  # three characters: below the folder
    "Donn\u00e9es\\Caf\u00e9 cr\u00e8me.txt",
    DEEP,
    "Bin\\helper.dat",
    r"C:\Shared\Old Empty\KFR\shared.dll",  # a full path, outside the folder: stays
]


class Removal(unittest.TestCase):
    def test_installation_is_removed_around_what_must_stay(self):
        with harness.Session("uninstall-removal") as s:
            records = harness.scratch_dir("uninstall-removal")
            install = Installation(s, DIR, records)
            strings = strings_txt({"DEL_FILE_NAME_3": "Screens", "DEL_FILE_NAME_511": r"C:\KFR Cache"})
            log_lines = LISTED + ["C:x", "Docs\\readme.txt", "Bin\\helper.exe", "MsgBox.exe", "uninstall.exe",
                                  "Media\\strings.txt", "Media"]
            # CRLF and LF lines, the last one without a line feed.
            log = "".join(line + ("\r\n" if i % 2 else "\n") for i, line in enumerate(log_lines[:-1]))
            log = (log + log_lines[-1]).encode(ANSI)
            install.make(LISTED, log, strings)
            self.assertGreater(len(install.win_dir) + 1 + len(DEEP), 260)

            # Already there before the installation: an empty folder above
            # the listed outside file, and a folder that holds something else.
            os.makedirs(s.c_path(r"C:\Shared\Old Empty"), exist_ok=True)
            install.add_file(r"C:\Shared\keep.txt")
            # The user's own data, a file whose 'C:x' line is no full path,
            # a listed read-only file, and a listed program that is running.
            install.add_file("Saves\\user.sav")
            install.add_file("x")
            install.add_file("Docs\\readme.txt", read_only=True)
            msgbox_double.install(install.path("Bin"), "helper.exe")
            helper_records = harness.scratch_dir("uninstall-removal-helper")
            msgbox_double.queue_answers(helper_records, "0 after 120000")
            helper = s.start(DIR + r"\Bin\helper.exe",
                             env={msgbox_double.ENV_DIR: harness.windows_path(helper_records)})
            harness.wait_until(lambda: msgbox_double.calls(helper_records), 60, what="helper running")
            # The extra paths: a folder with read-only files and a subfolder,
            # and a folder given by its full path.
            for name in ("Screens\\shot1.png", "Screens\\Old\\shot0.png", r"C:\KFR Cache\shaders.bin"):
                install.add_file(name, read_only=True)
            s.reg_add(r"HKCU\SOFTWARE\KestrelForge\Other Game", "InstallDir", r"C:\Other")

            proc = install.start(1, "1 after 3000")
            harness.wait_until(lambda: len(install.calls()) == 2 or proc.poll() is not None, 120,
                               what="the success box")
            self.assertEqual([CONFIRMATION, SUCCESS], install.calls())
            # While the success box is open: the passes are over, MsgBox.exe
            # is still there although the log lists it.
            during = tree(install.dir)
            self.assertIn("MsgBox.exe", during)
            self.assertNotIn("Data", during)
            self.assertEqual(0, s.wait(proc, 60))

            harness.wait_until(lambda: not os.path.exists(install.path("uninstall.exe")), 60,
                               what="the batch file deleting uninstall.exe")
            self.assertEqual({"x", "Saves", "Saves/user.sav", "Docs", "Docs/readme.txt", "Bin", "Bin/helper.exe"},
                             tree(install.dir))
            self.assertEqual(0, os.stat(install.path("Docs/readme.txt")).st_mode & stat.S_IWUSR)  # still read-only
            self.assertEqual({"keep.txt", "Old Empty", "Old Empty/KFR", "Old Empty/KFR/shared.dll"},
                             tree(s.c_path(r"C:\Shared")))
            self.assertEqual({"shaders.bin"}, tree(s.c_path(r"C:\KFR Cache")))
            harness.wait_until(lambda: not script_folders(s), 60,
                               what="the batch file removing itself and its folder")

            self.assertEqual((None, None), install.registered())
            self.assertEqual(r"C:\Other", s.reg_query(r"HKCU\SOFTWARE\KestrelForge\Other Game", "InstallDir"))
            self.assertIsNone(helper.poll())

    def test_links_are_never_followed(self):
        # Wine 8 shows a host symlink as a link (a folder link as a reparse
        # point, a file link as a plain file) but cannot remove one: its file
        # calls reach what the link leads to. A link may therefore stay; what
        # it leads to must stay untouched in any case.
        elsewhere = r"C:\Elsewhere"
        links = {  # link in the installation: what it leads to
            "Saves": "Saves",                  # an extra path itself: a folder with files
            "config.txt": "config.txt",        # an extra path itself: a file
            "Screens\\Empty": "Empty",         # in an extra folder: an empty folder
            "Screens\\shared.txt": "shared.txt",
            "Screens\\locked.txt": "locked.txt",  # read-only
            "Shots": "Shots",                  # listed in install.log: an empty folder
        }
        with harness.Session("uninstall-links") as s:
            records = harness.scratch_dir("uninstall-links")
            install = Installation(s, DIR, records)
            strings = strings_txt({"DEL_FILE_NAME_0": "Saves", "DEL_FILE_NAME_1": "config.txt",
                                   "DEL_FILE_NAME_2": "Screens"})
            install.make(["Data\\level1.pak"], ["Data\\level1.pak", "Shots", "MsgBox.exe", "uninstall.exe",
                                                "Media\\strings.txt", "Media"], strings)
            install.add_file("Screens\\shot.png", read_only=True)
            install.add_file(elsewhere + r"\Saves\slot1.sav")
            install.add_file(elsewhere + r"\Saves\Old\slot0.sav", read_only=True)
            for name in ("config.txt", "shared.txt"):
                install.add_file(elsewhere + "\\" + name)
            install.add_file(elsewhere + r"\locked.txt", read_only=True)
            for name in ("Empty", "Shots"):
                os.makedirs(s.c_path(elsewhere + "\\" + name))
            for link, target in links.items():
                os.symlink(s.c_path(elsewhere + "\\" + target), install.path(link))
            before = snapshot(s.c_path(elsewhere))

            self.assertEqual(0, install.run(1, 1))
            self.assertEqual([CONFIRMATION, SUCCESS], install.calls())
            harness.wait_until(lambda: not script_folders(s), 60,
                               what="the batch file removing itself and its folder")

            self.assertEqual(before, snapshot(s.c_path(elsewhere)))
            for link, target in links.items():
                path = install.path(link)
                if os.path.lexists(path):
                    self.assertEqual(s.c_path(elsewhere + "\\" + target), os.readlink(path), link)
            # Besides the links, only the folders that hold them may stay.
            left = {name for name in tree(install.dir) if not os.path.islink(install.path(name))}
            self.assertLessEqual(left, {"Screens"})
            self.assertEqual((None, None), install.registered())


def snapshot(folder):
    """Every entry below `folder` with its kind, mode and content."""
    found = {}
    for name in tree(folder):
        path = os.path.join(folder, name)
        info = os.lstat(path)
        content = None
        if stat.S_ISREG(info.st_mode):
            with open(path, "rb") as f:
                content = f.read()
        found[name] = (stat.S_IFMT(info.st_mode), stat.S_IMODE(info.st_mode), content)
    return found


if __name__ == "__main__":
    unittest.main()
