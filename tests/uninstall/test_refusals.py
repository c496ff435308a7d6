"""The uninstaller changes nothing when the user declines, when no
installation is registered, when install.log is missing or when its own
string table is missing."""
import os
import unittest

import harness
from installation import (CONFIRMATION, FAILURE, TEXTS, USER_KEY, Installation,
                          tree)

DIR = r"C:\Games\Ventralis Demo"
FILES = ["Data\\level1.pak", "Data\\Maps\\m1.map", "VentralisDemo.exe"]
LOG = FILES + ["uninstall.exe", "Media\\strings.txt", "Media"]


class Refusals(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = harness.Session("uninstall-refusals").__enter__()
        cls.records = harness.scratch_dir("uninstall-refusals")

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def fresh(self):
        self.install = Installation(self.session, DIR, self.records).make(FILES, LOG)
        self.before = tree(self.install.dir)

    def assertUnchanged(self, registered=(DIR, "Ventralis Demo")):
        self.assertEqual(self.before, tree(self.install.dir))
        self.assertEqual(registered, self.install.registered())

    def test_declining_leaves_everything(self):
        # Only exit code 1 is yes; without MsgBox.exe every question is no.
        for answer, program_present in ((0, True), (2, True), (1, False)):
            with self.subTest(answer=answer, msgbox=program_present):
                self.fresh()
                if not program_present:
                    os.remove(self.install.path("MsgBox.exe"))
                    self.before = tree(self.install.dir)
                self.assertEqual(0, self.install.run(answer))
                self.assertEqual([CONFIRMATION] if program_present else [], self.install.calls())
                self.assertUnchanged()

    def test_no_installation_gives_the_failure_box(self):
        # No product key; then a key whose InstallDir is missing, not text,
        # or empty: none of them names a folder to work on.
        cases = {
            "no key": lambda s: s.wine("reg", "delete", r"HKCU\SOFTWARE\KestrelForge", "/f"),
            "no value": lambda s: s.wine("reg", "delete", USER_KEY, "/v", "InstallDir", "/f"),
            "number": lambda s: s.reg_add(USER_KEY, "InstallDir", "7", kind="REG_DWORD"),
            "empty": lambda s: self.install.register(install_dir=""),
        }
        for what, spoil in cases.items():
            with self.subTest(what):
                self.fresh()
                spoil(self.session)
                expected_dir = self.session.reg_query(USER_KEY, "InstallDir")
                self.assertEqual(0, self.install.run(1, 1))
                self.assertEqual([CONFIRMATION, FAILURE], self.install.calls())
                self.assertUnchanged(registered=(expected_dir, "Ventralis Demo"))

    def test_missing_log_gives_the_system_box(self):
        self.fresh()
        os.remove(self.install.path("install.log"))
        self.before = tree(self.install.dir)
        proc = self.install.start(1, 1)
        box = self.session.wait_window(name="^" + TEXTS["STR_APP_TITLE"] + "$", timeout=60)
        self.assertIsNone(proc.poll())
        self.session.focus(box)
        self.session.key("Return")
        self.assertEqual(0, self.session.wait(proc, 60))
        self.assertEqual([CONFIRMATION], self.install.calls())
        self.assertUnchanged()

    def test_missing_string_table_ends_with_a_system_box(self):
        self.fresh()
        os.remove(self.install.path("Media/strings.txt"))
        self.before = tree(self.install.dir)
        proc = self.install.start(1, 1)
        box = self.session.wait_window(name="^Ventralis Demo Uninstallation$", timeout=60)
        self.session.focus(box)
        self.session.key("Return")
        self.assertEqual(255, self.session.wait(proc, 60))  # exit code -1
        self.assertEqual([], self.install.calls())
        self.assertUnchanged()


if __name__ == "__main__":
    unittest.main()
