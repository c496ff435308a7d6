"""The round trip under Wine: the prefix's files and registry before setup,
an installation by clicks into a folder whose name holds blanks, "%", "&"
and a non-ASCII letter, the game played once, the real uninstall.exe started
from the play menu, and everything compared again. Nothing of the
installation may remain but what the programs leave on purpose, each named
below with its reason."""
import os
import re
import time
import unittest

from PIL import Image

import harness
import medium_copy
import msgbox_double
import skin_model

X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)
CONTINUE_BUTTON = (276, 349)
PLAY_BUTTON = (107, 323)
UNINSTALL_BUTTON = (107, 383)

# The options screen's field takes only letters, digits, blanks and "_-:\/"
# from the keyboard, so the hostile name comes in as this machine's program
# folder, from which setup proposes the installation folder. It exists before
# setup runs, as a program folder does.
PROGRAM_FILES = "C:\\Spiele & 100% \u00dc"
PROGRAM_FILES_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion"
DESKTOP = "C:\\users\\root\\Desktop"
PROGRAMS = "C:\\users\\root\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
REGISTRY_ROOTS = (r"HKCU\Software", r"HKLM\Software")
RESUME_VALUE = r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Runonce -> __KFRAdditionalInstallation__"

# Files that may stay: none. setup's staged copies live in a private
# folder that the installer run removes when it ends.
LEFT_FILES = []
LEFT_KEYS = [
    ("the resume entry's key", r"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
     "every launcher run arms the resume entry in it, so that an installation a restart interrupts "
     "carries on at the next logon; the uninstaller deletes the entry, the key is the system's"),
]
LEFT_BY_WINE = [
    ("Wine's sound devices", r"HKEY_CURRENT_USER\\Software\\Wine\\Drivers\\winealsa\.drv(\\.*)?|"
                             r"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices(\\.*)?",
     "Wine registers its ALSA devices when a program first opens one (setup's music); two runs "
     "without setup change nothing"),
]

# The fault the round trip finds, asserted on its own below as an expected
# failure and reported: setup makes the company folder above the product's
# own, and the uninstaller, which deletes only what lies inside the
# installation folder, does not know whether setup made it or found it.
COMPANY_FOLDER = PROGRAM_FILES + "\\KestrelForge"
# Mended, each asserted below: the uninstaller once removed every emptied
# folder above a listed entry up to the drive, the empty desktop folder among
# them; it left the empty company key; and the resume entry outlived it, so
# that the next logon wrote the product key again and armed the entry again.
COMPANY_KEY = r"HKEY_CURRENT_USER\Software\KestrelForge"

# Something of another program in the program folder: the uninstaller must
# leave it, and it keeps that folder from being an empty ancestor.
NEIGHBOUR = PROGRAM_FILES + "\\Other Game\\keep.txt"


def files_of(wine):
    """Every file, folder and link below drive C: as {"C:\\...": (kind, size,
    mtime)}; folders carry no size or time, since their entries are compared
    themselves."""
    drive = os.path.join(wine.prefix, "drive_c")
    found = {}
    for top, dirs, names in os.walk(drive):
        for name in dirs + names:
            path = os.path.join(top, name)
            info = os.lstat(path)
            windows = "C:\\" + os.path.relpath(path, drive).replace("/", "\\")
            if os.path.islink(path):
                found[windows] = ("link", os.readlink(path), None)
            elif os.path.isdir(path):
                found[windows] = ("folder", None, None)
            else:
                found[windows] = ("file", info.st_size, info.st_mtime_ns)
    return found


def unquoted(text, at=0):
    """The quoted string of a .reg line starting at `at` ('"'), unescaped,
    and the index after its closing quote."""
    out = []
    i = at + 1
    while i < len(text) and text[i] != '"':
        if text[i] == "\\" and i + 1 < len(text):
            i += 1
        out.append(text[i])
        i += 1
    return "".join(out), i + 1


def parse_reg(text):
    """{"KEY": None, "KEY -> name": data} of a `reg export` file."""
    entries = {}
    key = None
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        # Binary data goes on over lines that end with a backslash.
        while line.endswith("\\") and not line.startswith("[") and i + 1 < len(lines):
            i += 1
            line = line[:-1] + lines[i].strip()
        i += 1
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            entries[key] = None
        elif key is not None and (line.startswith('"') or line.startswith("@=")):
            if line.startswith("@="):
                name, rest = "", line[1:]
            else:
                name, end = unquoted(line)
                rest = line[end:]
            entries[f"{key} -> {name}"] = rest[1:] if rest.startswith("=") else rest
    return entries


def registry_of(wine, folder, tag):
    """The keys and values below REGISTRY_ROOTS, exported by Wine's reg."""
    entries = {}
    for n, root in enumerate(REGISTRY_ROOTS):
        path = os.path.join(folder, f"{tag}-{n}.reg")
        result = wine.wine("reg", "export", root, harness.windows_path(path), "/y", timeout=120)
        if result.returncode != 0:
            raise RuntimeError(f"reg export {root} failed: {result.stderr!r}")
        with open(path, "rb") as f:
            entries.update(parse_reg(f.read().decode("utf-16")))
    return entries


def differences(before, after):
    """(added, removed, changed) names between two snapshots."""
    added = sorted(set(after) - set(before))
    removed = sorted(set(before) - set(after))
    changed = sorted(name for name in set(before) & set(after) if before[name] != after[name])
    return added, removed, changed


def matches(name, table):
    """Whether a LEFT_* table explains a difference."""
    return any(re.fullmatch(pattern, name, re.IGNORECASE) for _, pattern, _ in table)


class RoundTrip(unittest.TestCase):
    @classmethod
    def click(cls, x, y):
        cls.wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    @classmethod
    def content(cls, name):
        with Image.open(cls.wine.screenshot(os.path.join(cls.wine.dir, name + ".png"))) as shot:
            return shot.convert("RGB").crop((X0, Y0, X0 + 550, Y0 + 440)).tobytes()

    @classmethod
    def wait_play_menu(cls):
        play_menu = skin_model.screen(os.path.join(cls.disc, "MediaEngl"), "back_play.tga").tobytes()
        cls.wine.mouse_move(1000, 10)
        harness.wait_until(lambda: cls.wine.find_windows(name="^Ventralis Demo$") and
                           cls.content("play") == play_menu, 90, 0.5, "the play menu")

    @classmethod
    def quiet(cls):
        """Ends the session's programs' server, so that nothing writes while
        the snapshot is taken."""
        harness._stop_wineserver(cls.wine.env)

    @classmethod
    def snapshot(cls, tag):
        cls.quiet()
        files = files_of(cls.wine)
        registry = registry_of(cls.wine, cls.scratch, tag)
        cls.quiet()
        return files, registry

    @classmethod
    def setUpClass(cls):
        cls.root, cls.disc = medium_copy.make("round-trip")
        cls.values = medium_copy.strings(cls.disc)
        cls.scratch = harness.scratch_dir("round-trip-records")
        cls.install_dir = PROGRAM_FILES + "\\" + cls.values["PATH_GAME_DIR"]
        # Yes to every question the medium's additional installers ask.
        cls.questions = [cls.values[f"MSG_CONFIRM_ADD_INSTALL_{n}"] for n in range(16)
                         if cls.values.get(f"PATH_ADD_INSTALL_{n}") and cls.values.get(f"MSG_CONFIRM_ADD_INSTALL_{n}")]
        msgbox_double.queue_answers(cls.scratch, *([1] * len(cls.questions)))
        # The box double's records and the demo installers' marker log stay
        # outside the prefix: neither is part of what is compared.
        cls.env = {msgbox_double.ENV_DIR: harness.windows_path(cls.scratch),
                   "KFR_INSTALLER_LOG_DIR": harness.windows_path(cls.scratch)}
        with harness.Session("round-trip") as wine:
            cls.wine = wine
            cls.walk()

    @classmethod
    def walk(cls):
        wine = cls.wine
        wine.map_cdrom(cls.root)
        wine.reg_add(PROGRAM_FILES_KEY, "ProgramFilesDir", PROGRAM_FILES)
        os.makedirs(os.path.dirname(wine.c_path(NEIGHBOUR)))
        with open(wine.c_path(NEIGHBOUR), "w") as f:
            f.write("another program's file\n")
        cls.before = cls.snapshot("before")

        # Install by clicks, with the folder setup proposes and the desktop
        # shortcut it makes by default.
        if wine.run("D:\\disc\\setup.exe", timeout=60, env=cls.env) != 0:
            raise RuntimeError("the launcher failed")
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        cls.click(*INSTALL_BUTTON)
        cls.click(*ACCEPT_BUTTON)
        cls.click(*OPTIONS_INSTALL)
        harness.wait_until(lambda: wine.window_title(window) == "Ventralis Demo Installation", 90, 0.1,
                           "the unpacking to end")
        time.sleep(1)
        cls.click(int(cls.values["INT_QUALITY2_X"]) + 10, int(cls.values["INT_QUALITY_Y"]) + 10)
        cls.click(*CONTINUE_BUTTON)
        cls.wait_play_menu()
        cls.asked = [call[3] for call in msgbox_double.calls(cls.scratch)]
        installed = wine.c_path(cls.install_dir)
        with open(os.path.join(installed, "Media", "strings.txt"), encoding="cp1252") as f:
            cls.installed_strings = dict(line.rstrip("\r\n").partition(" ")[::2] for line in f)

        # The game once, as a player would before taking it off.
        window = wine.wait_window(name="^Ventralis Demo$")
        wine.focus(window)
        cls.click(*PLAY_BUTTON)
        engine = wine.wait_window(name="^KFR engine$", timeout=60)
        harness.wait_until(lambda: not [c for c in harness.wine_processes(wine) if "-CDPath" in c], 60, 0.3,
                           "setup to end")
        time.sleep(1)
        wine.focus(engine)
        wine.key("Escape")
        harness.wait_until(lambda: not any("VentralisDemo" in " ".join(c) for c in harness.wine_processes(wine)),
                           30, 0.3, "the game to end")
        cls.installed = cls.snapshot("installed")

        # Setup again, uninstall from the play menu. The installation's box
        # program becomes the recording double, which answers yes and then OK.
        msgbox_double.install(installed)
        msgbox_double.reset(cls.scratch)
        msgbox_double.queue_answers(cls.scratch, 1, 1)
        if wine.run("D:\\disc\\setup.exe", timeout=60, env=cls.env) != 0:
            raise RuntimeError("the launcher failed")
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        cls.click(*UNINSTALL_BUTTON)
        harness.wait_until(lambda: len(msgbox_double.calls(cls.scratch)) >= 2, 90, 0.5, "the uninstaller's notice")
        # The uninstaller starts its batch before it ends, and the batch
        # removes the program, the folder and then itself, retrying a folder
        # that stays for some seconds: all is done when none of them has run
        # for a second. Whatever stays is then the comparison's to report.
        running = lambda: [c for c in harness.wine_processes(wine)
                           if any(p in " ".join(c).lower() for p in ("cmd", "uninstall", "msgbox", "-cdpath"))]
        harness.wait_until(lambda: not running() and time.sleep(1) is None and not running(), 120, 0.5,
                           "the uninstaller and its batch to end")
        cls.boxes = msgbox_double.calls(cls.scratch)
        cls.after = cls.snapshot("after")

        # The next logon, as Windows has it, for an entry that stayed armed
        # (another user's uninstall, or one from before this fix): the
        # resume command runs.
        wine.run("D:\\disc\\setup.exe", "-AdditionalInstall", timeout=60, env=cls.env)
        harness.wait_until(lambda: not running() and time.sleep(1) is None and not running(), 60, 0.5,
                           "the logon's run to end")
        cls.logon = cls.snapshot("logon")
        cls.write_report()

    @classmethod
    def write_report(cls):
        """Every difference between the snapshots, for whoever looks into a
        failure: differences.txt beside the exported registry files."""
        with open(os.path.join(cls.scratch, "differences.txt"), "w", encoding="utf-8") as f:
            for title, a, b in (("installed", cls.before, cls.installed), ("after", cls.before, cls.after),
                                ("logon", cls.before, cls.logon)):
                for kind, x, y in (("file", a[0], b[0]), ("registry", a[1], b[1])):
                    for sign, names in zip("+-~", differences(x, y)):
                        for name in names:
                            f.write(f"{title} {kind} {sign} {name} {y.get(name, x.get(name))!r}\n")

    # --- the installation was there -----------------------------------------
    def test_the_installation_went_into_the_hostile_folder_and_was_seen(self):
        """The comparison is only as good as what it sees: the installed
        snapshot holds the folder, the shortcuts and the keys."""
        files, registry = self.installed
        for name in (self.install_dir + "\\install.log", self.install_dir + "\\uninstall.exe",
                     self.install_dir + "\\" + self.values["PATH_GAME_EXE"],
                     DESKTOP + "\\" + self.values["TXT_GAME_ICON_DESCR"] + ".lnk",
                     PROGRAMS + "\\" + self.values["PATH_GAME_DIR"] + "\\" +
                     self.values["TXT_UNINSTALL_ICON_DESCR"] + ".lnk"):
            self.assertIn(name, files)
        stored = registry[r"HKEY_CURRENT_USER\Software\KestrelForge\Ventralis Demo -> InstallDir"]
        self.assertEqual(self.install_dir, unquoted(stored)[0])
        self.assertIn(r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventralis Demo "
                      r"-> UninstallString", registry)

    def test_the_additional_installers_questions_were_answered(self):
        self.assertEqual(self.questions, self.asked)

    def test_the_uninstaller_asked_and_reported_success(self):
        self.assertEqual(2, len(self.boxes), self.boxes)
        self.assertEqual(self.installed_strings["MSG_CONFIRM_UNINSTALL"], self.boxes[0][3])
        self.assertEqual(self.installed_strings["MSG_UNINSTALL_SUCCESS"], self.boxes[1][3])

    # --- and nothing of it remains ------------------------------------------
    def test_no_file_folder_or_shortcut_remains(self):
        added, removed, changed = differences(self.before[0], self.after[0])
        self.assertEqual([], [n for n in added if not matches(n, LEFT_FILES) and n != COMPANY_FOLDER],
                         "left behind")
        self.assertEqual([], [n for n in removed if n != DESKTOP], "removed although they were there before")
        self.assertEqual([], changed, "changed")

    def test_no_key_or_value_remains(self):
        added, removed, changed = differences(self.before[1], self.after[1])
        self.assertEqual([], [n for n in added if not matches(n, LEFT_KEYS + LEFT_BY_WINE)],
                         "left behind")
        self.assertEqual([], removed, "removed although they were there before")
        self.assertEqual([], changed, "changed")

    # The faults named at the top.
    @unittest.expectedFailure
    def test_the_company_folder_setup_made_is_gone(self):
        self.assertNotIn(COMPANY_FOLDER, differences(self.before[0], self.after[0])[0])

    def test_the_company_key_setup_made_is_gone(self):
        self.assertNotIn(COMPANY_KEY, differences(self.before[1], self.after[1])[0])

    def test_the_desktop_folder_stays(self):
        self.assertIn(DESKTOP, self.after[0])

    def test_the_uninstaller_disarms_the_resume(self):
        self.assertNotIn(RESUME_VALUE, self.after[1])

    def test_the_next_logon_puts_nothing_back(self):
        added = differences(self.before[1], self.logon[1])[0]
        self.assertEqual([], [n for n in added if not matches(n, LEFT_KEYS + LEFT_BY_WINE)])


if __name__ == "__main__":
    unittest.main()
