"""The presenter under Wine: a scene drawn through it and presented into a
window shows on the screen exactly as composed here, independently, from the
same TGA files (written by Pillow, lower-left origin), and the three logos
sit on the bottom edge of the display.

The scene's steps are those of PresentScene.cpp's drawScene."""
import os
import unittest

from PIL import Image

import harness

SCENE_EXE = os.environ.get("KFR_PRESENT_SCENE", "")
SCREEN = (800, 600, 24)
# Larger than the display: logos placed against the window would be off
# screen, placed against the display they show.
WINDOW = (0, 0, 900, 700)
BACK = (125, 80, 550, 440)
LOGOS = {"logoL.tga": (64, 40), "logoM.tga": (200, 60), "logoR.tga": (96, 24)}


def rgb_pattern(w, h, seed):
    img = Image.new("RGB", (w, h))
    img.putdata([((x * 7 + y * 3 + seed) % 256, (x * y + seed * 5) % 256, ((x * 13) ^ (y * 11) ^ seed) % 256)
                 for y in range(h) for x in range(w)])
    return img


def rgba_pattern(w, h):
    def alpha(x, y):
        if x < 8:
            return 0
        if x >= w - 8:
            return 255
        return (x * 5 + y * 9) % 256
    img = Image.new("RGBA", (w, h))
    img.putdata([((x * 3 + 40) % 256, (y * 5 + 90) % 256, (x + y) % 256, alpha(x, y))
                 for y in range(h) for x in range(w)])
    return img


def save_tga(img, path):
    img.save(path, format="TGA")
    with open(path, "rb") as f:
        header = f.read(18)
    bits = 32 if img.mode == "RGBA" else 24
    assert header[2] == 2 and header[16] == bits and not header[17] & 0x20, header.hex()


class Composer:
    """The blending and clipping rules, pixel by pixel, top-down."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0)] * w for _ in range(h)]
        self.clip = (0, 0, w, h)

    def draw(self, img, x, y, alpha, part=None):
        if alpha == 0.0:
            return
        sw, sh = img.size
        # part: (column, stored row of the lowest row, width, height)
        px, py, pw, ph = part if part else (0, 0, sw, sh)
        top = sh - (py + ph)
        cx, cy, cw, ch = self.clip
        weight = int(alpha * 256)
        inverse = int((1 - alpha) * 256)
        for dy in range(max(y, cy, 0), min(y + ph, cy + ch, self.h)):
            for dx in range(max(x, cx, 0), min(x + pw, cx + cw, self.w)):
                s = img.getpixel((px + dx - x, top + dy - y))
                d = self.px[dy][dx]
                if img.mode == "RGBA":
                    a = (s[3] * weight) >> 8
                    self.px[dy][dx] = tuple(min(255, (d[i] * (256 - a) + s[i] * a) >> 8) for i in range(3))
                else:
                    self.px[dy][dx] = tuple((d[i] * inverse + s[i] * weight) >> 8 for i in range(3))

    def image(self):
        img = Image.new("RGB", (self.w, self.h))
        img.putdata([p for row in self.px for p in row])
        return img


def first_differences(expected, actual, limit=5):
    out = []
    w, h = expected.size
    for y in range(h):
        for x in range(w):
            if expected.getpixel((x, y)) != actual.getpixel((x, y)):
                out.append(((x, y), expected.getpixel((x, y)), actual.getpixel((x, y))))
                if len(out) == limit:
                    return out
    return out


class PresentScene(unittest.TestCase):
    def test_scene_and_logos_on_screen(self):
        work = harness.scratch_dir("present")
        os.makedirs(os.path.join(work, "MainMedia"))
        os.makedirs(os.path.join(work, "scene"))
        back = rgb_pattern(550, 440, 1)
        overlay = rgba_pattern(200, 150)
        small = rgb_pattern(60, 60, 77)
        save_tga(back, os.path.join(work, "scene", "back.tga"))
        save_tga(overlay, os.path.join(work, "scene", "overlay.tga"))
        save_tga(small, os.path.join(work, "scene", "small.tga"))
        logos = {}
        for i, (name, size) in enumerate(LOGOS.items()):
            logos[name] = rgb_pattern(*size, 100 + 40 * i)
            save_tga(logos[name], os.path.join(work, "MainMedia", name))

        scene = Composer(BACK[2], BACK[3])
        scene.draw(back, 0, 0, 1.0)
        scene.clip = (320, 260, 150, 100)
        scene.draw(overlay, 300, 250, 0.75)
        scene.clip = (0, 0, BACK[2], BACK[3])
        scene.draw(small, -30, 400, 0.5)
        scene.draw(overlay, 10, 10, 1.0, part=(20, 30, 50, 40))
        scene.draw(small, 100, 100, 0.0)
        expected = scene.image()
        expected.save(os.path.join(work, "expected.png"))

        W, H = SCREEN[:2]
        placed = {"logoL.tga": (0, H - 40), "logoR.tga": (W - 96, H - 24), "logoM.tga": ((W - 200) // 2, H - 60)}
        shot = os.path.join(work, "screen.png")
        with harness.Session("present", screen=SCREEN) as wine:
            proc = wine.start(SCENE_EXE, *WINDOW, *BACK, cwd=work)

            def frame_shown():
                if proc.poll() is not None:
                    self.fail(f"present_scene ended early with {proc.returncode}")
                if not wine.find_windows(name="KFR present scene"):
                    return None
                image = Image.open(wine.screenshot(shot)).convert("RGB")
                crop = image.crop((BACK[0], BACK[1], BACK[0] + BACK[2], BACK[1] + BACK[3]))
                return image if crop.tobytes() == expected.tobytes() else None

            try:
                image = harness.wait_until(frame_shown, 30, 0.5, "the presented frame")
            except TimeoutError:
                image = Image.open(shot).convert("RGB")
                crop = image.crop((BACK[0], BACK[1], BACK[0] + BACK[2], BACK[1] + BACK[3]))
                self.fail("frame differs (x, y, expected, shown): %s" % first_differences(expected, crop))

            for name, (x, y) in placed.items():
                w, h = logos[name].size
                crop = image.crop((x, y, x + w, y + h))
                self.assertEqual(logos[name].tobytes(), crop.tobytes(),
                                 f"{name} at {(x, y)}: {first_differences(logos[name], crop)}")

            window = wine.wait_window(name="KFR present scene")
            wine.focus(window)
            wine.key("Escape")
            self.assertEqual(0, wine.wait(proc, 30))


if __name__ == "__main__":
    unittest.main()
