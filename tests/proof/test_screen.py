"""A window drawn by a Windows program under Wine shows on the headless X
screen: the harness's screenshot has its colour exactly where it is."""
import os
import unittest

from PIL import Image

import harness

PROOF = os.environ.get("KFR_PROOF_EXE", "")
COLOUR = (0x12, 0x9A, 0x56)
X, Y, W, H = 150, 120, 320, 200


class ScreenProof(unittest.TestCase):
    def test_window_colour_in_screenshot(self):
        work = harness.scratch_dir("screen")
        shot = os.path.join(work, "screen.png")
        with harness.Session("screen", screen=(800, 600, 24)) as wine:
            proc = wine.start(PROOF, X, Y, W, H, "%02x%02x%02x" % COLOUR)
            window = wine.wait_window(name="KFR screen proof")
            self.assertEqual("KFR screen proof", wine.window_title(window))

            def painted():
                image = Image.open(wine.screenshot(shot)).convert("RGB")
                return image if image.getpixel((X + W // 2, Y + H // 2)) == COLOUR else None

            image = harness.wait_until(painted, 30, 0.5, "the window's colour on screen")
            self.assertEqual((800, 600), image.size)
            for px, py in ((X, Y), (X + W - 1, Y), (X, Y + H - 1), (X + W - 1, Y + H - 1)):
                self.assertEqual(COLOUR, image.getpixel((px, py)), (px, py))
            for px, py in ((X - 1, Y), (X + W, Y + H - 1), (X, Y + H)):
                self.assertNotEqual(COLOUR, image.getpixel((px, py)), (px, py))

            wine.focus(window)
            wine.key("Escape")
            self.assertEqual(0, wine.wait(proc, 30))


if __name__ == "__main__":
    unittest.main()
