"""The sound system's real DirectSound player under Wine: tunes of distinct
tones, decoded from Ogg Vorbis, played by sound_probe into the session's
capture file. What was heard must be the decoded PCM in order, without gaps
or skips, repeating when looping (static buffers, streamed rings, and a short
streamed sound), and ending once without; with no sound device the program
goes on silently."""
import os
import time
import unittest

import capture
import harness
import sound_fixtures

PROBE = os.environ.get("KFR_SOUND_PROBE", "")
MIN_CORRELATION = 0.95


class Tune:
    def __init__(self, table, work):
        self.tones = table["tones"]
        self.seconds = table["step"] * len(table["tones"])
        wav = os.path.join(work, table["name"] + ".wav")
        self.ogg = os.path.join(work, table["name"] + ".ogg")
        sound_fixtures.tune_wav(table, wav)
        sound_fixtures.ogg_with_reference(wav, self.ogg, os.path.join(work, table["name"] + ".raw"), 4242)
        self.reference = capture.decode_to_capture_rate(self.ogg, os.path.join(work, table["name"] + ".f32"))


class Player(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = harness.scratch_dir("audio-player")
        cls.static = Tune(sound_fixtures.STATIC_TUNE, cls.work)
        cls.streamed = Tune(sound_fixtures.STREAMED_TUNE, cls.work)

    def play(self, name, tune, category, loop, heard_seconds=None):
        """Plays `tune` with the probe; with `heard_seconds` until that much
        has been captured, else until the sound ends by itself. Returns the
        probe's output lines and the captured sound."""
        stop = os.path.join(self.work, name + ".stop")
        output = os.path.join(self.work, name + ".out")
        with harness.Session("audio-" + name) as wine:
            with open(output, "wb") as out:
                probe = wine.start(PROBE, harness.windows_path(tune.ogg), category, 1 if loop else 0,
                                   harness.windows_path(stop), 60000, stdout=out)
                if heard_seconds is not None:
                    harness.wait_until(
                        lambda: capture.count_nonzero(wine.sound_file) >= heard_seconds * capture.RATE,
                        60, 0.3, f"{heard_seconds} s of sound")
                    open(stop, "w").close()
                rc = wine.wait(probe, 60)
            # The device keeps writing until the process is gone.
            time.sleep(0.5)
            heard = capture.sounding(capture.read_capture(wine.sound_file))
        with open(output) as f:
            lines = f.read().split()
        self.assertEqual(0, rc, lines)
        return lines, heard

    def assert_in_order(self, heard, tune, looping):
        lag, first = capture.find_lag(heard, tune.reference)
        self.assertGreater(first, MIN_CORRELATION, "the start of the tune")
        self.assertLess(lag, 200, "the sound starts at the tune's start")
        poor = [(round(at / capture.RATE, 2), round(c, 3))
                for at, c in capture.window_matches(heard, tune.reference, lag, looping)
                if c < MIN_CORRELATION]
        self.assertEqual([], poor, "windows (s, correlation) that do not follow the tune")

    def test_looping_tunes_repeat_without_a_gap(self):
        cases = (("static", self.static, 0, 2.6),
                 ("streamed", self.streamed, 0, 2.4),
                 ("short-stream", self.static, 1, 2.6))
        for name, tune, category, rounds in cases:
            with self.subTest(name):
                lines, heard = self.play(name, tune, category, True, heard_seconds=rounds * tune.seconds)
                self.assertEqual(["device", "1", "stopped"], lines)
                self.assertGreaterEqual(len(heard), rounds * tune.seconds * capture.RATE)
                self.assertLess(capture.longest_silence(heard), capture.RATE // 100, "no gap")
                melody = capture.melody(capture.tone_runs(heard, tune.tones))
                self.assertEqual((tune.tones * 4)[:len(melody)], melody)
                self.assertGreaterEqual(len(melody), 2 * len(tune.tones) + 1, "the start again after the end")
                self.assert_in_order(heard, tune, looping=True)

    def test_a_streamed_tune_without_loop_plays_once_and_stops(self):
        lines, heard = self.play("once", self.streamed, 0, False)
        self.assertEqual(["device", "1", "ended"], lines)
        melody = capture.melody(capture.tone_runs(heard, self.streamed.tones))
        # The stream stops at the refill before its end would pass: the last
        # tone may be cut short, nothing repeats.
        self.assertEqual(self.streamed.tones[:len(melody)], melody)
        self.assertGreaterEqual(len(melody), len(self.streamed.tones) - 1)
        self.assertLessEqual(len(heard), len(self.streamed.reference) + capture.RATE // 10)
        self.assert_in_order(heard, self.streamed, looping=False)

    def test_without_a_sound_device_sounds_are_silent(self):
        stop = os.path.join(self.work, "silent.stop")
        output = os.path.join(self.work, "silent.out")
        with harness.Session("audio-silent") as wine:
            wine.reg_add(r"HKCU\Software\Wine\Drivers", "Audio", "")
            with open(output, "wb") as out:
                rc = wine.run(PROBE, harness.windows_path(self.static.ogg), 0, 0,
                              harness.windows_path(stop), 20000, stdout=out, timeout=60)
            self.assertEqual(0, capture.count_nonzero(wine.sound_file))
        with open(output) as f:
            self.assertEqual(["device", "0", "ended"], f.read().split())
        self.assertEqual(0, rc)


if __name__ == "__main__":
    unittest.main()
