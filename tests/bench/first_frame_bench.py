#!/usr/bin/env python3
"""Benchmark: setup's first frame against a bare window under Wine.

  setup - `wine D:\\setup.exe` on the demo medium, mapped as a CD-ROM drive:
          the launcher run, the installer run it starts from its staging
          copy, the pictures, fonts and music loaded, up to the main menu's
          first frame on the screen;
  bare  - `wine bare_window.exe` (tests/bench/BareWindow.cpp): a full-screen
          window painted with one colour.

Each is timed from its start to the moment its picture is on the screen: the
screen is read every few milliseconds (xwd) at five points of the 550 x 440
content, and compared with what a first, untimed run showed there once it had
settled. One Wine session serves both (a kept program holds its server
warm); the order alternates between rounds. The medians and their ratio are
printed, and each side's peak working set at its first frame.

    tests/bench/first_frame_bench.py [--build build/windows] [--medium build/medium] [--repeat 5]
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "wine"))
sys.path.insert(0, HERE)

import harness  # noqa: E402
import msgbox_double  # noqa: E402
import wine_bench  # noqa: E402

# The content's top left on the 1024 x 768 screen, and points within it: the
# background's middle and corners, and the menu's items.
X0, Y0 = 237, 164
POINTS = [(X0 + x, Y0 + y) for x, y in ((275, 100), (20, 20), (530, 420), (100, 330), (100, 390))]


def samples(session):
    """The screen's bytes at POINTS, read from one xwd dump of the root."""
    dump = subprocess.run(["xwd", "-root", "-silent", "-display", session.display],
                          capture_output=True, check=True, timeout=30).stdout
    header = struct.unpack(">25I", dump[:100])
    header_size, bits_per_pixel, bytes_per_line, colours = header[0], header[11], header[12], header[19]
    data = header_size + colours * 12
    size = bits_per_pixel // 8
    return tuple(dump[data + y * bytes_per_line + x * size:data + y * bytes_per_line + (x + 1) * size]
                 for x, y in POINTS)


class Side:
    """One program to time: how it starts, which processes are its own, and
    what the screen shows once it has settled."""

    def __init__(self, session, name, program, own):
        self.session, self.name, self.program, self.own = session, name, program, own
        self.picture = None
        self.memory = []

    def running(self):
        return [cmd for cmd in harness.wine_processes(self.session) if self.own(" ".join(cmd))]

    def once(self):
        """Seconds from the start to the picture; untimed the first time,
        which records the picture."""
        s = self.session
        before = samples(s)
        start = time.monotonic()
        s.start(self.program)
        if self.picture is None:
            harness.wait_until(lambda: self.running(), 60, 0.1, f"{self.name} to start")
            time.sleep(8)
            self.picture = samples(s)
            if self.picture == before:
                sys.exit(f"{self.name} showed nothing")
            shown = None
        else:
            harness.wait_until(lambda: samples(s) == self.picture, 120, 0.0, f"{self.name}'s first frame")
            shown = time.monotonic() - start
            self.memory.append(wine_bench.peak_memory(s, self.own))
        self.close()
        return shown

    def close(self):
        s = self.session
        windows = s.find_windows(name="^(Ventralis Demo|Bare Window)$")
        for window in windows:
            s.focus(window)
            s.key("alt+F4")
        harness.wait_until(lambda: not self.running(), 60, 0.2, f"{self.name} to end")
        time.sleep(1)


def main():
    args = wine_bench.parser(__doc__, "bare_window.exe", medium=True).parse_args()
    build = os.path.abspath(args.build)
    bare = os.path.join(build, "tests", "bench", "bare_window.exe")
    wine_bench.prepare(build, bare, os.path.join(args.medium, "setup.exe"))

    disc = harness.scratch_dir("first-frame-bench")
    shutil.rmtree(disc, ignore_errors=True)
    shutil.copytree(args.medium, disc)
    msgbox_double.install(disc)
    times = {"setup": [], "bare": []}
    with harness.Session("first-frame-bench") as s:
        s.map_cdrom(disc)
        wine_bench.keep_warm(s, "first-frame-keeper")
        sides = {"setup": Side(s, "setup", "D:\\setup.exe", lambda cmd: "setup.exe" in cmd),
                 "bare": Side(s, "the bare window", bare, lambda cmd: "bare_window.exe" in cmd)}
        for side in sides.values():
            side.once()
        for round_ in range(args.repeat):
            for name in (["setup", "bare"] if round_ % 2 == 0 else ["bare", "setup"]):
                times[name].append(sides[name].once())
            print(f"round {round_ + 1}: setup {times['setup'][-1]:.2f} s, bare window {times['bare'][-1]:.2f} s",
                  flush=True)
        if msgbox_double.calls(disc):
            sys.exit(f"setup asked something: {msgbox_double.calls(disc)}")
    shutil.rmtree(disc, ignore_errors=True)

    setup, bare_time = statistics.median(times["setup"]), statistics.median(times["bare"])
    print(f"first frame, median of {args.repeat}:")
    print(f"  bare window : {bare_time:.2f} s")
    print(f"  setup       : {setup:.2f} s")
    print(f"  ratio       : {setup / bare_time:.2f}")
    print(f"peak working set at the first frame (VmHWM, Wine's libraries included): setup "
          f"{statistics.median(sides['setup'].memory):.1f} MB, bare window {statistics.median(sides['bare'].memory):.1f} MB")


if __name__ == "__main__":
    main()
