"""setup's background music under Wine: started from the medium, the
installer run plays Back.ogg from its staging folder, looping, until it is
closed; without a sound device, or with a music file that cannot be
decoded, setup still comes up and runs silently."""
import os
import shutil
import time
import unittest

import capture
import harness

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")
WINDOW = "^Ventralis Demo$"
MIN_CORRELATION = 0.95


def installer_running(wine):
    return any("-CDPath" in cmd for cmd in harness.wine_processes(wine))


def close_setup(test, wine, window):
    wine.focus(window)
    wine.key("alt+F4")
    harness.wait_until(lambda: not installer_running(wine), 30, 0.2, "the installer run to end")
    test.assertEqual([], wine.find_windows(name=WINDOW))


class Music(unittest.TestCase):
    def test_setup_plays_back_ogg_looping_until_it_is_closed(self):
        work = harness.scratch_dir("audio-music")
        music = os.path.join(MEDIUM, "MainMedia", "Back.ogg")
        reference = capture.decode_to_capture_rate(music, os.path.join(work, "back.f32"))
        with harness.Session("audio-music") as wine:
            wine.map_cdrom(MEDIUM)
            self.assertEqual(0, wine.run("D:\\setup.exe", timeout=60))
            window = wine.wait_window(name=WINDOW, timeout=60)
            # Past the end of the music, so that its start has come round again.
            wanted = len(reference) + 5 * capture.RATE
            harness.wait_until(lambda: capture.count_nonzero(wine.sound_file) >= wanted, 90, 0.3,
                               "the music to play through once and start again")
            close_setup(self, wine, window)
            heard = capture.sounding(capture.read_capture(wine.sound_file))

        lag, first = capture.find_lag(heard, reference)
        self.assertGreater(first, MIN_CORRELATION, "the music's start")
        self.assertLess(lag, 200, "the music starts at its beginning")
        windows = capture.window_matches(heard, reference, lag, looping=True)
        self.assertGreater(len(windows) * 4800, wanted - 4800)
        poor = [(round(at / capture.RATE, 2), round(c, 3)) for at, c in windows if c < MIN_CORRELATION]
        self.assertEqual([], poor, "windows (s, correlation) that are not the music in order")

    def test_setup_runs_silently_without_a_device_or_with_a_bad_music_file(self):
        with harness.Session("audio-no-device") as wine:
            wine.map_cdrom(MEDIUM)
            wine.reg_add(r"HKCU\Software\Wine\Drivers", "Audio", "")
            self.assertEqual(0, wine.run("D:\\setup.exe", timeout=60))
            window = wine.wait_window(name=WINDOW, timeout=60)
            time.sleep(2)
            self.assertTrue(installer_running(wine))
            close_setup(self, wine, window)
            self.assertEqual(0, capture.count_nonzero(wine.sound_file))

        # The music comes from the medium only: a bad file in TEMP would be
        # passed by, so the medium's own file is the bad one.
        disc = os.path.join(harness.scratch_dir("audio-bad-music"), "disc")
        shutil.copytree(MEDIUM, disc)
        with open(os.path.join(disc, "MainMedia", "Back.ogg"), "wb") as f:
            f.write(b"OggS" + bytes(4000))
        with harness.Session("audio-bad-music") as wine:
            wine.map_cdrom(disc)
            self.assertEqual(0, wine.run("D:\\setup.exe", timeout=60))
            box = wine.wait_window(name="^sound file is bad$", timeout=60)
            wine.focus(box)
            wine.key("Return")
            harness.wait_until(lambda: not wine.find_windows(name="^sound file is bad$"), 20, 0.2,
                               "the message to close")
            window = wine.wait_window(name=WINDOW, timeout=60)
            time.sleep(2)
            self.assertTrue(installer_running(wine))
            close_setup(self, wine, window)
            self.assertEqual(0, capture.count_nonzero(wine.sound_file))


if __name__ == "__main__":
    unittest.main()
