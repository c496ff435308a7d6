"""The menu actions that reach outside setup, under Wine on a copy of the
demo medium whose MsgBox.exe is the recording double: the reader offer
before the manual with the medium's own reader installer, the folder
browser, and the language step waiting for the disc."""
import os
import stat
import time
import unittest

from PIL import Image

import harness
import installer_log
import medium_copy
import msgbox_double

X0, Y0 = 237, 164
MANUAL_BUTTON = (107, 368)
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
BROWSE_BUTTON = (275, 349)
FIELD = (75, 311, 480, 331)
READER_KEY = r"HKCU\SOFTWARE\Adobe\Acrobat Reader"


def browser_hook(wine, folder):
    """Points Wine's browser launcher (which opens PDF files) at a script
    that logs what it was given; returns the log's path."""
    log = os.path.join(folder, "browser.log")
    script = os.path.join(folder, "log-browser")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{log}"\n')
    os.chmod(script, os.stat(script).st_mode | stat.S_IEXEC)
    wine.reg_add(r"HKCU\Software\Wine\WineBrowser", "Browsers", script)
    return log


def lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


class Actions(unittest.TestCase):
    def start_setup(self, wine):
        """Starts setup from the medium (the launcher run) from a current
        directory elsewhere; returns the installer's window."""
        self.assertEqual(0, wine.run("D:\\disc\\setup.exe", timeout=60))
        window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
        wine.focus(window)
        time.sleep(1)
        return window

    def click(self, wine, x, y):
        wine.click(X0 + x, Y0 + y)

    def test_reader_offer_before_the_manual(self):
        root, disc = medium_copy.make("actions-reader")
        msgbox_double.queue_answers(disc, 0, 1)
        with harness.Session("actions-reader") as wine:
            log = browser_hook(wine, root)
            wine.map_cdrom(root)
            window = self.start_setup(wine)
            opened = lambda n: harness.wait_until(
                lambda: sum("manual.pdf" in l for l in lines(log)) >= n, 30, 0.3, f"manual opened {n} times")
            reader_runs = lambda: installer_log.starts(wine, "ReaderSetup.exe")

            # No: no installer, the manual opens anyway.
            self.click(wine, *MANUAL_BUTTON)
            opened(1)
            offer = msgbox_double.calls(disc)
            self.assertEqual(1, len(offer))
            self.assertEqual("2", offer[0][0])
            self.assertEqual("The manual needs a PDF reader. Install one now?", offer[0][3])
            self.assertEqual([], reader_runs())

            # Yes: the medium's reader installer runs with an empty argument
            # text and is waited for, then the manual opens.
            wine.focus(window)
            self.click(wine, *MANUAL_BUTTON)
            opened(2)
            self.assertEqual([("ReaderSetup.exe", "")], reader_runs())
            self.assertIsNotNone(wine.reg_query(READER_KEY, "Installed"), "setup waited for the installer to end")

            # The reader it registered is found: no question any more.
            wine.focus(window)
            self.click(wine, *MANUAL_BUTTON)
            opened(3)
            self.assertEqual(2, len(msgbox_double.calls(disc)))
            self.assertEqual(1, len(reader_runs()))

    def test_a_close_while_a_question_waits_ends_setup(self):
        """Alt+F4 while the reader offer is open: the answer that comes after
        the window is gone starts nothing, setup ends with the question, and
        its single-instance lock is free for the next start."""
        root, disc = medium_copy.make("actions-close")
        msgbox_double.queue_answers(disc, "1 after 5000")
        installers = lambda: [c for c in harness.wine_processes(wine) if "-CDPath" in c]
        with harness.Session("actions-close") as wine:
            log = browser_hook(wine, root)
            wine.map_cdrom(root)
            window = self.start_setup(wine)
            self.click(wine, *MANUAL_BUTTON)
            harness.wait_until(lambda: msgbox_double.calls(disc), 30, 0.2, "the reader offer")
            wine.focus(window)
            wine.key("alt+F4")
            harness.wait_until(lambda: not installers(), 60, 0.3, "setup to end after the question")
            self.assertEqual([], installer_log.starts(wine), "no reader installer after the close")
            self.assertEqual([], [l for l in lines(log) if "manual.pdf" in l], "no manual after the close")

            self.start_setup(wine)
            self.assertEqual(1, len(installers()))

    def test_folder_browser(self):
        root, disc = medium_copy.make("actions-browse")
        with harness.Session("actions-browse") as wine:
            wine.map_cdrom(root)
            window = self.start_setup(wine)
            self.click(wine, *INSTALL_BUTTON)
            time.sleep(0.5)
            self.click(wine, *ACCEPT_BUTTON)
            time.sleep(0.5)
            shots = harness.scratch_dir("actions-browse-shots")

            def field(name):
                image = Image.open(wine.screenshot(os.path.join(shots, name + ".png"))).convert("RGB")
                return image.crop((X0 + FIELD[0], Y0 + FIELD[1], X0 + FIELD[2], Y0 + FIELD[3])).tobytes()

            before = {field("before")}
            # Closing the browser without a choice keeps the folder.
            self.click(wine, *BROWSE_BUTTON)
            browser = wine.wait_window(name="^Browse for Folder$", timeout=30)
            wine.focus(browser)
            wine.key("Escape")
            harness.wait_until(lambda: not wine.find_windows(name="^Browse for Folder$"), 30, 0.3, "the browser to close")
            wine.focus(window)
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                before.add(field("after-cancel"))
                time.sleep(0.2)
            self.assertLessEqual(len(before), 2, "only the caret blinks")
            self.assertTrue(wine.find_windows(name="^Ventralis Demo$"))

    def test_language_step_waits_for_the_disc(self):
        root, disc = medium_copy.make("actions-disc")
        strings = os.path.join(disc, "MediaEngl", "strings.txt")
        kept = strings + ".away"
        os.rename(strings, kept)
        with harness.Session("actions-disc") as wine:
            wine.map_cdrom(root)
            setup = wine.start("D:\\disc\\setup.exe", "-CDPath", "D:\\disc\\")
            prompt = "^Installation$"  # the system box has the start-up caption
            box = wine.wait_window(name=prompt, timeout=60)
            wine.focus(box)
            wine.key("Return")
            # Still no disc: a new attempt and a new box, and the installer
            # has not gone on (Wine keeps a closed window about 2 s).
            time.sleep(3)
            self.assertTrue(wine.find_windows(name=prompt), "a new prompt")
            self.assertFalse(wine.find_windows(name="^Ventralis Demo$"))
            os.rename(kept, strings)
            box = wine.wait_window(name=prompt, timeout=30)
            wine.focus(box)
            wine.key("Return")
            window = wine.wait_window(name="^Ventralis Demo$", timeout=60)
            self.assertIsNone(setup.poll())
            self.assertEqual("MediaEngl", wine.reg_query(r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo", "MediaDir"))


if __name__ == "__main__":
    unittest.main()
