"""A Ventralis Demo installation made by hand in a Wine session, as setup
leaves it: the folder with uninstall.exe, MsgBox.exe (the recording double)
and Media\\strings.txt, the listed files, install.log and the registry keys.
"""
import os
import re
import shutil
import stat

import harness
import msgbox_double

USER_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"
COMPANY_KEY = r"HKCU\SOFTWARE\KestrelForge"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventralis Demo"

TEXTS = {
    "STR_APP_TITLE": "Ventralis Demo",
    "STR_YES": "Yes",
    "STR_NO": "No",
    "MSG_CONFIRM_UNINSTALL": "Remove Ventralis Demo and all of its parts?",
    "MSG_UNINSTALL_SUCCESS": "Ventralis Demo has been removed.",
    "MSG_UNINSTALL_FAIL": "Ventralis Demo is not installed.",
}

CONFIRMATION = ["2", TEXTS["STR_APP_TITLE"], "(60,12,268,18)", TEXTS["MSG_CONFIRM_UNINSTALL"],
                "(8,70,376,32)", "Yes", "(74,170,110,17)", "No", "(204,170,110,17)"]
FAILURE = ["1", TEXTS["STR_APP_TITLE"], "(60,12,268,18)", TEXTS["MSG_UNINSTALL_FAIL"],
           "(8,70,376,32)", "Yes", "(140,170,110,17)", "", "(0,0,0,0)"]
SUCCESS = ["1", TEXTS["STR_APP_TITLE"], "(60,12,268,18)", TEXTS["MSG_UNINSTALL_SUCCESS"],
           "(8,70,376,32)", "Yes", "(140,170,110,17)", "", "(0,0,0,0)"]

# Wine's ANSI code page under the locale the tests run with.
ANSI = "cp1252"


def uninstaller_exe():
    return os.environ["KFR_UNINSTALL_EXE"]


def strings_txt(extra=None):
    """A Media\\strings.txt: the texts above and `extra` keys, ANSI, CRLF."""
    texts = dict(TEXTS)
    texts.update(extra or {})
    return "".join(f"{key} {value}\r\n" for key, value in texts.items()).encode(ANSI)


class Installation:
    """An installation below `win_dir` (a path on C:). The double records
    into `records`, a host folder outside the installation, so that the
    installation folder holds nothing of the test's own."""

    def __init__(self, session, win_dir, records):
        self.session = session
        self.win_dir = win_dir
        self.dir = session.c_path(win_dir)
        self.records = records
        os.makedirs(records, exist_ok=True)
        msgbox_double.reset(records)

    def path(self, relative):
        return os.path.join(self.dir, *relative.replace("\\", "/").split("/"))

    def make(self, files=(), log=None, strings=None, register=True):
        """Creates the folder, the program files, `files` (relative or C:
        paths, with "/" or "\\"), install.log from `log` (bytes or a list of
        lines written with CRLF; None writes no log) and the keys."""
        os.makedirs(os.path.join(self.dir, "Media"), exist_ok=True)
        shutil.copyfile(uninstaller_exe(), os.path.join(self.dir, "uninstall.exe"))
        msgbox_double.install(self.dir)
        with open(os.path.join(self.dir, "Media", "strings.txt"), "wb") as f:
            f.write(strings if strings is not None else strings_txt())
        for name in files:
            self.add_file(name)
        if log is not None:
            if not isinstance(log, bytes):
                log = "".join(line + "\r\n" for line in log).encode(ANSI)
            with open(self.path("install.log"), "wb") as f:
                f.write(log)
        if register:
            self.register()
        return self

    def host(self, name):
        """Host path of a relative name or of a path on C:."""
        if len(name) > 2 and name[1] == ":":
            return self.session.c_path(name)
        return self.path(name)

    def add_file(self, name, content=b"data", read_only=False):
        target = self.host(name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content)
        if read_only:
            os.chmod(target, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        return target

    def register(self, install_dir=None):
        """Replaces the product's keys by those setup writes, in one import.
        `install_dir` overrides the InstallDir text."""
        def text(value):
            return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
        install_dir = self.win_dir if install_dir is None else install_dir
        lines = ["Windows Registry Editor Version 5.00", "",
                 "[-" + long_root(USER_KEY) + "]", "[-" + long_root(UNINSTALL_KEY) + "]", "",
                 "[" + long_root(USER_KEY) + "]",
                 '"InstallDir"=' + text(install_dir),
                 '"MediaDir"="MediaEngl"',
                 '"VersionString"="1.0"', "",
                 "[" + long_root(UNINSTALL_KEY) + "]",
                 '"DisplayName"="Ventralis Demo"',
                 '"UninstallString"=' + text(self.win_dir + "\\uninstall.exe"), ""]
        reg_file = os.path.join(self.session.dir, "keys.reg")
        with open(reg_file, "wb") as f:
            f.write(b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))
        result = self.session.wine("reg", "import", harness.windows_path(reg_file))
        if result.returncode != 0:
            raise RuntimeError("reg import failed: " + result.stderr.decode(errors="replace"))

    def start(self, *answers):
        """Queues the double's answers and starts the uninstaller."""
        msgbox_double.queue_answers(self.records, *answers)
        return self.session.start(self.win_dir + "\\uninstall.exe",
                                  env={msgbox_double.ENV_DIR: harness.windows_path(self.records)})

    def run(self, *answers, timeout=120):
        """Runs the uninstaller to its end; its exit code (0..255)."""
        return self.session.wait(self.start(*answers), timeout)

    def calls(self):
        return msgbox_double.calls(self.records)

    def registered(self):
        """(InstallDir, DisplayName), None for what is missing."""
        return (self.session.reg_query(USER_KEY, "InstallDir"),
                self.session.reg_query(UNINSTALL_KEY, "DisplayName"))


def long_root(key):
    return key.replace("HKCU\\", "HKEY_CURRENT_USER\\").replace("HKLM\\", "HKEY_LOCAL_MACHINE\\")


def tree(folder):
    """Every file and folder below `folder`, as relative paths with "/"."""
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def script_folders(session):
    """The uninstaller's private batch folders (named by a GUID) in the
    Windows folder's Temp, where an elevated run puts them."""
    temp = session.c_path(r"C:\windows\temp")
    if not os.path.isdir(temp):
        return []
    return [name for name in os.listdir(temp) if re.fullmatch(r"\{[0-9A-Fa-f-]{36}\}", name)]
