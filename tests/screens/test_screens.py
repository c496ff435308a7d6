"""setup's first screens under Wine, driven with xdotool and checked by
screenshots: where a region holds no text, its pixels must equal an
expectation composed independently from the skin's TGA files."""
import os
import shutil
import stat
import time
import unittest

from PIL import Image, ImageChops

import harness
import skin_model

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")
SKIN = os.path.join(MEDIUM, "MediaEngl")
X0, Y0 = 237, 164  # the content's place on a 1024 x 768 screen
PRODUCT_KEY = r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo"

MENU_GROUP = (0, 318, 215, 101)
MENU_BUTTONS = {"install": (0, 318, 215, 21), "readme": (0, 338, 215, 21),
                "manual": (0, 358, 215, 21), "exit": (0, 378, 215, 21)}
TEXT_VIEW = (20, 115, 505, 201)
DOWN_ARROW = (505, 295, 22, 21)
SLIDER_TRACK = (505, 142, 22, 148)
LICENCE_ACCEPT, LICENCE_CANCEL = (146, 336, 125, 20), (281, 336, 125, 20)
EDIT_FIELD = (75, 311, 405, 20)
OPTIONS_CANCEL = (346, 339, 125, 20)


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class Screens(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = harness.Session("screens").__enter__()
        cls.shots = harness.scratch_dir("screens")
        cls.browser_log = os.path.join(cls.shots, "browser.log")
        browser = os.path.join(cls.shots, "log-browser")
        with open(browser, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{cls.browser_log}"\n')
        os.chmod(browser, os.stat(browser).st_mode | stat.S_IEXEC)
        cls.wine.reg_add(r"HKCU\Software\Wine\WineBrowser", "Browsers", browser)
        # A reader counts as installed, so that the manual opens without the
        # reader offer (test_actions.py answers that offer).
        cls.wine.reg_add(r"HKCU\SOFTWARE\Adobe\Acrobat Reader", "Installed", "1")
        cls.wine.map_cdrom(MEDIUM)
        cls.setup = cls.wine.start("D:\\setup.exe", "-CDPath", "D:\\")
        cls.window = cls.wine.wait_window(name="^Ventralis Demo", timeout=60)
        cls.wine.focus(cls.window)

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    # --- helpers ----------------------------------------------------------
    def content(self, name):
        """The back buffer's area of a fresh screenshot, as a picture with no
        metadata of its own, so that == compares pixels only."""
        path = self.wine.screenshot(os.path.join(self.shots, f"{name}.png"))
        shot = Image.open(path).convert("RGB").crop((X0, Y0, X0 + 550, Y0 + 440))
        return Image.frombytes("RGB", shot.size, shot.tobytes())

    def move(self, x, y):
        self.wine.mouse_move(X0 + x, Y0 + y)

    def click(self, x, y):
        self.wine.click(X0 + x, Y0 + y)

    def settle(self, name, condition, timeout=30):
        """Screenshots until `condition(content)` holds; returns the content."""
        return harness.wait_until(lambda: (lambda c: c if condition(c) else None)(self.content(name)),
                                  timeout, 0.3, name)

    def settle_changed(self, name, box, earlier):
        """The first view of `box` that differs from every `earlier` view and
        holds still over two screenshots. Queued input may still be drawing
        when the first changed frame is taken."""
        last = [None]

        def changed_and_still(c):
            view = c.crop(box)
            still = view == last[0]
            last[0] = view
            return still and view not in earlier

        return self.settle(name, changed_and_still).crop(box)

    def assert_same(self, expected, actual, box=None, what=""):
        if box:
            x, y, w, h = box
            expected, actual = expected.crop((x, y, x + w, y + h)), actual.crop((x, y, x + w, y + h))
        diff = ImageChops.difference(expected, actual).getbbox()
        self.assertIsNone(diff, f"{what}: pixels differ within {diff}")

    # --- the walk (one installer, in order) --------------------------------
    def test_walk(self):
        wine = self.wine
        # The language step replaces the start-up title with the table's.
        harness.wait_until(lambda: wine.window_title(self.window) == "Ventralis Demo", 30, 0.2, "the title")
        self.assertEqual("MediaEngl", wine.reg_query(PRODUCT_KEY, "MediaDir"))

        # Main menu with its overlay, no highlight.
        self.move(400, 100)
        menu = skin_model.screen(SKIN, "back_install.tga", overlay="logoR.tga")
        self.settle("menu", lambda c: c == menu)

        # Hover: install's highlight, over the background and under the overlay.
        for name, rect in MENU_BUTTONS.items():
            self.move(*centre(rect))
            expected = skin_model.screen(SKIN, "back_install.tga", f"text_install_{name}.tga", rect, MENU_GROUP,
                                         overlay="logoR.tga")
            self.settle(f"menu-{name}", lambda c: c == expected)
        # The shared row y = 338 highlights install, the first of the group.
        self.move(100, 338)
        expected = skin_model.screen(SKIN, "back_install.tga", "text_install_install.tga", MENU_BUTTONS["install"],
                                     MENU_GROUP, overlay="logoR.tga")
        self.settle("menu-shared-row", lambda c: c == expected)
        # Leaving the group hides it.
        self.move(300, 330)
        self.settle("menu-left", lambda c: c == menu)

        # Install leads to the licence.
        self.click(*centre(MENU_BUTTONS["install"]))
        licence = skin_model.screen(SKIN, "back_license.tga")
        outside_text = [(0, 0, 550, 115), (0, 316, 550, 124), (0, 115, 20, 201)]
        first = self.settle("licence", lambda c: all(
            c.crop((x, y, x + w, y + h)) == licence.crop((x, y, x + w, y + h)) for x, y, w, h in outside_text))
        text_box = (TEXT_VIEW[0], TEXT_VIEW[1], TEXT_VIEW[0] + TEXT_VIEW[2], TEXT_VIEW[1] + TEXT_VIEW[3])
        text_before = first.crop(text_box)
        self.assertIsNotNone(ImageChops.difference(text_before, licence.crop(text_box)).getbbox(),
                             "the licence text is drawn")

        # The down arrow scrolls.
        for _ in range(5):
            self.click(*centre(DOWN_ARROW))
        scrolled = self.settle_changed("licence-arrow", text_box, (text_before,))

        # The slider drags further.
        sx = SLIDER_TRACK[0] + SLIDER_TRACK[2] // 2
        thumb_y = SLIDER_TRACK[1] + 12
        self.move(sx, thumb_y)
        wine._x_tool("xdotool", "mousedown", "1")
        for dy in range(0, 60, 10):
            self.move(sx, thumb_y + dy)
        wine._x_tool("xdotool", "mouseup", "1")
        dragged = self.settle_changed("licence-slider", text_box, (scrolled, text_before))

        # Cancel, install again: the licence keeps its scroll position.
        self.click(*centre(LICENCE_CANCEL))
        self.move(400, 100)
        self.settle("menu-again", lambda c: c == menu)
        self.click(*centre(MENU_BUTTONS["install"]))
        self.settle("licence-again", lambda c: c.crop(text_box) == dragged)

        # Accept leads to the options screen.
        self.click(*centre(LICENCE_ACCEPT))
        options = skin_model.screen(SKIN, "back_options.tga")
        self.move(10, 10)
        field_box = (EDIT_FIELD[0], EDIT_FIELD[1], EDIT_FIELD[0] + EDIT_FIELD[2], EDIT_FIELD[1] + EDIT_FIELD[3])
        self.settle("options", lambda c: c.crop((0, 0, 550, 260)) == options.crop((0, 0, 550, 260)))
        # Let the caret blink through both phases and keep one reference each.
        refs = set()
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and len(refs) < 2:
            refs.add(self.content("options-field").crop(field_box).tobytes())
            time.sleep(0.2)

        def field_is(states):
            return lambda c: c.crop(field_box).tobytes() in states

        # "." deletes the character after the caret; typed with the mouse elsewhere.
        wine.key("Home", "period")
        self.settle("options-dot", lambda c: c.crop(field_box).tobytes() not in refs)
        wine.key("Home")
        wine.type_text("C")
        wine.key("End")
        self.settle("options-restored", field_is(refs), timeout=5)

        # Typing edits the field.
        wine.type_text("X")
        self.settle("options-typed", lambda c: c.crop(field_box).tobytes() not in refs)
        wine.key("BackSpace")
        self.settle("options-untyped", field_is(refs), timeout=5)

        # The icon box toggles.
        box = (79, 270, 21, 21)
        box_area = (box[0], box[1], box[0] + box[2], box[1] + box[3])
        checked = self.content("options-checked").crop(box_area)
        self.click(84, 275)
        unchecked = self.settle("options-unchecked", lambda c: c.crop(box_area) != checked).crop(box_area)
        self.assertEqual(unchecked, options.crop(box_area), "a cleared box shows the background")
        self.click(84, 275)
        self.settle("options-rechecked", lambda c: c.crop(box_area) == checked)

        # Cancel returns to the main menu.
        self.click(*centre(OPTIONS_CANCEL))
        self.move(400, 100)
        self.settle("menu-from-options", lambda c: c == menu)

        # Read-me and manual go to the shell.
        self.click(*centre(MENU_BUTTONS["readme"]))
        harness.wait_until(lambda: any("notepad" in " ".join(cmd).lower() and "readme.txt" in " ".join(cmd).lower()
                                       for cmd in harness.wine_processes(wine)), 30, 0.5, "notepad with the read-me")
        # Notepad's window may map over setup's after the click was aimed,
        # and without a window manager it then takes the click: click again
        # until the manual is asked for.
        got_manual = lambda: os.path.exists(self.browser_log) and "manual.pdf" in open(self.browser_log).read()
        for attempt in range(3):
            self.wine.focus(self.window)
            self.click(*centre(MENU_BUTTONS["manual"]))
            try:
                harness.wait_until(got_manual, 20, 0.5, "the browser hook to get the manual")
                break
            except TimeoutError:
                if attempt == 2:
                    raise

        # Exit ends setup with 0.
        self.wine.focus(self.window)
        self.click(*centre(MENU_BUTTONS["exit"]))
        self.assertEqual(0, wine.wait(self.setup, 30))


if __name__ == "__main__":
    unittest.main()
