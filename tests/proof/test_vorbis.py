"""vorbisfile, cross-built and run under Wine, decodes an oggenc file to the
same PCM as oggdec --raw."""
import os
import subprocess
import unittest

import harness

PROOF = os.environ.get("KFR_PROOF_EXE", "")


class VorbisProof(unittest.TestCase):
    def test_decodes_like_oggdec(self):
        work = harness.scratch_dir("vorbis")
        wav = os.path.join(work, "tune.wav")
        ogg = os.path.join(work, "tune.ogg")
        reference = os.path.join(work, "reference.raw")
        decoded = os.path.join(work, "decoded.raw")
        # Two seconds of a stereo chord with a sweep, so both channels differ.
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav,
                        "synth", "2", "sine", "220-440", "sine", "330", "gain", "-6"], check=True)
        subprocess.run(["oggenc", "-Q", "-q", "4", "-o", ogg, wav], check=True)
        subprocess.run(["oggdec", "-Q", "--raw", "-o", reference, ogg], check=True)

        with harness.Session("vorbis") as wine:
            out = os.path.join(work, "proof.out")
            with open(out, "wb") as log:
                rc = wine.run(PROOF, harness.windows_path(ogg), harness.windows_path(decoded), stdout=log)
        with open(out) as f:
            channels, rate, samples = map(int, f.read().split())
        self.assertEqual(0, rc)
        self.assertEqual((2, 44100), (channels, rate))
        with open(reference, "rb") as f:
            expected = f.read()
        with open(decoded, "rb") as f:
            actual = f.read()
        self.assertEqual(samples * channels * 2, len(actual))
        self.assertGreater(len(expected), 44100 * 4)
        self.assertTrue(expected == actual, "PCM differs from oggdec --raw")


if __name__ == "__main__":
    unittest.main()
