"""Where setup's installer run lives and at which level it starts, under
Wine: the launcher asks for an administrator only to install, the installer
run works from a new private folder with a random name, nothing planted in
TEMP under the old names is used or written through, the staged files
cannot be swapped while setup runs, the folder goes when the run ends, and
-CDPath must name a local folder that holds setup.exe.

Wine has no UAC: every process gets a full administrator token (the token
says elevated also without "runas"), so the folder is always made under the
Windows folder's Temp here, and the consent prompt is seen only as the
"runas" verb in Wine's exec trace."""
import filecmp
import os
import re
import signal
import subprocess
import time
import unittest

import harness

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")
PROBE = os.environ.get("KFR_FOLDER_PROBE", "")
PRODUCT_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"
WINDOW_NAME = "^Ventralis Demo"
STAGING = re.compile(r"^C:\\windows\\Temp\\kfr-[0-9a-f]{32}\\setup\.exe$", re.IGNORECASE)
OLD_NAMES = ("$$$1a2b.tmp", "unrar.dll", "Back.ogg")
TEMPS = ("C:\\users\\root\\Temp", "C:\\windows\\Temp")


def host_path(wine, windows_path):
    """The host path of a path on drive C:, each component matched without
    regard to case as Wine does (C:\\windows\\Temp is "temp" on the host)."""
    path = os.path.join(wine.prefix, "drive_c")
    for part in windows_path[3:].split("\\"):
        names = {n.lower(): n for n in os.listdir(path)} if os.path.isdir(path) else {}
        path = os.path.join(path, names.get(part.lower(), part))
    return path


def installer_processes(wine):
    return [cmd for cmd in harness.wine_processes(wine) if "-CDPath" in cmd and not cmd[0].startswith("/")]


def start_launcher(wine, trace_name):
    """Starts the medium's setup with Wine's exec trace, which names the
    verb of every shell start; returns the trace file's path."""
    trace = os.path.join(wine.dir, trace_name)
    with open(trace, "wb") as out:
        code = wine.run("D:\\setup.exe", timeout=60, env={"WINEDEBUG": "-all,+exec"}, stderr=out)
    assert code == 0, code
    return trace


def runas_starts(trace):
    with open(trace, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    return re.findall(r'SHELL_execute mask=\S+ hwnd=\S+ verb=L"runas" file=L"([^"]*)" parm=L"([^"]*)"', text)


def staged_installer(wine):
    """The running installer run's command line, once there is one."""
    return harness.wait_until(lambda: installer_processes(wine), 30, 0.2, "the installer run")[0]


def plant_old_names(wine, victims):
    """In both TEMP folders: a file under each old name, and in the user's
    TEMP links instead, pointing at files outside. Returns what each planted
    path and victim must still hold."""
    expected = {}
    for temp in TEMPS:
        folder = host_path(wine, temp)
        os.makedirs(folder, exist_ok=True)
        for name in OLD_NAMES:
            path = os.path.join(folder, name)
            if temp.startswith("C:\\users") and name != OLD_NAMES[0]:
                victim = os.path.join(victims, name + ".victim")
                with open(victim, "wb") as f:
                    f.write(b"victim " + name.encode())
                os.symlink(victim, path)
                expected[victim] = b"victim " + name.encode()
            else:
                with open(path, "wb") as f:
                    f.write(b"planted " + name.encode())
                expected[path] = b"planted " + name.encode()
    return expected


class Staging(unittest.TestCase):
    def assert_untouched(self, expected):
        for path, content in expected.items():
            with open(path, "rb") as f:
                self.assertEqual(content, f.read(), path)

    def test_first_install_elevates_and_stages_privately(self):
        victims = harness.scratch_dir("staging-victims")
        with harness.Session("staging-first") as wine:
            wine.map_cdrom(MEDIUM)
            planted = plant_old_names(wine, victims)
            seen = []
            for run in range(2):
                trace = start_launcher(wine, f"launcher-{run}.trace")
                # One shell start, through the consent prompt, of the
                # medium's own setup with the switch that stops a second ask.
                self.assertEqual([("D:\\\\setup.exe", "-Elevated")], runas_starts(trace))
                installer = staged_installer(wine)
                self.assertRegex(installer[0], STAGING)
                self.assertEqual(["-Elevated", "-CDPath", "D:\\"], installer[1:])
                windows_folder = installer[0].rsplit("\\", 1)[0]
                folder = host_path(wine, windows_folder)
                seen.append(windows_folder)
                self.assertEqual({"setup.exe", "unrar.dll", "Back.ogg"}, set(os.listdir(folder)))
                for name, source in (("setup.exe", "setup.exe"), ("unrar.dll", "unrar.dll"),
                                     ("Back.ogg", os.path.join("MainMedia", "Back.ogg"))):
                    self.assertTrue(filecmp.cmp(os.path.join(folder, name), os.path.join(MEDIUM, source),
                                                shallow=False), name)
                window = wine.wait_window(name=WINDOW_NAME)

                if run == 0:
                    self.check_access_list(wine, windows_folder)
                    self.check_no_swap(wine, windows_folder, folder)

                wine.focus(window)
                wine.key("alt+F4")
                harness.wait_until(lambda: not installer_processes(wine), 30, 0.2, "the installer run to end")
                harness.wait_until(lambda: not os.path.exists(folder), 60, 0.5, "the staging folder to go")
            self.assertNotEqual(seen[0], seen[1])
            self.assert_untouched(planted)
            for name in OLD_NAMES[1:]:
                self.assertTrue(os.path.islink(os.path.join(host_path(wine, TEMPS[0]), name)), name)
            leftovers = [n for t in TEMPS for n in os.listdir(host_path(wine, t))
                         if n not in OLD_NAMES and n.lower().startswith(("$$$", "kfr-"))]
            self.assertEqual([], leftovers)

    def check_access_list(self, wine, windows_folder):
        """Only SYSTEM and administrators get in. Wine keeps no access list
        of its own: it turns the one given into Unix mode bits and reads
        back a list made from them, with the owner (Wine's single user)
        standing for the administrators. Everyone else must be missing
        from it, as without the list Everyone may read."""
        if not PROBE:
            self.skipTest("KFR_FOLDER_PROBE not set")
        result = subprocess.run(["wine", PROBE, "acl", windows_folder], env=wine.env, capture_output=True,
                                timeout=60)
        sddl = result.stdout.decode().strip()
        owner = re.match(r"O:(.*?)D:", sddl)
        self.assertIsNotNone(owner, sddl)
        trustees = {ace.split(";")[-1] for ace in re.findall(r"\(([^)]*)\)", sddl[sddl.index("D:"):])}
        self.assertTrue(trustees, sddl)
        self.assertLessEqual(trustees, {"SY", "BA", owner.group(1)}, sddl)

    def check_no_swap(self, wine, windows_folder, folder):
        """A program of the same user tries to replace, rename and delete each
        staged file while the installer run holds it."""
        replacement = host_path(wine, "C:\\replacement.bin")
        with open(replacement, "wb") as f:
            f.write(b"MZ replacement")
        before = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                before[name] = f.read()
        for name in sorted(before):
            target = windows_folder + "\\" + name
            attempts = [("copy", "/y", "C:\\replacement.bin", target), ("del", "/f", "/q", target)]
            # Wine lets the running program's file be renamed even while it
            # is held; what runs stays the same, and on Windows the folder's
            # list keeps everyone but administrators from it.
            if name != "setup.exe":
                attempts.append(("ren", target, "moved.bin"))
            for attempt in attempts:
                wine.wine("cmd", "/c", *attempt, timeout=60)
                with open(os.path.join(folder, name), "rb") as f:
                    self.assertEqual(before[name], f.read(), f"{attempt[0]} {name}")
        self.assertEqual(set(before), set(os.listdir(folder)))

    def test_play_menu_starts_at_the_users_level(self):
        import msgbox_double
        with harness.Session("staging-play") as wine:
            wine.map_cdrom(MEDIUM)
            game_dir = host_path(wine, "C:\\Games\\Ventralis")
            os.makedirs(game_dir)
            open(os.path.join(game_dir, "install.log"), "w").close()
            msgbox_double.install(game_dir, "uninstall.exe")
            wine.reg_add(PRODUCT_KEY, "InstallDir", "C:\\Games\\Ventralis")
            wine.reg_add(PRODUCT_KEY, "MediaDir", "MediaEngl")
            trace = start_launcher(wine, "play.trace")
            self.assertEqual([], runas_starts(trace))
            installer = staged_installer(wine)
            self.assertRegex(installer[0], STAGING)
            self.assertEqual(["-CDPath", "D:\\"], installer[1:])
            wine.wait_window(name=WINDOW_NAME)

    def test_cd_path_must_be_a_local_folder_with_setup(self):
        with harness.Session("staging-cdpath") as wine:
            wine.map_cdrom(MEDIUM)
            for value in ("MainMedia", "D:", "D:cd1", "\\\\localhost\\d$\\", "\\\\?\\D:\\", "D:\\cd1\\",
                          "C:\\windows\\", "D:\\missing\\", ""):
                with self.subTest(value=value):
                    shown = []
                    proc = wine.start("D:\\setup.exe", "-CDPath", value, cwd=MEDIUM)
                    deadline = time.monotonic() + 20
                    while proc.poll() is None and time.monotonic() < deadline:
                        shown += wine.find_windows(name=WINDOW_NAME)
                        time.sleep(0.1)
                    if proc.poll() is None:
                        os.killpg(proc.pid, signal.SIGKILL)
                        proc.wait()
                        self.fail(f"the installer run went on with {shown and 'its window' or 'no window'}")
                    self.assertEqual(1, proc.returncode)
                    self.assertEqual([], shown)


if __name__ == "__main__":
    unittest.main()
