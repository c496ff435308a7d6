#!/usr/bin/env python3
"""Walks the whole road headless under Xvfb and saves a numbered screenshot
of every step: main menu, licence, options, the unpacking, the quality
screen, the completion with the additional installers' questions, the
relaunched play menu, the game, setup again, the uninstaller's question and
final notice, and the desktop once the installation folder is gone. A
contact sheet of all steps lies beside the screenshots.

The medium's own MsgBox.exe shows the questions; they are answered with the
keyboard (Enter takes the first button)."""
import argparse
import glob
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "wine"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "screens"))
import harness  # noqa: E402
import skin_model  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

# Back-buffer positions of the controls; the content lies at (237, 164) on a
# 1024 x 768 screen.
X0, Y0 = 237, 164
INSTALL_BUTTON = (100, 328)
LICENCE_SCROLL_DOWN = (515, 305)
ACCEPT_BUTTON = (200, 345)
FOLDER_FIELD = (10, 10)
ICON_BOX = (84, 275)
OPTIONS_INSTALL = (141, 349)
CONTINUE_BUTTON = (276, 349)
PLAY_BUTTON = (107, 323)
UNINSTALL_BUTTON = (107, 383)
SETUP_WINDOW = "^Ventralis Demo$"
INSTALLER_TITLE = "Ventralis Demo Installation"
GAME_WINDOW = "^KFR engine$"
# Wine names a window's X class after its program file.
BOX_PROGRAM = "msgbox.exe"
RUNTIME_WINDOW = "^Ventralis Runtime Setup$"
SHEET = "contact-sheet.png"


def strings_of(medium):
    values = {}
    with open(os.path.join(medium, "MediaEngl", "strings.txt"), encoding="cp1252") as f:
        for line in f:
            key, _, value = line.rstrip("\r\n").partition(" ")
            values[key] = value
    return values


class Walk:
    def __init__(self, wine, medium, shots):
        self.wine = wine
        self.medium = medium
        self.shots = shots
        self.values = strings_of(medium)
        self.taken = []

    # --- helpers -------------------------------------------------------------
    def shot(self, name, settle=0.7):
        time.sleep(settle)
        path = os.path.join(self.shots, f"{len(self.taken) + 1:02d}-{name}.png")
        self.wine.screenshot(path)
        self.taken.append((name, path))
        print("  " + path, flush=True)

    def click(self, x, y):
        self.wine.click(X0 + x, Y0 + y)
        time.sleep(0.4)

    def processes(self, *words):
        return [c for c in harness.wine_processes(self.wine) if any(w in " ".join(c).lower() for w in words)]

    def setup_window(self, timeout=60):
        window = self.wine.wait_window(name=SETUP_WINDOW, timeout=timeout)
        self.wine.focus(window)
        return window

    def box(self, timeout=60):
        """The message box MsgBox.exe shows, focused for the keyboard."""
        window = harness.wait_until(lambda: self.boxes(), timeout, 0.2, "a message box")[0]
        self.wine.focus(window)
        return window

    def boxes(self):
        return self.wine.find_windows(cls="^" + re.escape(BOX_PROGRAM) + "$")

    def progress_title(self, window):
        """The title once the unpacking has started: with the percentage
        while it runs, without once it has ended; None before."""
        title = self.wine.window_title(window)
        return title if title.startswith(INSTALLER_TITLE) else None

    def answer(self, box):
        self.wine.key("Return")
        harness.wait_until(lambda: box not in self.boxes(), 30, 0.2, "the box to close")

    def content(self):
        """The pixels of setup's content area on the screen now."""
        path = os.path.join(self.wine.dir, "probe.png")
        with Image.open(self.wine.screenshot(path)) as shot:
            return shot.convert("RGB").crop((X0, Y0, X0 + 550, Y0 + 440)).tobytes()

    def on_play_menu(self):
        expected = skin_model.screen(os.path.join(self.medium, "MediaEngl"), "back_play.tga").tobytes()
        self.wine.mouse_move(1000, 10)
        harness.wait_until(lambda: self.wine.find_windows(name=SETUP_WINDOW) and self.content() == expected, 120,
                           0.5, "the play menu")

    # --- the road ------------------------------------------------------------
    def install(self):
        wine = self.wine
        wine.run("D:\\setup.exe", timeout=60)
        window = self.setup_window()
        time.sleep(1.5)
        self.shot("main-menu")
        wine.mouse_move(X0 + INSTALL_BUTTON[0], Y0 + INSTALL_BUTTON[1])
        self.shot("main-menu-install-highlighted")
        self.click(*INSTALL_BUTTON)
        self.shot("licence")
        for _ in range(12):
            self.click(*LICENCE_SCROLL_DOWN)
        self.shot("licence-scrolled")
        self.click(*ACCEPT_BUTTON)
        self.shot("options")
        wine.mouse_move(X0 + FOLDER_FIELD[0], Y0 + FOLDER_FIELD[1])
        wine.key("BackSpace", "BackSpace", "BackSpace", "BackSpace")
        wine.type_text("Trial")
        self.click(*ICON_BOX)  # no desktop shortcut
        self.shot("options-edited")

        # The demo's packages unpack in about a second: the progress screen
        # is taken the moment the title first shows a percentage.
        wine.click(X0 + OPTIONS_INSTALL[0], Y0 + OPTIONS_INSTALL[1])
        title = harness.wait_until(lambda: self.progress_title(window), 120, 0.01, "the unpacking")
        if title != INSTALLER_TITLE:
            self.shot("unpacking", settle=0)
            print(f"    title: {title}")
        else:
            print("    (the unpacking ended before its progress could be taken)")
        harness.wait_until(lambda: wine.window_title(window) == INSTALLER_TITLE, 120, 0.1, "the unpacking to end")
        self.shot("quality")
        high = (int(self.values["INT_QUALITY2_X"]) + 10, int(self.values["INT_QUALITY_Y"]) + 10)
        self.click(*high)
        self.shot("quality-high")

        quality = self.content()
        self.click(*CONTINUE_BUTTON)
        if not self.additional_installers():
            # Without questions the completion shows only the relaunch.
            harness.wait_until(lambda: self.content() != quality, 60, 0.05, "the completion")
            self.shot("completion", settle=0)
        self.on_play_menu()
        self.shot("play-menu")

    def additional_installers(self):
        """The completion's additional installers, as the medium's table
        names them: yes to every question, in the order setup asks them, and
        the installer's window when it stays long enough to be taken. True
        when there was any."""
        found = False
        for n in range(16):
            if not self.values.get(f"PATH_ADD_INSTALL_{n}"):
                continue
            found = True
            if self.values.get(f"MSG_CONFIRM_ADD_INSTALL_{n}"):
                box = self.box(90)
                self.shot(f"completion-question-{n}", settle=0.5)
                self.answer(box)
            try:
                self.wine.wait_window(name=RUNTIME_WINDOW, timeout=10)
                self.shot(f"completion-installer-{n}", settle=0.2)
            except TimeoutError:
                pass
            harness.wait_until(lambda: not self.wine.find_windows(name=RUNTIME_WINDOW), 60, 0.2,
                               "the additional installer to end")
        return found

    def play(self):
        self.setup_window()
        self.click(*PLAY_BUTTON)
        engine = self.wine.wait_window(name=GAME_WINDOW, timeout=60)
        harness.wait_until(lambda: not self.processes("-cdpath"), 60, 0.3, "setup to end")
        self.shot("game", settle=2)
        self.wine.focus(engine)
        self.wine.key("Escape")
        harness.wait_until(lambda: not self.processes("ventralisdemo"), 30, 0.3, "the game to end")

    def uninstall(self, install_dir):
        self.wine.run("D:\\setup.exe", timeout=60)
        self.on_play_menu()
        self.shot("setup-again-play-menu")
        self.setup_window()
        self.click(*UNINSTALL_BUTTON)
        box = self.box()
        self.shot("uninstall-question", settle=0.5)
        self.answer(box)
        box = self.box(120)
        self.shot("uninstall-notice", settle=0.5)
        self.answer(box)
        folder = self.wine.c_path(install_dir)
        harness.wait_until(lambda: not os.path.exists(folder), 90, 0.5, "the installation folder to go")
        harness.wait_until(lambda: not self.processes("cmd", "uninstall", "msgbox"), 60, 0.5,
                           "the uninstaller's batch to end")
        self.shot("uninstalled")


def contact_sheet(taken, path, columns=4, width=320):
    """One PNG of every screenshot as a thumbnail with its step's name."""
    try:
        font = ImageFont.truetype("DejaVuSans.ttf", 13)
    except OSError:
        font = ImageFont.load_default()
    height = width * 3 // 4
    label = 18
    rows = (len(taken) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (width + 8) + 8, rows * (height + label + 8) + 8), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for index, (name, shot) in enumerate(taken):
        x = 8 + (index % columns) * (width + 8)
        y = 8 + (index // columns) * (height + label + 8)
        with Image.open(shot) as image:
            sheet.paste(image.convert("RGB").resize((width, height)), (x, y))
        draw.text((x + 2, y + height + 3), f"{index + 1:02d} {name}", fill=(235, 235, 235), font=font)
    sheet.save(path)
    return path


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--run-dir", required=True)
    p.add_argument("--medium", required=True)
    p.add_argument("--shots", required=True)
    a = p.parse_args()
    medium = os.path.abspath(a.medium)
    os.environ["KFR_WINE_RUN"] = os.path.abspath(a.run_dir)
    os.makedirs(a.shots, exist_ok=True)
    for old in glob.glob(os.path.join(a.shots, "[0-9][0-9]-*.png")) + [os.path.join(a.shots, SHEET)]:
        if os.path.exists(old):
            os.remove(old)
    if not os.path.exists(os.path.join(harness.template_path(), ".kfr-ready")):
        print("Preparing a Wine prefix (about 20 s) ...", flush=True)
        harness.make_template()

    print("Walking the whole road headless; screenshots:", flush=True)
    started = time.monotonic()
    with harness.Session("demo") as wine:
        wine.map_cdrom(medium)
        walk = Walk(wine, medium, a.shots)
        try:
            walk.install()
            install_dir = wine.reg_query(r"HKCU\SOFTWARE\KestrelForge\Ventralis Demo", "InstallDir")
            print(f"    installed into {install_dir}")
            walk.play()
            walk.uninstall(install_dir)
            print(f"    {install_dir} is gone")
        except (TimeoutError, RuntimeError) as error:
            walk.shot("failed", settle=0)
            print(f"The walk stopped: {error}", file=sys.stderr)
            return 1
        finally:
            if walk.taken:
                print("Contact sheet: " + contact_sheet(walk.taken, os.path.join(a.shots, SHEET)))
    print(f"Done in {time.monotonic() - started:.0f} s; screenshots are in {a.shots}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
