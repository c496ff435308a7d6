"""The uninstaller's batch file removes the program and its folder once the
program has ended, whatever characters the folder's path holds, also when
something still holds the folder for a moment. The batch lives in a private
folder of its own in the Windows folder's Temp, which goes with it; a file
someone left as "c:\\$$uninst$$.bat" is never used."""
import os
import signal
import time
import unittest

import harness
import msgbox_double
from installation import ANSI, CONFIRMATION, SUCCESS, Installation, script_folders

FILES = ["Data\\level1.pak", "Data\\Maps\\m1.map", "VentralisDemo.exe"]
LOG = FILES + ["MsgBox.exe", "uninstall.exe", "Media\\strings.txt", "Media"]
ROOT_SCRIPT = r"C:\$$uninst$$.bat"


class SelfRemoval(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = harness.Session("uninstall-self-removal").__enter__()
        cls.records = harness.scratch_dir("uninstall-self-removal")

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def uninstall_everything(self, win_dir, strings=None, unlisted=(), boxes=(CONFIRMATION, SUCCESS)):
        s = self.session
        install = Installation(s, win_dir, self.records).make(FILES, LOG, strings)
        for name in unlisted:
            install.add_file(name)
        proc = install.start(1, "1 after 2000")
        harness.wait_until(lambda: len(install.calls()) == 2 or proc.poll() is not None, 120,
                           what="the success box")
        self.assertEqual(list(boxes), install.calls())
        # The program waits for the box: no batch file yet, its file in place.
        self.assertEqual({"uninstall.exe", "MsgBox.exe", "install.log"}, set(os.listdir(install.dir)))
        self.assertEqual([], script_folders(s))
        self.assertEqual(0, s.wait(proc, 60))
        harness.wait_until(lambda: not os.path.exists(install.dir), 60, what="the batch removing " + win_dir)
        harness.wait_until(lambda: not script_folders(s), 30, what="the batch file removing itself and its folder")
        self.assertEqual((None, None), install.registered())
        return install

    def test_odd_folder_names(self):
        for win_dir in (r"C:\Program Files\100% Fun & (Games)\Ventralis Demo",
                        "C:\\Jeux vid\u00e9o\\Ventralis Demo",
                        "C:\\Gry\\\u0141\u00f3d\u017a \u03a9"):     # has no form in the OEM code page
            with self.subTest(win_dir):
                self.uninstall_everything(win_dir)

    def test_with_the_string_table_of_the_medium(self):
        with open(os.path.join(os.environ["KFR_SOURCE_DIR"], "tools", "medium", "Media", "strings.txt"), "rb") as f:
            strings = f.read()
        texts = dict(line.split(" ", 1) for line in strings.decode(ANSI).split("\r\n") if line)
        for key in ("STR_APP_TITLE", "STR_YES", "STR_NO", "MSG_CONFIRM_UNINSTALL", "MSG_UNINSTALL_SUCCESS",
                    "MSG_UNINSTALL_FAIL"):
            self.assertTrue(texts.get(key), key)
        title = texts["STR_APP_TITLE"]
        confirmation = ["2", title, "(60,12,268,18)", texts["MSG_CONFIRM_UNINSTALL"], "(8,70,376,32)",
                        texts["STR_YES"], "(74,170,110,17)", texts["STR_NO"], "(204,170,110,17)"]
        success = ["1", title, "(60,12,268,18)", texts["MSG_UNINSTALL_SUCCESS"], "(8,70,376,32)",
                   texts["STR_YES"], "(140,170,110,17)", "", "(0,0,0,0)"]
        # What the game leaves behind goes through the extra paths.
        extra = [texts[key] for key in texts if key.startswith("DEL_FILE_NAME_")]
        self.assertTrue(extra)
        left_by_game = [name if "." in name else name + "\\x" for name in extra]
        self.uninstall_everything(r"C:\Games\Ventralis Demo", strings, left_by_game, (confirmation, success))

    def test_a_planted_root_script_is_never_used(self):
        # Anyone may write to the drive's root: a file left there under the
        # batch's old name is neither run, nor written, nor deleted.
        root_script = self.session.c_path(ROOT_SCRIPT)
        marker = self.session.c_path(r"C:\planted-ran.txt")
        foreign = b"echo ran > C:\\planted-ran.txt\r\n"
        with open(root_script, "wb") as f:
            f.write(foreign)
        try:
            self.uninstall_everything(r"C:\Games\Ventralis Demo")
            with open(root_script, "rb") as f:
                self.assertEqual(foreign, f.read())
            self.assertFalse(os.path.exists(marker))
        finally:
            os.remove(root_script)

    def test_folder_in_use_for_a_moment(self):
        # Another process whose current folder is the installation folder,
        # as the ending uninstaller's own can be for a moment: the batch
        # keeps trying the folder and removes it once that process has ended.
        s = self.session
        install = Installation(s, r"C:\Games\Ventralis Demo", self.records).make(FILES, LOG)
        holder_dir = harness.scratch_dir("uninstall-self-removal-holder")
        msgbox_double.install(holder_dir, "holder.exe")
        msgbox_double.queue_answers(holder_dir, "0 after 120000")
        holder = s.start(os.path.join(holder_dir, "holder.exe"), cwd=install.dir,
                         env={msgbox_double.ENV_DIR: harness.windows_path(holder_dir)})
        harness.wait_until(lambda: msgbox_double.calls(holder_dir), 60, what="the holder running")

        self.assertEqual(0, install.run(1, 1))
        self.assertEqual([CONFIRMATION, SUCCESS], install.calls())
        harness.wait_until(lambda: not os.path.exists(install.path("uninstall.exe")), 60,
                           what="the batch file deleting uninstall.exe")
        time.sleep(2)  # the batch's first tries at the folder, which is in use
        self.assertEqual([], os.listdir(install.dir))
        # Meanwhile the batch waits in its private folder, alone there.
        folders = script_folders(s)
        self.assertEqual(1, len(folders))
        private = s.c_path("C:\\windows\\temp\\" + folders[0])
        self.assertEqual(["$$uninst$$.bat"], os.listdir(private))
        os.killpg(holder.pid, signal.SIGKILL)
        holder.wait()
        harness.wait_until(lambda: not os.path.exists(install.dir), 30, what="a later try removing the folder")
        harness.wait_until(lambda: not os.path.exists(private), 30, what="the batch removing its own folder")


if __name__ == "__main__":
    unittest.main()
