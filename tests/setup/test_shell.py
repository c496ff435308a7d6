"""setup on the demo medium under Wine: the launcher and installer runs, the
single instance, the full-screen window with its bands, back buffer and
logos, and the ways the installer run ends."""
import os
import shutil
import time
import unittest

from PIL import Image

import harness
import skin_model

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")
GAME = os.environ.get("KFR_GAME_EXE", "")
PRODUCT_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"
RUNONCE_KEY = r"HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Runonce"
BAND = (11, 35, 49)
WINDOW_NAME = "^Ventralis Demo"
# Wine's token is always elevated: the staging folder lies in the Windows
# folder's Temp.
STAGED_COPY = r"^C:\\windows\\Temp\\kfr-[0-9a-f]{32}\\setup\.exe$"


def installer_processes(session):
    return [cmd for cmd in harness.wine_processes(session) if cmd[0].startswith("C:\\") and "-CDPath" in cmd]


def tga_rgb(path):
    return Image.open(path).convert("RGB")


def assert_region(test, image, box, expected, what):
    """Every pixel of box (left, top, right, bottom) equals expected."""
    region = image.crop(box)
    colours = region.getcolors(maxcolors=region.width * region.height)
    test.assertEqual([expected], [c for _, c in colours], f"{what} {box}")


class Shell(unittest.TestCase):
    def test_launcher_run_single_instance_and_screen(self):
        with harness.Session("shell-launcher") as wine:
            wine.map_cdrom(MEDIUM)
            self.assertEqual(0, wine.run("D:\\setup.exe", timeout=60))

            self.assertEqual("D:\\setup.exe", wine.reg_query(PRODUCT_KEY, "ExeCDPath"))
            self.assertEqual('"D:\\setup.exe" -AdditionalInstall',
                             wine.reg_query(RUNONCE_KEY, "__KFRAdditionalInstallation__"))
            # A first installation: the installer run is the copy in its own
            # staging folder (test_staging.py looks into it), started by the
            # launcher that the consent prompt raised.
            window = wine.wait_window(name=WINDOW_NAME)
            installers = installer_processes(wine)
            self.assertEqual(1, len(installers), installers)
            self.assertRegex(installers[0][0], STAGED_COPY)
            self.assertEqual(["-Elevated", "-CDPath", "D:\\"], installers[0][1:])

            # A second start leaves the first installer alone and ends. The
            # launcher hands over to its elevated self, which starts the
            # second installer run: wait for that chain to end.
            self.assertEqual(0, wine.run("D:\\setup.exe", timeout=60))
            harness.wait_until(lambda: not [c for c in harness.wine_processes(wine) if c[0] == "D:\\setup.exe"],
                               30, 0.2, "the elevated launcher to end")
            harness.wait_until(lambda: len(installer_processes(wine)) == 1, 30, 0.2,
                               "the second installer run to end")
            time.sleep(1)
            self.assertEqual(1, len(installer_processes(wine)))
            self.assertEqual(1, len(wine.find_windows(name=WINDOW_NAME)))
            # The run that stepped back took its staging folder with it.
            temp = wine.c_path("C:\\windows\\temp")
            harness.wait_until(lambda: len([n for n in os.listdir(temp) if n.startswith("kfr-")]) == 1, 30, 0.5,
                               "one staging folder")

            self.assertEqual((0, 0, 1024, 768), wine.window_geometry(window))
            shot = wine.screenshot(os.path.join(wine.dir, "screen.png"))
            image = Image.open(shot).convert("RGB")
            x, y, w, h = 237, 164, 550, 440
            logos = {name: tga_rgb(os.path.join(MEDIUM, "MainMedia", f"logo{name}.tga")) for name in "LMR"}
            top_of_logos = 768 - max(l.height for l in logos.values())
            assert_region(self, image, (0, 0, 1024, y), BAND, "band above")
            assert_region(self, image, (0, y, x, top_of_logos), BAND, "band left")
            assert_region(self, image, (x + w, y, 1024, top_of_logos), BAND, "band right")
            assert_region(self, image, (x, y + h, x + w, top_of_logos), BAND, "band below")
            menu = skin_model.screen(os.path.join(MEDIUM, "MediaEngl"), "back_install.tga", overlay="logoR.tga")
            self.assertEqual(list(menu.getdata()), list(image.crop((x, y, x + w, y + h)).getdata()),
                             "the main menu fills the back buffer")
            places = {"L": 0, "R": 1024 - logos["R"].width, "M": (1024 - logos["M"].width) // 2}
            for name, logo in logos.items():
                left, top = places[name], 768 - logo.height
                shown = image.crop((left, top, left + logo.width, 768))
                self.assertEqual(list(logo.getdata()), list(shown.getdata()), f"logo {name} at ({left}, {top})")

    def test_overlong_launcher_arguments_still_start_one_installer(self):
        # Cut blindly, the text would lose -CDPath and the copy would be
        # another launcher run, starting copies of itself without end.
        with harness.Session("shell-long-arguments") as wine:
            wine.map_cdrom(MEDIUM)
            self.assertEqual(0, wine.run("D:\\setup.exe", "x" * 1100, timeout=60))
            wine.wait_window(name=WINDOW_NAME)
            time.sleep(2)
            installers = installer_processes(wine)
            self.assertEqual(1, len(installers), installers)
            self.assertEqual(["-CDPath", "D:\\"], installers[0][1:])
            self.assertRegex(installers[0][0], STAGED_COPY)

    def test_closing_and_the_game_window_end_the_installer_with_0(self):
        with harness.Session("shell-endings") as wine:
            wine.map_cdrom(MEDIUM)
            installer = wine.start("D:\\setup.exe", "-CDPath", "D:\\")
            window = wine.wait_window(name=WINDOW_NAME)
            wine.focus(window)
            wine.key("alt+F4")
            self.assertEqual(0, wine.wait(installer, 30))

            installer = wine.start("D:\\setup.exe", "-CDPath", "D:\\")
            wine.wait_window(name=WINDOW_NAME)
            game = wine.start(GAME)
            self.assertEqual(0, wine.wait(installer, 30))
            engine = wine.wait_window(name="^KFR engine$")
            wine.focus(engine)
            wine.key("Escape")
            self.assertEqual(0, wine.wait(game, 30))

    def test_resumed_mode_checks_before_any_window(self):
        with harness.Session("shell-resumed") as wine:
            wine.map_cdrom(MEDIUM)
            self.assertEqual(1, wine.run("D:\\setup.exe", "-AdditionalInstall", "-CDPath", "D:\\", timeout=60))

            game_dir = wine.c_path("C:\\Games\\Ventralis")
            os.makedirs(game_dir)
            with open(os.path.join(game_dir, "addinstf.bin"), "wb") as f:
                f.write(bytes([1] * 16))
            wine.reg_add(PRODUCT_KEY, "InstallDir", "C:\\Games\\Ventralis")
            seen = []
            proc = wine.start("D:\\setup.exe", "-AdditionalInstall", "-CDPath", "D:\\")
            while proc.poll() is None:
                seen += wine.find_windows(name=WINDOW_NAME)
                time.sleep(0.05)
            self.assertEqual(0, proc.returncode)
            self.assertEqual([], seen)

    def test_installed_game_opens_on_the_play_menu(self):
        import msgbox_double
        with harness.Session("shell-installed") as wine:
            wine.map_cdrom(MEDIUM)
            game_dir = wine.c_path("C:\\Games\\Ventralis")
            os.makedirs(game_dir)
            open(os.path.join(game_dir, "install.log"), "w").close()
            # The uninstaller here is the recording double: it shows whether
            # and how setup started it.
            msgbox_double.install(game_dir, "uninstall.exe")
            shutil.copy(GAME, os.path.join(game_dir, "VentralisDemo.exe"))
            wine.reg_add(PRODUCT_KEY, "InstallDir", "C:\\Games\\Ventralis")
            wine.reg_add(PRODUCT_KEY, "MediaDir", "MediaEngl")

            installer = wine.start("D:\\setup.exe", "-CDPath", "D:\\")
            window = wine.wait_window(name="^Ventralis Demo$")
            wine.focus(window)
            wine.mouse_move(900, 100)
            play_menu = skin_model.screen(os.path.join(MEDIUM, "MediaEngl"), "back_play.tga")

            def content():
                shot = Image.open(wine.screenshot(os.path.join(wine.dir, "play.png"))).convert("RGB")
                return shot.crop((237, 164, 787, 604)).tobytes()

            harness.wait_until(lambda: content() == play_menu.tobytes(), 30, 0.3, "the play menu")

            # Play starts the game from the installation folder and ends setup.
            wine.click(237 + 107, 164 + 323)
            self.assertEqual(0, wine.wait(installer, 30))
            engine = wine.wait_window(name="^KFR engine$")
            wine.focus(engine)
            wine.key("Escape")
            # While the engine window exists a new setup would end at once.
            harness.wait_until(lambda: not any("VentralisDemo" in " ".join(cmd)
                                               for cmd in harness.wine_processes(wine)),
                               30, 0.3, "the game to end")

            # Uninstall starts the uninstaller without arguments and ends setup.
            installer = wine.start("D:\\setup.exe", "-CDPath", "D:\\")
            window = wine.wait_window(name="^Ventralis Demo$")
            wine.focus(window)
            time.sleep(1)
            wine.click(237 + 107, 164 + 383)
            self.assertEqual(0, wine.wait(installer, 30))
            harness.wait_until(lambda: msgbox_double.records(game_dir), 30, 0.3, "the uninstaller to start")
            self.assertEqual([], msgbox_double.records(game_dir)[0].args)

    def test_medium_folder_with_blanks(self):
        root = harness.scratch_dir("shell-blanks")
        disc = os.path.join(root, "Demo Disc 1")
        shutil.copytree(MEDIUM, disc)
        with harness.Session("shell-blanks") as wine:
            wine.map_cdrom(root)
            self.assertEqual(0, wine.run("D:\\Demo Disc 1\\setup.exe", timeout=60))
            self.assertEqual("D:\\Demo Disc 1\\setup.exe", wine.reg_query(PRODUCT_KEY, "ExeCDPath"))
            wine.wait_window(name=WINDOW_NAME)
            installers = installer_processes(wine)
            self.assertEqual(["-Elevated", "-CDPath", "D:\\Demo", "Disc", "1\\"], installers[0][1:])
            # The logos come from the medium folder, the installer's current directory.
            logo = tga_rgb(os.path.join(disc, "MainMedia", "logoL.tga"))

            def logo_shown():
                image = Image.open(wine.screenshot(os.path.join(wine.dir, "blanks.png"))).convert("RGB")
                shown = image.crop((0, 768 - logo.height, logo.width, 768))
                return list(shown.getdata()) == list(logo.getdata())

            harness.wait_until(logo_shown, 20, 0.5, "the left logo")


if __name__ == "__main__":
    unittest.main()
