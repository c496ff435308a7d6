#!/usr/bin/env python3
"""Walks setup's screens headless under Xvfb and saves a screenshot of each
step: main menu, a highlighted button, the licence (scrolled), the options
screen with an edited folder."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wine"))
import harness  # noqa: E402

# Back-buffer positions of the controls; the content lies at (237, 164) on a
# 1024 x 768 screen.
X0, Y0 = 237, 164


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--run-dir", required=True)
    p.add_argument("--medium", required=True)
    p.add_argument("--shots", required=True)
    a = p.parse_args()
    os.environ["KFR_WINE_RUN"] = a.run_dir
    os.makedirs(a.shots, exist_ok=True)
    if not os.path.exists(os.path.join(harness.template_path(), ".kfr-ready")):
        print("Preparing a Wine prefix (about 15 s) ...")
        harness.make_template()

    step = [0]

    def shot(wine, name):
        step[0] += 1
        time.sleep(0.7)
        path = os.path.join(a.shots, f"{step[0]:02d}-{name}.png")
        wine.screenshot(path)
        print("  " + path)

    def click(wine, x, y):
        wine.click(X0 + x, Y0 + y)

    print("Walking setup's screens headless; screenshots:")
    with harness.Session("demo") as wine:
        wine.map_cdrom(a.medium)
        wine.run("D:\\setup.exe", timeout=60)
        window = wine.wait_window(name="^Ventralis Demo", timeout=60)
        wine.focus(window)
        time.sleep(1.5)
        shot(wine, "main-menu")
        wine.mouse_move(X0 + 100, Y0 + 328)
        shot(wine, "main-menu-install-highlighted")
        click(wine, 100, 328)
        shot(wine, "licence")
        for _ in range(12):
            click(wine, 515, 305)
        shot(wine, "licence-scrolled")
        click(wine, 200, 345)
        shot(wine, "options")
        wine.mouse_move(X0 + 10, Y0 + 10)
        wine.key("BackSpace", "BackSpace", "BackSpace", "BackSpace")
        wine.type_text("Trial")
        click(wine, 84, 275)  # the desktop-icon box
        shot(wine, "options-edited")
        click(wine, 400, 349)
        shot(wine, "back-to-main-menu")
        click(wine, 100, 388)
        harness.wait_until(lambda: not wine.find_windows(name="^Ventralis Demo"), 30, 0.5,
                                        "setup to end")
    print(f"Screenshots are in {a.shots}")


if __name__ == "__main__":
    main()
