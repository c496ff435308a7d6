"""The unpacking under Wine, driven by clicks from the main menu on a copy of
the demo medium whose MsgBox.exe is the recording double: the files on disk,
the title and the slides while it runs, the disk prompt, cancel, a broken
package, the space and folder checks, a close in the middle, and a package
whose entries are links or names that would leave the folder."""
import filecmp
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import zlib

from PIL import Image

import harness
import medium_copy
import msgbox_double

PROBE = os.environ.get("KFR_WINDOW_PROBE", "")
FOLDER_PROBE = os.environ.get("KFR_FOLDER_PROBE", "")
X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)
CANCEL_BUTTON = (275, 346)
CONTINUE_BUTTON = (276, 349)
SLIDES = (4, 110, 4 + 542, 110 + 161)
INSTALL_DIR = "C:\\Program Files\\KestrelForge\\Ventralis Demo"
PRODUCT = "Ventralis Demo Installation"


def packages(disc):
    """(marker, archive path on the host) of every PATH_SOURCE entry, in order."""
    values = medium_copy.strings(disc)
    found = []
    for n in range(128):
        text = values.get(f"PATH_SOURCE{n}", "")
        marker, colon, rest = text.partition(":")
        if colon and " " in rest:
            found.append((marker, os.path.join(disc, rest.split(" ")[0].replace("\\", "/"))))
    return found


def vint(data, at):
    """A RAR5 variable-length number at `at`: (value, position after it)."""
    value, shift = 0, 0
    while True:
        byte = data[at]
        value |= (byte & 0x7F) << shift
        at, shift = at + 1, shift + 7
        if not byte & 0x80:
            return value, at


def rename_entries(archive, renames):
    """Gives entries of a RAR5 archive names rar itself never stores: each
    name in `renames` is replaced by its same-length value, the entry's host
    is made Windows (the library keeps a Windows entry's colons, where it
    turns a Unix entry's into "_"), and the header's CRC32 is made afresh."""
    with open(archive, "rb") as f:
        data = bytearray(f.read())
    at, done = 8, set()  # after the signature
    while at < len(data):
        size, body = vint(data, at + 4)
        end = body + size
        kind, rest = vint(data, body)
        flags, rest = vint(data, rest)
        if flags & 1:
            _, rest = vint(data, rest)
        packed = 0
        if flags & 2:
            packed, rest = vint(data, rest)
        if kind == 2:  # a file header
            file_flags, rest = vint(data, rest)
            _, rest = vint(data, rest)  # unpacked size
            _, rest = vint(data, rest)  # attributes
            rest += (4 if file_flags & 2 else 0) + (4 if file_flags & 4 else 0)
            _, host = vint(data, rest)  # compression information
            length, name = vint(data, host + 1)
            new = renames.get(data[name:name + length].decode())
            if new is not None:
                assert length == len(new.encode()) and data[host] == 1
                data[name:name + length] = new.encode()
                data[host] = 0
                data[at:at + 4] = zlib.crc32(bytes(data[at + 4:end])).to_bytes(4, "little")
                done.add(new)
        at = end + packed
    assert done == set(renames.values()), done
    with open(archive, "wb") as f:
        f.write(data)


def hostile_package(work, archive):
    """A package whose entries try to leave the installation folder: links
    (a file link climbing out, a folder link to an absolute target) and
    names that climb, are rooted, carry a drive, a UNC or "\\?\" prefix, or
    name a stream; plain files before and after them. Every hostile name
    holds "kfr-evil"."""
    source = os.path.join(work, "hostile-source")
    os.makedirs(os.path.join(source, "first"))
    with open(os.path.join(source, "first", "before.txt"), "w") as f:
        f.write("before\n")
    hostile = ["../kfr-evil-up.txt", "/tmp/kfr-evil-root.txt", "C:/kfr-evil-drive.txt", "C:kfr-evil-relative.txt",
               "//srv/s/kfr-evil-unc.txt", "//?/C:/kfr-evil-long.txt", "kfr-evil-stream.txt:hidden"]
    # Stored first under a harmless name of the same length.
    renames = {chr(ord("a") + n) * (len(name) - 1) + "_": name for n, name in enumerate(hostile)}
    for placeholder in renames:
        with open(os.path.join(source, placeholder), "w") as f:
            f.write("evil\n")
    os.symlink("../../../kfr-evil-linked.txt", os.path.join(source, "kfr-evil-link.txt"))
    os.symlink("C:/windows", os.path.join(source, "kfr-evil-dirlink"))
    with open(os.path.join(source, "zz-after.txt"), "w") as f:
        f.write("after\n")
    names = ["first", "first/before.txt"] + list(renames) + ["kfr-evil-link.txt", "kfr-evil-dirlink", "zz-after.txt"]
    subprocess.run(["rar", "a", "-idq", "-m0", "-ol", archive] + names, cwd=source, check=True)
    rename_entries(archive, renames)
    return len("before\n") + len("after\n")


def tree(folder):
    """Relative paths below `folder`, folders with a trailing "/"."""
    found = set()
    for top, dirs, files in os.walk(folder):
        rel = os.path.relpath(top, folder)
        for d in dirs:
            found.add(os.path.normpath(os.path.join(rel, d)) + "/")
        for f in files:
            found.add(os.path.normpath(os.path.join(rel, f)))
    return found


class Unpacking(unittest.TestCase):
    def start(self, wine, root):
        wine.map_cdrom(root)
        self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        return window

    def click(self, wine, x, y):
        wine.click(X0 + x, Y0 + y)
        time.sleep(0.5)

    def to_options(self, wine):
        self.click(wine, *INSTALL_BUTTON)
        self.click(wine, *ACCEPT_BUTTON)

    def install_until_asked(self, wine, root, disc, what="the disk prompt"):
        """Starts setup, clicks through to the install button and waits for
        the first MsgBox.exe call; the window and that call."""
        window = self.start(wine, root)
        self.to_options(wine)
        self.click(wine, *OPTIONS_INSTALL)
        return window, harness.wait_until(lambda: msgbox_double.calls(disc), 60, 0.2, what)[0]

    def installed(self, wine):
        return wine.c_path(INSTALL_DIR)

    def acl(self, wine, path):
        out = wine.start(FOLDER_PROBE, "acl", path, stdout=subprocess.PIPE)
        return out.communicate(timeout=60)[0].decode("utf-8").strip()

    def wait_title(self, wine, window, pattern, timeout=60):
        return harness.wait_until(lambda: re.search(pattern, wine.window_title(window)), timeout, 0.1,
                                  f"title {pattern}")

    def slides(self, wine, name):
        shot = wine.screenshot(os.path.join(wine.dir, name + ".png"))
        return Image.open(shot).convert("RGB").crop(
            (X0 + SLIDES[0], Y0 + SLIDES[1], X0 + SLIDES[2], Y0 + SLIDES[3])).tobytes()

    def expected_tree(self, disc):
        """What the packages hold, unpacked on the host by the UnRAR tool:
        an independent model of the result."""
        out = tempfile.mkdtemp(prefix="kfr-expected-")
        self.addCleanup(shutil.rmtree, out, True)
        for _, archive in packages(disc):
            subprocess.run(["unrar", "x", "-o+", "-idq", archive, out + "/"], check=True)
        return out

    def assert_same_files(self, expected, actual, extra=()):
        self.assertEqual(tree(expected) | set(extra), tree(actual))
        for rel in tree(expected):
            if not rel.endswith("/"):
                self.assertTrue(filecmp.cmp(os.path.join(expected, rel), os.path.join(actual, rel), shallow=False),
                                rel)

    def test_a_disk_swap_unpacks_everything_with_progress_and_slides(self):
        root, disc = medium_copy.make("unpack-swap")
        away = os.path.join(disc, "cd2.away")
        os.rename(os.path.join(disc, "cd2"), away)
        # The prompt for the second disk stays open a while, then says yes.
        msgbox_double.queue_answers(disc, "1 after 4000", "1 after 1000")
        with harness.Session("unpack-swap") as wine:
            window = self.start(wine, root)
            slide_one = self.slides(wine, "menu")
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            prompt = harness.wait_until(lambda: msgbox_double.calls(disc), 60, 0.2, "the disk prompt")
            title = wine.window_title(window)
            shown = re.search(r"^Ventralis Demo Installation - \((\d+\.\d)%\)$", title)
            self.assertTrue(shown, title)
            self.assertGreater(float(shown.group(1)), 1.1, "the first disk's share is done")
            self.assertLess(float(shown.group(1)), 100.0)
            during = self.slides(wine, "during")
            self.assertNotEqual(slide_one, during)
            values = medium_copy.strings(disc)
            self.assertEqual(values["MSG_INSERT_DISK"] + " cd2", prompt[0][3])

            # Still missing after the first yes: asked again with the same text.
            harness.wait_until(lambda: len(msgbox_double.calls(disc)) >= 2, 30, 0.2, "the second prompt")
            self.assertEqual(prompt[0][3], msgbox_double.calls(disc)[1][3])
            os.rename(away, os.path.join(disc, "cd2"))
            self.wait_title(wine, window, r"^" + PRODUCT + r"$")
            time.sleep(1)
            self.assertEqual(2, len(msgbox_double.calls(disc)))
            after = self.slides(wine, "quality")
            self.assertNotEqual(during, after, "the quality screen follows")

            expected = self.expected_tree(disc)
            main = medium_copy.strings(disc)["PATH_MAIN_EXECUTABLE"]
            self.assert_same_files(expected, self.installed(wine), extra={main})

    def test_refusing_the_disk_removes_everything_and_returns_to_the_menu(self):
        root, disc = medium_copy.make("unpack-refuse")
        os.rename(os.path.join(disc, "cd2"), os.path.join(disc, "cd2.away"))
        msgbox_double.queue_answers(disc, "0")
        with harness.Session("unpack-refuse") as wine:
            self.start(wine, root)
            menu = self.slides(wine, "menu")
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            harness.wait_until(lambda: msgbox_double.calls(disc), 60, 0.2, "the disk prompt")
            harness.wait_until(lambda: not os.path.exists(self.installed(wine)), 60, 0.3, "the removal")
            time.sleep(1)
            self.assertEqual(menu, self.slides(wine, "menu-again"))
            # The company folder setup made above the installation folder
            # goes once emptied; Program Files, which it found, stays.
            company = os.path.dirname(self.installed(wine))
            self.assertFalse(os.path.exists(company), "the emptied folder setup made goes too")
            self.assertTrue(os.path.isdir(os.path.dirname(company)), "the folder setup found stays")

    def test_refusing_the_disk_removes_read_only_and_deep_entries_too(self):
        root, disc = medium_copy.make("unpack-shapes")
        # An extra package on the first disk: a file made read-only, and a file
        # whose path in the installation folder is longer than MAX_PATH.
        source = os.path.join(root, "extra-source")
        deep = os.path.join(*(["Deep"] + ["level-%02d-%s" % (i, "x" * 20) for i in range(9)]))
        os.makedirs(os.path.join(source, deep))
        with open(os.path.join(source, deep, "far.txt"), "w") as f:
            f.write("far away\n")
        with open(os.path.join(source, "locked.txt"), "w") as f:
            f.write("read-only\n")
        subprocess.run(["rar", "a", "-r", "-idq", "-ep1", os.path.join(disc, "cd1", "extra.rar"), source + "/"],
                       check=True)
        self.assertGreater(len(INSTALL_DIR) + len("\\") + len(deep) + len("\\far.txt"), 260)
        with open(os.path.join(disc, "MediaEngl", "strings.txt"), "ab") as f:
            f.write(b"PATH_SOURCE2 cd1:cd1\\extra.rar 19\r\n")
        os.rename(os.path.join(disc, "cd2"), os.path.join(disc, "cd2.away"))
        msgbox_double.queue_answers(disc, "0 after 3000")
        with harness.Session("unpack-shapes") as wine:
            self.install_until_asked(wine, root, disc)
            unpacked = tree(self.installed(wine))
            self.assertIn("locked.txt", unpacked)
            self.assertIn(os.path.join(deep, "far.txt"), unpacked)
            # rar keeps no Windows attributes from a Unix source: the file
            # is made read-only in place (Wine shows a file without write
            # permission as read-only).
            os.chmod(os.path.join(self.installed(wine), "locked.txt"), 0o444)
            harness.wait_until(lambda: not os.path.exists(self.installed(wine)), 60, 0.3, "the removal")

    def test_cancel_declined_goes_on_and_confirmed_removes(self):
        root, disc = medium_copy.make("unpack-cancel")
        away = os.path.join(disc, "cd2.away")
        os.rename(os.path.join(disc, "cd2"), away)
        # Disk prompt (held open), the cancel question: no. Then again with yes.
        msgbox_double.queue_answers(disc, "1 after 5000", "0")
        with harness.Session("unpack-cancel") as wine:
            window, _ = self.install_until_asked(wine, root, disc)
            wine.focus(window)
            self.click(wine, *CANCEL_BUTTON)
            harness.wait_until(lambda: len(msgbox_double.calls(disc)) >= 2, 30, 0.2, "the cancel question")
            question = msgbox_double.calls(disc)[1]
            self.assertEqual(["2", "Ventralis Demo", "(60,12,268,18)", medium_copy.strings(disc)["MSG_ARE_YOU_SURE"],
                              "(8,70,376,32)"], question[:5])
            os.rename(away, os.path.join(disc, "cd2"))
            self.wait_title(wine, window, r"^" + PRODUCT + r"$")
            self.assertTrue(os.path.isdir(self.installed(wine)), "declined: the unpacking went on")

    def test_cancel_confirmed_between_packages_leaves_nothing(self):
        root, disc = medium_copy.make("unpack-cancel-yes")
        away = os.path.join(disc, "cd2.away")
        os.rename(os.path.join(disc, "cd2"), away)
        msgbox_double.queue_answers(disc, "1 after 5000", "1")
        with harness.Session("unpack-cancel-yes") as wine:
            window = self.start(wine, root)
            menu = self.slides(wine, "menu")
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            harness.wait_until(lambda: msgbox_double.calls(disc), 60, 0.2, "the disk prompt")
            wine.focus(window)
            self.click(wine, *CANCEL_BUTTON)
            harness.wait_until(lambda: len(msgbox_double.calls(disc)) >= 2, 30, 0.2, "the cancel question")
            os.rename(away, os.path.join(disc, "cd2"))
            harness.wait_until(lambda: not os.path.exists(self.installed(wine)), 60, 0.3, "the removal")
            time.sleep(1)
            self.assertEqual(2, len(msgbox_double.calls(disc)), "no further prompt after the cancel")
            self.assertEqual(menu, self.slides(wine, "menu-again"))

            # Start again: the count from the start, to the end.
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            self.wait_title(wine, window, r"^" + PRODUCT + r"$")
            self.assertTrue(os.path.isdir(self.installed(wine)))

    def test_a_broken_package_reports_its_entry_and_keeps_its_files(self):
        root, disc = medium_copy.make("unpack-broken")
        archive = packages(disc)[-1][1]
        with open(archive, "r+b") as f:
            size = os.path.getsize(archive)
            f.seek(size // 2)
            chunk = f.read(64)
            f.seek(size // 2)
            f.write(bytes(b ^ 0x5A for b in chunk))
        with harness.Session("unpack-broken") as wine:
            window = self.start(wine, root)
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            # The system box, captioned with the product's title, from the
            # unpacking thread; the window's own title then stays the product's.
            box = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            out = wine.start(PROBE, "#32770", "Ventralis Demo", "text", stdout=subprocess.PIPE)
            message, _ = out.communicate(timeout=60)
            self.assertRegex(message.decode("utf-8"),
                             r"^Unpack error\. Code: \d+ \(File:.+\)\. Installation will not proceed\r?\n$")
            wine.focus(box)
            wine.key("Return")
            self.wait_title(wine, window, r"^" + PRODUCT + r"$")
            self.assertTrue(tree(self.installed(wine)), "the files stay")

    def test_checks_before_the_unpacking(self):
        root, disc = medium_copy.make("unpack-checks", "INT_SPACE_NEED 99999999\r\n")
        with harness.Session("unpack-checks") as wine:
            _, box = self.install_until_asked(wine, root, disc, "the out-of-space box")
            values = medium_copy.strings(disc)
            free = os.statvfs(wine.c_path("C:\\")).f_bavail * os.statvfs(wine.c_path("C:\\")).f_frsize >> 20
            text = re.fullmatch(re.escape(values["MSG_OUT_OF_SPACE1"] + " 99999999 " + values["MSG_MB"] + " " +
                                          values["MSG_OUT_OF_SPACE2"] + " ") + r"(\d+)" +
                                re.escape(" " + values["MSG_OUT_OF_SPACE3"]), box[3])
            self.assertTrue(text, box[3])
            self.assertLess(abs(int(text.group(1)) - (99999999 - free)), 64)
            self.assertEqual(["1", "(8,70,376,64)", "(140,170,110,17)", "", "(0,0,0,0)"],
                             [box[0], box[4], box[6], box[7], box[8]])
            # The folder check may have made the folder; nothing is in it.
            self.assertEqual(set(), tree(self.installed(wine)))

        # A folder that cannot be made: the wrong-path notice.
        root, disc = medium_copy.make("unpack-wrong-path")
        with harness.Session("unpack-wrong-path") as wine:
            wine.reg_add(r"HKLM\Software\Microsoft\Windows\CurrentVersion", "ProgramFilesDir", "Q:\\Programs")
            _, box = self.install_until_asked(wine, root, disc, "the notice")
            self.assertEqual(medium_copy.strings(disc)["MSG_WRONG_PATH"], box[3])

    def test_links_and_names_leaving_the_folder_are_skipped_and_not_recorded(self):
        root, disc = medium_copy.make("unpack-hostile")
        size = hostile_package(harness.scratch_dir("unpack-hostile-source"), os.path.join(disc, "cd1", "hostile.rar"))
        with open(os.path.join(disc, "MediaEngl", "strings.txt"), "ab") as f:
            f.write(b"PATH_SOURCE2 cd1:cd1\\hostile.rar %d\r\n" % size)
        values = medium_copy.strings(disc)
        with harness.Session("unpack-hostile") as wine:
            # Wine keeps no access lists (below): its trace shows the call.
            trace = os.path.join(wine.dir, "advapi.txt")
            wine.map_cdrom(root)
            with open(trace, "w") as f:
                launcher = wine.start("D:\\disc\\setup.exe", env={"WINEDEBUG": "-all,trace+advapi"}, stderr=f)
            self.assertEqual(0, wine.wait(launcher, timeout=60))
            window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            wine.focus(window)
            time.sleep(1)
            self.to_options(wine)
            self.click(wine, *OPTIONS_INSTALL)
            self.wait_title(wine, window, r"^" + PRODUCT + r"$")
            time.sleep(1)
            self.assertEqual([], msgbox_double.calls(disc), "no prompt and no error")
            self.click(wine, int(values["INT_QUALITY1_X"]) + 10, int(values["INT_QUALITY_Y"]) + 10)
            self.click(wine, *CONTINUE_BUTTON)
            log = os.path.join(self.installed(wine), "install.log")
            harness.wait_until(lambda: os.path.exists(log) and os.path.getsize(log) > 0, 60, 0.3, "install.log")
            time.sleep(2)

            with open(log, "rb") as f:
                recorded = f.read().decode("cp1252").splitlines()
            self.assertIn("first\\before.txt", recorded)
            self.assertIn("zz-after.txt", recorded, "the package goes on after the skipped entries")
            # The library turns every colon into "_" before the name is
            # read: those entries arrive as plain names inside the folder.
            neutral = {"C_\\kfr-evil-drive.txt", "C_kfr-evil-relative.txt", "kfr-evil-stream.txt_hidden"}
            evil = {line for line in recorded if "kfr-evil" in line}
            self.assertLessEqual(evil, neutral)
            inside = self.installed(wine)
            landed = {os.path.relpath(os.path.join(top, name), inside).replace("/", "\\")
                      for base in (wine.c_path("C:\\"), root)
                      for top, dirs, files in os.walk(base) for name in dirs + files if "kfr-evil" in name}
            self.assertEqual(evil, landed, "nothing else, and nothing outside the installation folder")
            with open(os.path.join(inside, "zz-after.txt")) as f:
                self.assertEqual("after\n", f.read())

            # The folder setup created first, the company folder below
            # Program Files, is given Program Files' kind of list: owner,
            # list and its protection from the parent (0x80000005), once.
            company = INSTALL_DIR.rpartition("\\")[0]
            with open(trace) as f:
                calls = re.findall(r"trace:advapi:SetNamedSecurityInfoW L\"(.*?)\" 1 (-?\d+) ", f.read())
            self.assertEqual([(company.replace("\\", "\\\\"), str(-0x7FFFFFFB))], calls)
            # Wine 8 answers the call with success but keeps no list: it
            # reads back the list it makes from the Unix mode. Where lists
            # are kept (Windows, a Wine that stores them in an extended
            # attribute), the folder and what it holds are read back.
            listed = self.acl(wine, company)
            if listed.startswith("O:BA"):
                self.assertEqual("O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", listed)
                inherited = "O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1200a9;;;BU)"
                self.assertEqual(inherited, self.acl(wine, INSTALL_DIR))

    def test_closing_in_the_middle_leaves_nothing(self):
        root, disc = medium_copy.make("unpack-close")
        os.rename(os.path.join(disc, "cd2"), os.path.join(disc, "cd2.away"))
        msgbox_double.queue_answers(disc, "1 after 4000")
        with harness.Session("unpack-close") as wine:
            window, _ = self.install_until_asked(wine, root, disc)
            self.assertTrue(os.path.isdir(self.installed(wine)))
            wine.focus(window)
            wine.key("alt+F4")
            installers = lambda: [c for c in harness.wine_processes(wine) if "-CDPath" in c]
            harness.wait_until(lambda: not installers(), 60, 0.3, "setup to end")
            self.assertFalse(os.path.exists(self.installed(wine)))
            self.assertEqual(1, len(msgbox_double.calls(disc)), "no prompt after the close")


if __name__ == "__main__":
    unittest.main()
