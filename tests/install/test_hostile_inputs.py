"""What a standard user can write and the elevated installer acts on, under
Wine: the stored installation folder, the stored media folder, and the
folder typed on the options screen."""
import os
import re
import shutil
import subprocess
import time
import unittest

import harness
import medium_copy
import msgbox_double

FOLDER_PROBE = os.environ.get("KFR_FOLDER_PROBE", "")
WINDOW_PROBE = os.environ.get("KFR_WINDOW_PROBE", "")
PRODUCT_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"
X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)


class HostileInputs(unittest.TestCase):
    def test_stored_install_dir_takes_only_a_local_folder_that_is_no_system_folder(self):
        with harness.Session("hostile-install-dir") as wine:
            os.makedirs(wine.c_path("C:\\Games\\Old"))
            # Host links inside the prefix are what Wine shows as links.
            os.symlink(wine.c_path("C:\\windows"), wine.c_path("C:\\Games\\to-windows"))
            os.symlink(wine.c_path("C:\\users\\root"), wine.c_path("C:\\Games\\to-profile"))
            listing = wine.wine("cmd", "/c", "dir", "/x", "C:\\").stdout.decode("utf-8", "replace")
            short = "C:\\" + re.search(r"(\S+~\S+) +Program Files\r?$", listing, re.M).group(1)
            taken = ["C:\\Games\\Old", "c:/games/New Folder", "C:\\Program Files\\KestrelForge\\Ventralis Demo",
                     short + "\\KestrelForge", "C:\\Program Files\\Common Files\\Ventralis"]
            refused = [
                "", "C:", "C:\\", "c:/", "Q:\\", "Games\\Old", "\\Games\\Old", "C:Games\\Old",
                "\\\\server\\share\\Games", "\\\\?\\C:\\Games\\Old", "\\\\.\\C:\\Games\\Old",
                "C:\\Games\\Old\\..\\..\\windows", "C:\\Games\\Old:stream", "C:\\Games\\Old.", "C:\\Games\\Old ",
                "C:\\windows", "c:\\WINDOWS\\", "C:\\windows\\system32", "C:\\windows\\system32\\drivers",
                "C:\\users", "C:\\users\\root", "C:\\USERS\\ROOT\\", "C:\\users\\Public",
                "C:\\Program Files", "c:\\program files (x86)", "C:\\Program Files\\Common Files",
                "C:\\Program Files (x86)\\Common Files", short,
                "C:\\Games\\to-windows", "C:\\Games\\to-windows\\system32", "C:\\Games\\to-profile",
            ]
            out = wine.start(FOLDER_PROBE, "stored", *(taken + refused), stdout=subprocess.PIPE)
            results = out.communicate(timeout=60)[0].decode("utf-8").splitlines()
            self.assertEqual(taken + ["-"] * len(refused), results)

    def test_media_dir_is_taken_only_as_a_folder_of_the_medium(self):
        root, disc = medium_copy.make("hostile-media-dir")
        # An installed game, so that setup starts on the play menu with the
        # stored media folder. The user's own folder holds a table of its own.
        evil = os.path.join(root, "evil")
        shutil.copytree(os.path.join(disc, "MediaEngl"), evil)
        with harness.Session("hostile-media-dir") as wine:
            folder = wine.c_path("C:\\Games\\Ventralis")
            os.makedirs(folder)
            for name in ("install.log", "uninstall.exe"):
                open(os.path.join(folder, name), "wb").close()
            wine.map_cdrom(root)
            wine.reg_add(PRODUCT_KEY, "InstallDir", "C:\\Games\\Ventralis")
            wine.reg_add(PRODUCT_KEY, "ExeCDPath", "D:\\disc\\setup.exe")
            # Good: the medium's own folder loads; the play menu comes up.
            wine.reg_add(PRODUCT_KEY, "MediaDir", "MediaEngl")
            self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
            window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            wine.focus(window)
            wine.key("alt+F4")
            harness.wait_until(lambda: not self.installer_runs(wine), 60, 0.3, "setup to end")
            # Hostile: a folder elsewhere, absolute or climbing out of the
            # medium, counts as missing; the initial folder "MediaEng" is
            # not on the medium, so setup says it cannot load its table.
            for value in ("D:\\evil", "..\\evil", "MediaEngl\\..\\..\\evil", "D:evil", "\\\\?\\D:\\evil"):
                wine.reg_add(PRODUCT_KEY, "MediaDir", value)
                self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
                wine.wait_window(name="^Installation$", timeout=60)
                out = wine.start(WINDOW_PROBE, "#32770", "Installation", "text", stdout=subprocess.PIPE)
                message, _ = out.communicate(timeout=60)
                self.assertEqual("Cannot load string table. Application will terminate.",
                                 message.decode("utf-8").strip(), value)
                for window in wine.find_windows(name="^Installation$"):
                    wine.focus(window)
                    wine.key("Return")
                harness.wait_until(lambda: not self.installer_runs(wine), 60, 0.3, "setup to end")

    def installer_runs(self, wine):
        return [c for c in harness.wine_processes(wine) if "-CDPath" in c]

    def click(self, wine, x, y):
        wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    def test_a_typed_folder_that_is_no_place_for_a_game_is_refused(self):
        root, disc = medium_copy.make("hostile-typed")
        with harness.Session("hostile-typed") as wine:
            mine = wine.c_path("C:\\Games\\Mine")
            os.makedirs(mine)
            trace = os.path.join(wine.dir, "advapi.txt")
            wine.map_cdrom(root)
            with open(trace, "w") as f:
                launcher = wine.start("D:\\disc\\setup.exe", env={"WINEDEBUG": "-all,trace+advapi"}, stderr=f)
            self.assertEqual(0, wine.wait(launcher, timeout=60))
            window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            wine.focus(window)
            time.sleep(1)
            self.click(wine, *INSTALL_BUTTON)
            self.click(wine, *ACCEPT_BUTTON)
            wrong = medium_copy.strings(disc)["MSG_WRONG_PATH"]
            for n, folder in enumerate(["C:\\windows", "C:\\users\\root", "C:\\Program Files"]):
                self.type_folder(wine, window, folder)
                self.click(wine, *OPTIONS_INSTALL)
                harness.wait_until(lambda: len(msgbox_double.calls(disc)) > n, 30, 0.2, "the notice for " + folder)
                self.assertEqual(wrong, msgbox_double.calls(disc)[n][3], folder)
            self.assertEqual({"Mine"}, set(os.listdir(wine.c_path("C:\\Games"))))

            # A folder of the user's own outside Program Files is taken, and
            # given Program Files' kind of list before anything is unpacked.
            self.type_folder(wine, window, "C:\\Games\\Mine")
            self.click(wine, *OPTIONS_INSTALL)
            harness.wait_until(lambda: wine.window_title(window) == "Ventralis Demo Installation", 60, 0.1,
                               "the unpacking to end")
            self.assertTrue(os.listdir(mine))
            with open(trace) as f:
                calls = re.findall(r"trace:advapi:SetNamedSecurityInfoW L\"(.*?)\" 1 (-?\d+) ", f.read())
            self.assertEqual([("C:\\\\Games\\\\Mine", str(-0x7FFFFFFB))], calls)

    def type_folder(self, wine, window, folder):
        """Replaces the options screen's folder text (the field takes the keys)."""
        wine.focus(window)
        wine.key("End")
        wine.key(*(["BackSpace"] * 80))
        wine.type_text(folder)
        time.sleep(0.5)


if __name__ == "__main__":
    unittest.main()
