"""The demo game under Wine: its engine window, the one the installer watches
for, appears with class ORB_KERNEL and title "KFR engine", shows a moving
picture, and Escape or closing the window ends the game with code 0."""
import os
import subprocess
import unittest

from PIL import Image, ImageChops

import harness

GAME = os.environ.get("KFR_GAME_EXE", "")
PROBE = os.environ.get("KFR_WINDOW_PROBE", "")


class DemoGame(unittest.TestCase):
    def test_engine_window_animates_and_ends_on_escape_or_close(self):
        work = harness.scratch_dir("game")
        with harness.Session("game") as wine:
            def engine_window():
                proc = wine.start(PROBE, "ORB_KERNEL", "KFR engine", stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL)
                out, _ = proc.communicate(timeout=60)
                return out.decode().split() if proc.returncode == 0 else None

            def shot(name):
                path = wine.screenshot(os.path.join(work, name + ".png"))
                return Image.open(path).convert("RGB")

            game = wine.start(GAME)
            window = wine.wait_window(name="^KFR engine$", timeout=30)
            found = harness.wait_until(engine_window, 20, 0.2, "FindWindow(ORB_KERNEL, KFR engine)")
            self.assertIn("class=ORB_KERNEL", found)
            self.assertEqual((0, 0, 1024, 768), wine.window_geometry(window))

            def drawn():
                image = shot("first")
                colours = image.getcolors(1 << 16)
                return image if colours is None or len(colours) > 200 else None

            first = harness.wait_until(drawn, 20, 0.3, "a picture in the engine window")

            def moved():
                return ImageChops.difference(first, shot("later")).getbbox()

            harness.wait_until(moved, 10, 0.3, "the picture moving")

            wine.focus(window)
            wine.key("Escape")
            self.assertEqual(0, wine.wait(game, 30))

            game = wine.start(GAME)
            window = wine.wait_window(name="^KFR engine$", timeout=30)
            wine.focus(window)
            wine.key("alt+F4")
            self.assertEqual(0, wine.wait(game, 30))


if __name__ == "__main__":
    unittest.main()
