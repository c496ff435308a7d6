"""MsgBox.exe under Wine on a 1024 x 768 screen: where the box and its texts
appear, how keys and clicks answer, and what unusable arguments give.

All boxes run in one Wine session. Each box has its own title, so a closing
window is never taken for the next one. Under Wine an answered box's window
stays on the X screen and its process lives on for about 2 s, so answered
boxes are collected and their exit codes checked together at the end of each
test, and screenshots wait until the earlier boxes are gone."""
import itertools
import os
import re
import subprocess
import time
import unittest

from PIL import Image, ImageChops

import harness

MSGBOX = os.environ.get("KFR_MSGBOX_EXE", "")
PROBE = os.environ.get("KFR_WINDOW_PROBE", "")
SCREEN_W, SCREEN_H = 1024, 768

TITLE = (60, 12, 268, 18)
MESSAGE = (8, 70, 376, 32)
YES = (74, 170, 110, 17)
NO = (204, 170, 110, 17)
ONLY = (140, 170, 110, 17)
NOTICE = (185, 170, 25, 17)
NOWHERE = (0, 0, 0, 0)

QUESTION = "Do you really want to cancel the installation of the demo now?"
EXIT_TIMEOUT = 30

_numbers = itertools.count(1)
wine = None
work = None


def setUpModule():
    global wine, work
    work = harness.scratch_dir("msgbox")
    wine = harness.Session("msgbox").__enter__()


def tearDownModule():
    wine.__exit__(None, None, None)


def rect_arg(rect):
    """The argument for a rect: a tuple, or text passed as it is."""
    return rect if isinstance(rect, str) else "(%d,%d,%d,%d)" % rect


def box_args(kind, title=None, message=QUESTION, message_rect=MESSAGE, first=("Yes", YES),
             second=("No", NO)):
    title = title or f"Ventralis {next(_numbers)}"
    return [kind, title, rect_arg(TITLE), message, rect_arg(message_rect),
            first[0], rect_arg(first[1]), second[0], rect_arg(second[1])]


def screen(name):
    return Image.open(wine.screenshot(os.path.join(work, name + ".png"))).convert("RGB")


def bright_pixels(image, rect, inset=2):
    """Pixels of the light text colours inside a rect of the screen, away
    from its edges (where the buttons have their borders)."""
    x, y, w, h = rect
    area = image.crop((x + inset, y + inset, x + w - inset, y + h - inset))
    return sum(1 for r, g, b in area.getdata() if 0.299 * r + 0.587 * g + 0.114 * b > 200)


def differing_pixels(a, b, box=None):
    diff = ImageChops.difference(a, b)
    if box is not None:
        diff = diff.crop(box)
    return sum(1 for p in diff.getdata() if p != (0, 0, 0))


class Box:
    """One running MsgBox.exe, found on the screen by its title."""

    def __init__(self, args, name_pattern=None):
        self.title = args[1]
        self.proc = wine.start(MSGBOX, *args)
        self.pattern = name_pattern or "^%s$" % re.escape(self.title)
        self.window = wine.wait_window(name=self.pattern, timeout=30)
        self.x, self.y, self.width, self.height = wine.window_geometry(self.window)
        self.gone = False

    def on_screen(self, rect):
        """A rect of the box in screen coordinates."""
        return self.x + rect[0], self.y + rect[1], rect[2], rect[3]

    def centre(self, rect):
        x, y, w, h = self.on_screen(rect)
        return x + w // 2, y + h // 2

    def painted(self, name):
        """A screenshot once the box's frame is on the screen."""
        def shot():
            image = screen(name)
            return image if image.getpixel((self.x, self.y)) != (0, 0, 0) else None

        return harness.wait_until(shot, 30, 0.2, f"box {self.title!r} painted")

    def press(self, *keys):
        wine.focus(self.window)
        wine.key(*keys)

    def click(self, rect):
        wine.click(*self.centre(rect))

    def closed(self):
        """Waits until the window has left the screen (once: a later box may
        get the same X window id)."""
        if not self.gone:
            harness.wait_until(lambda: self.window not in wine.find_windows(name=self.pattern),
                               EXIT_TIMEOUT, 0.1, f"box {self.title!r} closed")
            self.gone = True

    def exit_code(self):
        return wine.wait(self.proc, EXIT_TIMEOUT)


def probe(title):
    """What FindWindow sees of the window with this title, or None."""
    proc = wine.start(PROBE, "*", title, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out, _ = proc.communicate(timeout=60)
    if proc.returncode != 0:
        return None
    return dict(item.split("=", 1) for item in out.decode().split())


class BoxTest(unittest.TestCase):
    def setUp(self):
        self.answered = []  # (label, box, expected exit code)

    def expect(self, label, box, code):
        self.answered.append((label, box, code))

    def settle(self):
        """Waits until every answered box has left the screen."""
        for _, box, _ in self.answered:
            box.closed()

    def painted(self, box, name):
        self.settle()
        return box.painted(name)

    def check_answers(self):
        got = {label: box.exit_code() for label, box, _ in self.answered}
        self.assertEqual({label: code for label, _, code in self.answered}, got)


class TwoButtonBox(BoxTest):
    def test_box_is_centred_topmost_in_front_and_draws_texts_in_their_rects(self):
        wine.mouse_move(5, 5)
        # The title arrives as ANSI text and must come out as the same Unicode.
        title = "Ventralis Möchten"
        # The same box without message and button texts: what the texts add.
        box = Box(box_args("2", title, message="", first=("", YES), second=("", NO)))
        empty = self.painted(box, "empty")
        box.press("Escape")
        self.expect("no texts, Escape", box, 0)
        self.settle()

        box = Box(box_args("2", title))
        self.assertEqual(title, wine.window_title(box.window))
        self.assertLessEqual(abs(box.width - 384), 16)
        self.assertLessEqual(abs(box.height - 200), 16)
        self.assertLessEqual(abs(box.x + box.width / 2 - SCREEN_W / 2), 1)
        self.assertLessEqual(abs(box.y + box.height / 2 - SCREEN_H / 2), 1)

        def in_foreground():
            found = probe(title)
            return found if found and found["foreground"] == "1" else None

        found = harness.wait_until(in_foreground, 20, 0.2, "the box in the foreground")
        self.assertEqual("1", found["topmost"])
        self.assertEqual(f"{box.x},{box.y},{box.width},{box.height}", found["rect"])

        image = self.painted(box, "question")
        for name, rect in (("title", TITLE), ("message", MESSAGE), ("first button", YES), ("second button", NO)):
            self.assertGreater(bright_pixels(image, box.on_screen(rect)), 15, name)
        # Texts stay inside their rects: outside them the box is as without texts.
        mask = Image.new("1", image.size, 0)
        for rect in (TITLE, MESSAGE, YES, NO):
            x, y, w, h = box.on_screen(rect)
            mask.paste(1, (x, y, x + w, y + h))
        black = Image.new("RGB", image.size)
        self.assertEqual(0, differing_pixels(Image.composite(black, image, mask),
                                             Image.composite(black, empty, mask)))
        # Nothing is drawn outside the box.
        rest = image.copy()
        rest.paste((0, 0, 0), (box.x, box.y, box.x + box.width, box.y + box.height))
        self.assertEqual([(SCREEN_W * SCREEN_H, (0, 0, 0))], rest.getcolors())

        # Hovering lights up the button under the pointer, and nothing else.
        wine.mouse_move(*box.centre(YES))
        x, y, w, h = box.on_screen(YES)

        def highlighted():
            shot = screen("hover")
            return shot if differing_pixels(shot, image, (x, y, x + w, y + h)) else None

        hovered = harness.wait_until(highlighted, 10, 0.2, "the hover highlight")
        self.assertEqual(differing_pixels(hovered, image), differing_pixels(hovered, image, (x, y, x + w, y + h)))
        wine.mouse_move(5, 5)

        box.press("Return")
        self.expect("Return", box, 1)
        self.check_answers()

    def test_keys_answer(self):
        for key, code in (("Escape", 0), ("y", 1), ("n", 0), ("KP_Enter", 1), ("alt+F4", 0)):
            box = Box(box_args("2"))
            box.press(key)
            self.expect(key, box, code)
        self.check_answers()

    def test_click_answers_when_pressed_and_released_on_one_button(self):
        box = Box(box_args("2"))
        self.painted(box, "click")
        harness.press_at(wine, *box.centre(YES))
        harness.release_at(wine, *box.centre(NO))
        time.sleep(1)
        self.assertTrue(wine.find_windows(name=box.pattern), "a release off the pressed button answered")
        harness.press_at(wine, *box.centre(YES))
        harness.release_at(wine, *box.centre(MESSAGE))
        time.sleep(1)
        self.assertTrue(wine.find_windows(name=box.pattern), "a release off the pressed button answered")
        box.click(NO)
        self.expect("second button", box, 0)

        box = Box(box_args("2"))
        self.painted(box, "click")
        box.click(YES)
        self.expect("first button", box, 1)
        self.check_answers()


class OneButtonBox(BoxTest):
    def test_every_answer_is_the_only_button(self):
        # As the installer's notice (both buttons given the same rect) and its
        # out-of-space box (the second button empty and nowhere).
        notice = dict(first=("OK", NOTICE), second=("OK", NOTICE))
        out_of_space = dict(message_rect=(8, 70, 376, 64), first=("OK", ONLY), second=("", NOWHERE))
        for label, layout, action in (("notice, Return", notice, "Return"),
                                      ("out of space, Escape", out_of_space, "Escape"),
                                      ("out of space, n", out_of_space, "n"),
                                      ("out of space, click", out_of_space, ONLY)):
            box = Box(box_args("1", **layout))
            if isinstance(action, str):
                box.press(action)
            else:
                self.painted(box, "one")
                box.click(action)
            self.expect(label, box, 1)
        self.check_answers()


class BadArguments(BoxTest):
    def test_unusable_arguments_answer_no_without_a_box(self):
        full = box_args("2", "Unusable")
        for label, args in (("none", []), ("eight", full[:8]), ("type 3", ["3"] + full[1:]),
                            ("type empty", [""] + full[1:])):
            with self.subTest(label):
                self.assertEqual(0, wine.run(MSGBOX, *args, timeout=EXIT_TIMEOUT))

    def test_bad_rects_and_long_texts_still_give_a_working_box(self):
        huge = "(2147483647,2147483647,2147483647,2147483647)"
        # About the longest text a Windows command line can carry.
        longest = "x" * 32000
        for label, changes in (("malformed message rect", dict(message_rect="(8,70,376")),
                               ("overflowing message rect", dict(message_rect="(99999999999,70,376,32)")),
                               ("long message", dict(message=longest))):
            box = Box(box_args("2", **changes))
            # The message is drawn, at its standard place for a bad rect.
            image = self.painted(box, "bad")
            self.assertGreater(bright_pixels(image, box.on_screen(MESSAGE)), 15, label)
            box.press("Return")
            self.expect(label, box, 1)

        # Rects far outside the box: nothing to draw or click, the keys answer.
        box = Box(box_args("2", message_rect=huge, first=("Yes", huge), second=("No", huge)))
        box.press("n")
        self.expect("huge rects", box, 0)

        # A malformed button rect: the button answers at its standard place.
        box = Box(box_args("2", first=("Yes", "Yes")))
        self.painted(box, "bad-button")
        box.click(YES)
        self.expect("malformed button rect", box, 1)

        # A long title is cut, on the window too.
        title = "Ventralis " + "t" * 3000
        box = Box(box_args("2", title), name_pattern="^Ventralis t+[.][.][.]$")
        self.assertEqual(title[:1024] + "...", wine.window_title(box.window))
        box.press("Escape")
        self.expect("long title", box, 0)
        self.check_answers()


if __name__ == "__main__":
    unittest.main()
