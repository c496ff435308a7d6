"""The whole road under Wine, by clicks: main menu, licence, options,
unpacking, quality, completion, the relaunch on the play menu, the game, and
the real uninstaller taking everything off again."""
import os
import subprocess
import time
import unittest

from PIL import Image

import harness
import installer_log
import medium_copy
import msgbox_double
import skin_model

PROBE = os.environ.get("KFR_WINDOW_PROBE", "")
X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)
ICON_BOX_CENTRE_Y = 280
CONTINUE_BUTTON = (276, 349)
PLAY_BUTTON = (107, 323)
UNINSTALL_BUTTON = (107, 383)
INSTALL_DIR = "C:\\Program Files\\KestrelForge\\Ventralis Demo"
PRODUCT_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventralis Demo"
PROGRAMS = "C:\\users\\root\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
DESKTOP = "C:\\users\\root\\Desktop"


def archive_entries(archive):
    """The entry names of a package in the library's order, by the UnRAR
    tool: an independent list of what the installation records."""
    out = subprocess.run(["unrar", "lb", archive], check=True, capture_output=True).stdout
    return [name.replace("/", "\\") for name in out.decode("utf-8").splitlines() if name]


def lnk(path):
    """What Debian's lnkinfo reads from a shortcut file."""
    out = subprocess.run(["lnkinfo", path], capture_output=True).stdout.decode("utf-8", "replace")
    found = {}
    for line in out.splitlines():
        key, colon, value = line.strip().partition(":")
        if colon:
            found[key.strip()] = value.strip()
    return found


class Completion(unittest.TestCase):
    def click(self, wine, x, y):
        wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    def content(self, wine, name):
        shot = Image.open(wine.screenshot(os.path.join(wine.dir, name + ".png"))).convert("RGB")
        return shot.crop((X0, Y0, X0 + 550, Y0 + 440)).tobytes()

    def install(self, wine, root, values, icon=True):
        """From the launcher run to the relaunched play menu, by clicks."""
        wine.map_cdrom(root)
        self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        self.click(wine, *INSTALL_BUTTON)
        self.click(wine, *ACCEPT_BUTTON)
        if not icon:
            self.click(wine, int(values.get("INT_ICON_CB_X", "0")) + 10, ICON_BOX_CENTRE_Y)
        self.click(wine, *OPTIONS_INSTALL)
        harness.wait_until(lambda: wine.window_title(window) == "Ventralis Demo Installation", 60, 0.1,
                           "the unpacking to end")
        time.sleep(1)
        low = (int(values["INT_QUALITY1_X"]) + 10, int(values["INT_QUALITY_Y"]) + 10)
        high = (int(values["INT_QUALITY2_X"]) + 10, int(values["INT_QUALITY_Y"]) + 10)
        self.click(wine, *low)
        self.click(wine, *high)
        self.click(wine, *CONTINUE_BUTTON)

    def wait_play_menu(self, wine, disc):
        play_menu = skin_model.screen(os.path.join(disc, "MediaEngl"), "back_play.tga").tobytes()
        wine.mouse_move(1000, 10)
        harness.wait_until(lambda: wine.find_windows(name="^Ventralis Demo$") and
                           self.content(wine, "play") == play_menu, 90, 0.5, "the play menu")

    def test_the_whole_road_and_back(self):
        root, disc = medium_copy.make("road")
        values = medium_copy.strings(disc)
        with harness.Session("road") as wine:
            # The desktop icon box cleared: no desktop shortcut.
            self.install(wine, root, values, icon=False)
            self.wait_play_menu(wine, disc)

            installed = wine.c_path(INSTALL_DIR)
            with open(os.path.join(installed, "install.log"), "rb") as f:
                log = f.read().decode("cp1252")
            self.assertTrue(log.endswith("\r\n"))
            lines = log.split("\r\n")[:-1]
            main = INSTALL_DIR + "\\" + values["PATH_MAIN_EXECUTABLE"]
            expected = [main]
            for n in range(128):
                entry = values.get(f"PATH_SOURCE{n}", "")
                if ":" in entry and " " in entry.split(":", 1)[1]:
                    expected.append(INSTALL_DIR + "\\")
                    expected += archive_entries(os.path.join(disc, entry.split(":", 1)[1].split(" ")[0].replace("\\", "/")))
            expected.append(INSTALL_DIR + "\\")
            expected += archive_entries(os.path.join(disc, "settingsHigh.pak"))
            self.assertEqual(expected, lines[:len(expected)])
            rest = lines[len(expected):]
            self.assertEqual(["addinstf.bin", "uninstall.exe", "Media\\strings.txt", "Media"], rest[-4:])
            self.assertIn(INSTALL_DIR + "\\uninstall.exe", rest)

            # The high settings package was unpacked, the last box checked.
            high_cfg = subprocess.run(["unrar", "p", "-inul", os.path.join(disc, "settingsHigh.pak"),
                                       "Config/quality.cfg"], check=True, capture_output=True).stdout
            with open(os.path.join(installed, "Config", "quality.cfg"), "rb") as f:
                self.assertEqual(high_cfg, f.read())
            with open(os.path.join(installed, "addinstf.bin"), "rb") as f:
                self.assertEqual(bytes([1] * 16), f.read())

            self.assertEqual(INSTALL_DIR, wine.reg_query(PRODUCT_KEY, "InstallDir"))
            self.assertEqual(values["STR_VERSION_STRING"], wine.reg_query(PRODUCT_KEY, "VersionString"))
            self.assertEqual("Ventralis Demo", wine.reg_query(UNINSTALL_KEY, "DisplayName"))
            self.assertEqual('"' + INSTALL_DIR + '\\uninstall.exe"', wine.reg_query(UNINSTALL_KEY, "UninstallString"))
            self.assertEqual(INSTALL_DIR + "\\" + values["PATH_GAME_EXE"], wine.reg_query(UNINSTALL_KEY, "DisplayIcon"))
            self.assertEqual(values["STR_VERSION_STRING"], wine.reg_query(UNINSTALL_KEY, "DisplayVersion"))
            self.assertEqual("KestrelForge", wine.reg_query(UNINSTALL_KEY, "Publisher"))
            self.assertEqual(INSTALL_DIR, wine.reg_query(UNINSTALL_KEY, "InstallLocation"))
            self.assertEqual("0x1", wine.reg_query(UNINSTALL_KEY, "NoModify"))
            self.assertEqual("0x1", wine.reg_query(UNINSTALL_KEY, "NoRepair"))
            self.assertGreater(int(wine.reg_query(UNINSTALL_KEY, "EstimatedSize"), 16), 1000)

            group = wine.c_path(PROGRAMS + "\\" + values["PATH_GAME_DIR"])
            game = lnk(os.path.join(group, values["TXT_GAME_ICON_DESCR"] + ".lnk"))
            self.assertIn(values["PATH_GAME_EXE"], game.get("Local path", ""), game)
            self.assertEqual(INSTALL_DIR, game.get("Working directory"), game)
            self.assertEqual(values["TXT_GAME_ICON_DESCR"], game.get("Description"), game)
            self.assertTrue(os.path.exists(os.path.join(group, values["TXT_UNINSTALL_ICON_DESCR"] + ".lnk")))
            self.assertFalse(os.path.exists(os.path.join(wine.c_path(DESKTOP), values["TXT_GAME_ICON_DESCR"] + ".lnk")))

            # Play starts the game and ends setup.
            window = wine.wait_window(name="^Ventralis Demo$")
            wine.focus(window)
            self.click(wine, *PLAY_BUTTON)
            engine = wine.wait_window(name="^KFR engine$", timeout=60)
            harness.wait_until(lambda: not [c for c in harness.wine_processes(wine) if "-CDPath" in c], 60, 0.3,
                               "setup to end")
            wine.focus(engine)
            wine.key("Escape")
            harness.wait_until(lambda: not any("VentralisDemo" in " ".join(c) for c in harness.wine_processes(wine)),
                               30, 0.3, "the game to end")

            # Uninstall from the play menu, with the real uninstall.exe:
            # nothing of the installation stays.
            # The double's record files live outside the installation.
            msgbox_double.install(installed)
            answers = wine.c_path("C:\\users\\root\\Temp")
            msgbox_double.queue_answers(answers, 1, 1)
            env = {"KFR_MSGBOX_DOUBLE_DIR": "C:\\users\\root\\Temp"}
            self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60, env=env))
            window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            wine.focus(window)
            time.sleep(1)
            self.click(wine, *UNINSTALL_BUTTON)
            harness.wait_until(lambda: not os.path.exists(installed), 90, 0.5, "the uninstallation")
            self.assertFalse(os.path.exists(group))
            self.assertIsNone(wine.reg_query(UNINSTALL_KEY, "DisplayName"))
            self.assertIsNone(wine.reg_query(PRODUCT_KEY, "InstallDir"))

    def test_additional_installers_once_each_and_resumed_as_windows_would(self):
        extra = ("PATH_ADD_INSTALL_5 Extra\\Inst5.exe\r\nMSG_CONFIRM_ADD_INSTALL_5 Install the runtime?\r\n"
                 "PATH_ADD_INSTALL_6 Extra\\Inst6.exe\r\n"
                 "PATH_ADD_INSTALL_7 Extra\\Inst7.exe\r\nMSG_CONFIRM_ADD_INSTALL_7 Install the extra?\r\n")
        root, disc = medium_copy.make("additional", extra)
        values = medium_copy.strings(disc)
        folder = os.path.join(disc, "Extra")
        for n in (5, 6, 7):
            msgbox_double.install(folder, f"Inst{n}.exe")
        # The medium's own installers come first: their questions are
        # answered no; ours: yes for 5, no for 7.
        answers = []
        for n in range(16):
            if values.get(f"PATH_ADD_INSTALL_{n}") and values.get(f"MSG_CONFIRM_ADD_INSTALL_{n}"):
                answers.append(1 if n == 5 else 0)
        msgbox_double.queue_answers(disc, *answers)
        ran = lambda n: [r for r in msgbox_double.records(folder) if r.cmdline.split('"')[1].endswith(f"Inst{n}.exe")]
        with harness.Session("additional") as wine:
            self.install(wine, root, values)
            self.wait_play_menu(wine, disc)
            installed = wine.c_path(INSTALL_DIR)
            asked = [c[3] for c in msgbox_double.calls(disc)]
            self.assertIn("Install the runtime?", asked)
            self.assertIn("Install the extra?", asked)
            self.assertEqual((1, 1, 0), (len(ran(5)), len(ran(6)), len(ran(7))))
            with open(os.path.join(installed, "addinstf.bin"), "rb") as f:
                self.assertEqual(bytes([1] * 16), f.read())

            # What Windows runs at the next logon: with everything handled
            # the run ends at once, asks nothing and runs nothing.
            resume = wine.reg_query(r"HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Runonce",
                                    "__KFRAdditionalInstallation__")
            self.assertEqual('"D:\\disc\\setup.exe" -AdditionalInstall', resume)
            calls = len(msgbox_double.calls(disc))
            self.assertEqual(0, wine.run("D:\\disc\\setup.exe", "-AdditionalInstall", timeout=60))
            time.sleep(3)
            self.assertEqual(calls, len(msgbox_double.calls(disc)))
            self.assertEqual((1, 1, 0), (len(ran(5)), len(ran(6)), len(ran(7))))

            # A restart that came after installer 5: the logon run carries on
            # with 6 and 7, keeps the first run's install.log, and relaunches.
            with open(os.path.join(installed, "install.log"), "rb") as f:
                log = f.read()
            with open(os.path.join(installed, "addinstf.bin"), "wb") as f:
                f.write(bytes([1] * 6 + [0] * 10))
            msgbox_double.queue_answers(disc, *([0] * 16))
            for window in wine.find_windows(name="^Ventralis Demo$"):
                wine.focus(window)
                wine.key("alt+F4")
            harness.wait_until(lambda: not [c for c in harness.wine_processes(wine) if "-CDPath" in c], 60, 0.3,
                               "the play menu to close")
            self.assertEqual(0, wine.run("D:\\disc\\setup.exe", "-AdditionalInstall", timeout=60))
            self.wait_play_menu(wine, disc)
            self.assertEqual((1, 2, 0), (len(ran(5)), len(ran(6)), len(ran(7))))
            self.assertEqual("Install the extra?", msgbox_double.calls(disc)[-1][3])
            with open(os.path.join(installed, "install.log"), "rb") as f:
                self.assertEqual(log, f.read())
            with open(os.path.join(installed, "addinstf.bin"), "rb") as f:
                self.assertEqual(bytes([1] * 16), f.read())

    def test_a_close_during_an_additional_installer_leaves_the_rest_for_the_next_logon(self):
        extra = "PATH_ADD_INSTALL_5 Extra\\Inst5.exe\r\nPATH_ADD_INSTALL_6 Extra\\Inst6.exe\r\n"
        root, disc = medium_copy.make("additional-close", extra)
        values = medium_copy.strings(disc)
        folder = os.path.join(disc, "Extra")
        for n in (5, 6):
            msgbox_double.install(folder, f"Inst{n}.exe")
        msgbox_double.queue_answers(folder, "0 after 5000")  # installer 5 runs for 5 s
        msgbox_double.queue_answers(disc, *([0] * 16))       # the medium's own questions: no
        with harness.Session("additional-close") as wine:
            self.install(wine, root, values)
            harness.wait_until(lambda: msgbox_double.calls(folder), 90, 0.2, "installer 5")
            for window in wine.find_windows(name="^Ventralis Demo"):
                wine.focus(window)
                wine.key("alt+F4")
            installers = lambda: [c for c in harness.wine_processes(wine) if "-CDPath" in c]
            harness.wait_until(lambda: not installers(), 60, 0.3, "setup to end")
            time.sleep(3)
            self.assertEqual([], installers(), "no relaunch after a close")
            self.assertEqual(1, len(msgbox_double.records(folder)), "installer 6 waits for the next logon")
            with open(os.path.join(wine.c_path(INSTALL_DIR), "addinstf.bin"), "rb") as f:
                state = f.read()
            self.assertEqual(1, state[5])
            self.assertNotEqual(1, state[6])

    def test_an_installer_that_restarts_windows_stops_the_loop(self):
        extra = ("PATH_ADD_INSTALL_5 Runtime\\DemoRuntimeSetupRestart.exe\r\n"
                 "PATH_ADD_INSTALL_6 Runtime\\DemoRuntimeSetup.exe\r\n")
        root, disc = medium_copy.make("additional-restart", extra)
        values = medium_copy.strings(disc)
        msgbox_double.queue_answers(disc, *([0] * 16))  # the medium's own questions: no
        with harness.Session("additional-restart") as wine:
            self.install(wine, root, values)
            harness.wait_until(lambda: ("DemoRuntimeSetupRestart.exe", "") in installer_log.starts(wine), 90, 0.3,
                               "the restarting installer")
            installers = lambda: [c for c in harness.wine_processes(wine) if "-CDPath" in c]
            harness.wait_until(lambda: not installers(), 60, 0.3, "the session's end to end setup")
            time.sleep(3)
            self.assertEqual([], installers(), "no relaunch during a restart")
            names = [name for name, _ in installer_log.starts(wine)]
            self.assertNotIn("DemoRuntimeSetup.exe", names, "the next installer waits for the next logon")
            with open(os.path.join(wine.c_path(INSTALL_DIR), "addinstf.bin"), "rb") as f:
                state = f.read()
            self.assertEqual((1, 0), (state[5], state[6]))

    def test_a_forced_restart_shows_its_notice_and_does_not_relaunch(self):
        root, disc = medium_copy.make("forced-restart", "INT_FORCEREBOOT 1\r\n"
                                      "MSG_FORCEREBOOT Windows restarts now to finish 100% of the setup.\r\n")
        values = medium_copy.strings(disc)
        with harness.Session("forced-restart") as wine:
            self.install(wine, root, values)
            # The notice is a system box captioned with the product's title;
            # its text is shown literally, "%" and all.
            box = wine.wait_window(name="^Ventralis Demo$", timeout=90)
            out = wine.start(PROBE, "#32770", "Ventralis Demo", "text", stdout=subprocess.PIPE)
            message, _ = out.communicate(timeout=60)
            self.assertRegex(message.decode("utf-8"), r"^Windows restarts now to finish 100% of the setup\.\r?\n$")
            wine.focus(box)
            wine.key("Return")
            # Wine answers the restart by ending the session's programs.
            installers = lambda: [c for c in harness.wine_processes(wine) if "-CDPath" in c]
            harness.wait_until(lambda: not installers(), 60, 0.3, "setup to end")
            time.sleep(5)
            self.assertEqual([], installers(), "no relaunch after a restart")
            self.assertTrue(os.path.exists(os.path.join(wine.c_path(INSTALL_DIR), "install.log")))


if __name__ == "__main__":
    unittest.main()
