"""DLLs planted where a standard user can write never run in our programs.

A marker DLL is copied under the names of system DLLs that our programs, the
UnRAR library or Wine's own DLLs load, beside every program of a copy of the
medium, in the user's and the system's TEMP folders (where the installer run
works) and in the installation folder. Wine is told to prefer native DLLs of
those names, so its built-in ones cannot hide a planted copy. Then the whole
road runs: the launcher and the installer run, an installation (which loads
unrar.dll) with the additional installers, the relaunch on the play menu, the
game, and the uninstaller with the real MsgBox.exe. A marker DLL that is
loaded anywhere leaves a line in C:\\markers\\<name>.txt saying how it was
loaded (see MarkerDll.cpp); none may appear.

version.dll is not planted (nor ucrtbase, zlib1 and win32u): Wine 8 has no
KnownDLLs, so the DLLs that its own system DLLs import (its user32 imports
version.dll) are looked up beside the program while the process starts,
before the program's first statement, and it ignores the DependentLoadFlags
of a program's load configuration. A version.dll beside any program with a
window is therefore loaded under Wine whatever the program does (and Wine's
user32 later calls into it). On Windows user32 is a KnownDLL whose own
imports come from System32, and it does not import version.dll; what our
programs import themselves is checked by security_imports.
"""
import os
import shutil
import time
import unittest

from PIL import Image

import harness
import medium_copy
import skin_model

MARKER_DLL = os.environ.get("KFR_MARKER_DLL", "")
# The DLLs outside the KnownDLLs that our processes load by name under Wine
# after they start (seen with WINEDEBUG=+loaddll: dsound and what it loads,
# uxtheme, the display driver, powrprof for unrar.dll, actxprxy), those they
# load on Windows (winmm for WAVE files, dwmapi), and other names that
# installers have been attacked through.
PLANTED = ("winmm", "dsound", "powrprof", "uxtheme", "dwmapi", "mmdevapi", "winealsa.drv", "winex11.drv",
           "actxprxy", "comctl32", "cryptbase", "cryptsp", "propsys", "profapi", "userenv", "ntmarta", "sspicli",
           "wtsapi32", "msimg32", "windowscodecs", "dxgi", "oleacc", "msacm32", "textinputframework", "iphlpapi",
           "dbghelp", "wintrust", "crypt32", "bcrypt", "winspool.drv")
MARKERS = "C:\\markers"
TEMP_FOLDERS = ("C:\\users\\root\\Temp", "C:\\windows\\Temp")
INSTALL_DIR = "C:\\Program Files\\KestrelForge\\Ventralis Demo"

X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)
CONTINUE_BUTTON = (276, 349)
PLAY_BUTTON = (107, 323)


def dll_file(name):
    return name if "." in name else name + ".dll"


def plant(folder):
    os.makedirs(folder, exist_ok=True)
    for name in PLANTED:
        shutil.copyfile(MARKER_DLL, os.path.join(folder, dll_file(name)))


def native_first_overrides():
    return harness.WINE_OVERRIDES + ";" + ",".join(PLANTED) + "=n,b"


class PlantedDlls(unittest.TestCase):
    def click(self, wine, x, y):
        wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    def loads(self, wine):
        """(DLL file name in lower case, how, marker line) of every load of
        a planted DLL so far; how is "import", "start" or "runtime"."""
        folder = wine.c_path(MARKERS)
        if not os.path.isdir(folder):
            return []
        found = []
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for line in f.read().splitlines():
                    fields = [field.strip() for field in line.split("|")]
                    how = fields[1] if len(fields) == 3 else "unreadable"
                    found.append((name[:-len(".txt")].lower(), how, line))
        return found

    def assert_no_planted_dll_ran(self, wine, when):
        self.assertEqual([], [line for _, _, line in self.loads(wine)], f"planted DLLs ran ({when})")

    def wait(self, wine, condition, timeout, what):
        """wait_until, but a planted DLL that ran (and may have stopped the
        program) is the failure named when the wait times out."""
        try:
            return harness.wait_until(condition, timeout, 0.2, what)
        except TimeoutError:
            self.assert_no_planted_dll_ran(wine, f"while waiting for {what}")
            raise

    def window(self, wine, name):
        return self.wait(wine, lambda: wine.find_windows(name=name), 60, f"window {name}")[0]

    def content(self, wine, name):
        shot = Image.open(wine.screenshot(os.path.join(wine.dir, name + ".png"))).convert("RGB")
        return shot.crop((X0, Y0, X0 + 550, Y0 + 440)).tobytes()

    def test_no_planted_dll_is_ever_loaded(self):
        root, disc = medium_copy.make("planted-dlls")
        values = medium_copy.strings(disc)
        for folder, _, files in os.walk(disc):
            if any(name.lower().endswith(".exe") for name in files):
                plant(folder)
        with harness.Session("planted-dlls") as wine:
            wine.env["WINEDLLOVERRIDES"] = native_first_overrides()
            for folder in TEMP_FOLDERS:
                plant(wine.c_path(folder))

            # The planting works: a program that imports dsound.dll, started
            # from a folder holding the marker under that name, loads it.
            control = os.path.join(wine.c_path(TEMP_FOLDERS[0]), "importer.exe")
            shutil.copyfile(os.environ["KFR_IMPORTER_EXE"], control)
            wine.run(control, timeout=60)
            self.assertIn("dsound.dll", [dll for dll, how, _ in self.loads(wine) if how == "import"],
                          "the marker DLL does not fire in this prefix")
            shutil.rmtree(wine.c_path(MARKERS))
            os.remove(control)

            # Launcher run, installer run, installation with unrar.dll and the
            # additional installers, relaunch on the play menu.
            wine.map_cdrom(root)
            self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
            window = self.window(wine, "^Ventralis Demo$")
            wine.focus(window)
            time.sleep(1)
            self.assert_no_planted_dll_ran(wine, "main menu")
            self.click(wine, *INSTALL_BUTTON)
            self.click(wine, *ACCEPT_BUTTON)
            self.click(wine, *OPTIONS_INSTALL)
            self.wait(wine, lambda: wine.window_title(window) == "Ventralis Demo Installation", 90,
                      "the unpacking to end")
            self.assert_no_planted_dll_ran(wine, "unpacking")
            time.sleep(1)
            self.click(wine, int(values["INT_QUALITY1_X"]) + 10, int(values["INT_QUALITY_Y"]) + 10)
            self.click(wine, *CONTINUE_BUTTON)
            play_menu = skin_model.screen(os.path.join(disc, "MediaEngl"), "back_play.tga").tobytes()
            wine.mouse_move(1000, 10)
            self.wait(wine, lambda: wine.find_windows(name="^Ventralis Demo$") and
                      self.content(wine, "play") == play_menu, 120, "the play menu")
            self.assert_no_planted_dll_ran(wine, "installation and relaunch")

            # The installation folder's programs: the game, then the
            # uninstaller asking through the real MsgBox.exe (answered no).
            installed = wine.c_path(INSTALL_DIR)
            self.assertTrue(os.path.isfile(os.path.join(installed, "MsgBox.exe")))
            plant(installed)
            wine.focus(self.window(wine, "^Ventralis Demo$"))
            self.click(wine, *PLAY_BUTTON)
            self.window(wine, "^KFR engine$")
            uninstaller = wine.start(INSTALL_DIR + "\\uninstall.exe")
            box = self.wait(wine, lambda: wine.find_windows(cls="msgbox"), 60, "the uninstaller's question")[0]
            time.sleep(1)
            wine.focus(box)
            wine.key("Escape")
            wine.wait(uninstaller, 60)
            self.assertTrue(os.path.isfile(os.path.join(installed, "uninstall.exe")), "the uninstaller was told no")
            self.assert_no_planted_dll_ran(wine, "game and uninstaller")


if __name__ == "__main__":
    unittest.main()
