#!/usr/bin/env python3
"""Benchmark: setup's unpacking against a bare extraction through the same
unrar.dll under Wine.

Makes about 200 MB of game packages with rar (two packages, several hundred
files in a few folders; pseudo-random data and compressible text and tables,
the same on every run), lays out a copy of the demo medium whose PATH_SOURCE
entries name only these packages, and times, round after round:

  setup - started from the medium as drive D:, clicked through to the
          options screen's install button; the unpacking phase runs from
          the first progress title ("Ventralis Demo Installation - (1.1%)")
          to the title's return to "Ventralis Demo Installation". The title
          is polled every 20 ms. From the click on (folder checks, the main
          executable's copy, the library and the slides) is reported too.
  bare  - tests/bench/unrar_extract.exe on the same packages, the same
          library and the same calls per entry, into an empty folder of the
          same prefix; its own clock (QueryPerformanceCounter, from the
          bound library to the last closed archive). The title poll runs
          meanwhile against the root window, so that both sides carry the
          same observer load.

One Wine session serves both sides (a kept program holds its server warm);
setup is closed before the bare run, every run starts on an emptied
destination after a sync, and the order alternates between rounds. The
medians and their ratio are printed (goal: setup / bare <= 1.10), and the
median of each round's own ratio, which drifts less with the machine's load.
Setup's peak working set is read on the main menu and after the unpacking
(VmHWM of its Wine process, which counts Wine's own libraries too).

    tests/bench/unpack_bench.py [--build build/windows] [--medium build/medium] [--repeat 5]

The medium defaults to $KFR_MEDIUM_DIR, else build/medium.
"""
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "wine"))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "tools", "medium"))

import harness  # noqa: E402
import msgbox_double  # noqa: E402
import rar_archive  # noqa: E402
import wine_bench  # noqa: E402

MB = 1000 * 1000
TOTAL = 200 * MB
POLL = 0.02

# The screens as tests/install/test_unpacking.py clicks them: the content's
# top left on a 1024 x 768 screen, and the buttons within it.
X0, Y0 = 237, 164
INSTALL_BUTTON = (107, 328)
ACCEPT_BUTTON = (208, 346)
OPTIONS_INSTALL = (141, 349)
INSTALL_DIR = "C:\\Program Files\\KestrelForge\\Ventralis Demo"
BARE_DIR = "C:\\Program Files\\KestrelForge\\Bare Extract"
PRODUCT = "Ventralis Demo Installation"
PROGRESS = re.compile(r"^Ventralis Demo Installation - \(\d+\.\d%\)$")

# rar: RAR 5, normal compression with the medium's 4 MB dictionary, not
# solid, both cores for packing (unpacking is single-threaded either way),
# only the names given, quiet.
RAR_SWITCHES = ["-ma5", "-m3", "-md4m", "-mt2", "-s-", "-r-", "-cfg-", "-idq", "-y"]

WORDS = ("hull cargo drift gate station orbit vector thrust shield reactor beacon convoy pilot "
         "sector nebula comet asteroid freighter patrol dock relay signal course heading range "
         "velocity mass fuel ore crystal alloy contract bounty faction ally rival outpost colony "
         "= 0 1 2 3 4 5 6 7 8 9 10 12 16 24 32 64 100 250 1000 true false none").split()

# (package, folder, files, kind, share of TOTAL): textures and sounds are
# noise, which rar stores nearly as it is; models are byte tables of low
# entropy; levels and texts are words.
LAYOUT = [
    (1, "Data/Textures", 140, "noise", 0.42),
    (1, "Data/Models", 90, "table", 0.18),
    (2, "Data/Sounds", 60, "noise", 0.22),
    (2, "Data/Levels/Halcyon", 40, "words", 0.06),
    (2, "Data/Levels/Varn", 40, "words", 0.06),
    (2, "Data/Levels/Oriel", 40, "words", 0.04),
    (2, "Docs", 30, "words", 0.02),
]
PACKAGES = {1: ("cd1", "cd1/bench1.rar"), 2: ("cd2", "cd2/bench2.rar")}


def content(rng, kind, size):
    if kind == "noise":
        return rng.randbytes(size)
    if kind == "table":
        # Sixteen byte values, skewed: entropy coding halves it, matches are rare.
        table = bytes((0, 0, 0, 1, 1, 2, 3, 4, 8, 16, 32, 64, 127, 128, 200, 255) * 16)
        return rng.randbytes(size).translate(table)
    words = rng.choices(WORDS, k=size // 5 + 16)
    text = "\r\n".join(" ".join(words[i:i + 12]) for i in range(0, len(words), 12)).encode("ascii")
    return text[:size]


def make_tree(tree):
    """Writes the game's files below `tree`; returns {package: [names]} and
    {package: unpacked bytes}."""
    rng = random.Random(20261201)
    names, sizes = {}, {}
    for package, folder, count, kind, share in LAYOUT:
        os.makedirs(os.path.join(tree, folder), exist_ok=True)
        # Sizes spread over a factor of about ten, scaled to the folder's share.
        weights = [rng.uniform(0.2, 2.0) for _ in range(count)]
        budget = int(TOTAL * share)
        for n, weight in enumerate(weights):
            size = int(budget * weight / sum(weights))
            name = f"{folder}/{folder.rsplit('/', 1)[-1].lower()}{n:03d}.{kind[:3]}"
            with open(os.path.join(tree, name), "wb") as f:
                f.write(content(rng, kind, size))
            names.setdefault(package, []).append(name)
            sizes[package] = sizes.get(package, 0) + size
    return names, sizes


def make_packages(disc):
    """The packages in the medium `disc`; returns the PATH_SOURCE lines and
    (files, unpacked bytes)."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    env.pop("RAR", None)
    lines, files, total = [], 0, 0
    with tempfile.TemporaryDirectory(prefix="kfr-unpack-bench-") as tree:
        names, sizes = make_tree(tree)
        for number, package in enumerate(sorted(names)):
            marker, archive = PACKAGES[package]
            path = os.path.join(disc, *archive.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if os.path.exists(path):
                os.remove(path)
            listed = sorted(names[package]) + sorted(rar_archive.folders_of(names[package]))
            subprocess.run(["rar", "a", *RAR_SWITCHES, path, *listed], cwd=tree, env=env, check=True)
            lines.append(f"PATH_SOURCE{number} {marker}:{archive.replace('/', chr(92))} {sizes[package]}")
            files += len(names[package])
            total += sizes[package]
    return lines, files, total


def set_table(disc, lines, total):
    """Every language table of the medium names only the bench's packages,
    and asks for room for them."""
    need = total // (1 << 20) + 8
    for folder in os.listdir(disc):
        table = os.path.join(disc, folder, "strings.txt")
        if not folder.startswith("Media") or folder == "Media" or not os.path.isfile(table):
            continue
        with open(table, "rb") as f:
            old = f.read().rstrip(b"\r\n").split(b"\n")
        kept = [line for line in old if not re.match(rb"(PATH_SOURCE\d+|INT_SPACE_NEED)[\t \r]", line + b"\r")]
        kept += [line.encode("ascii") + b"\r" for line in lines + [f"INT_SPACE_NEED {need}"]]
        with open(table, "wb") as f:
            f.write(b"\n".join(kept) + b"\n")


def tree_size(folder):
    files, size = 0, 0
    for top, _, names in os.walk(folder):
        for name in names:
            files += 1
            size += os.path.getsize(os.path.join(top, name))
    return files, size


def empty(path):
    shutil.rmtree(path, ignore_errors=True)
    if os.path.exists(path):
        sys.exit(f"cannot empty {path}")
    os.sync()


class TitlePoll:
    """Polls a window's title every POLL seconds on a thread of its own;
    `seen` is [(time, title)] at each change."""

    def __init__(self, session, window):
        self.session, self.window = session, window
        self.seen = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        while not self._stop.is_set():
            at = time.monotonic()
            title = self.session.window_title(self.window)
            if not self.seen or self.seen[-1][1] != title:
                self.seen.append((at, title))
            self._stop.wait(max(0.0, at + POLL - time.monotonic()))

    def first(self, match):
        return next((at for at, title in self.seen if match(title)), None)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop.set()
        self._thread.join()


def installers(session):
    return [c for c in harness.wine_processes(session) if "-CDPath" in " ".join(c)]


def run_setup(s, disc, expected):
    """One installation up to the title's return; (from the click, from the
    first progress title) in seconds, and the peak memory (MB) on the main
    menu and up to the end of the unpacking."""
    empty(s.c_path(INSTALL_DIR))
    if s.run("D:\\disc\\setup.exe", timeout=60) != 0:
        sys.exit("the launcher run failed")
    window = s.wait_window(name="^Ventralis Demo$", timeout=60)
    s.focus(window)
    time.sleep(1)
    menu_memory = wine_bench.peak_memory(s, lambda cmd: "-CDPath" in cmd)
    for x, y in (INSTALL_BUTTON, ACCEPT_BUTTON):
        s.click(X0 + x, Y0 + y)
        time.sleep(0.5)
    time.sleep(0.5)
    s.mouse_move(X0 + OPTIONS_INSTALL[0], Y0 + OPTIONS_INSTALL[1])
    with TitlePoll(s, window) as poll:
        clicked = time.monotonic()
        s.click(X0 + OPTIONS_INSTALL[0], Y0 + OPTIONS_INSTALL[1])
        harness.wait_until(lambda: poll.first(lambda t: t == PRODUCT), 1800, 0.05, "the unpacking")
    started = poll.first(PROGRESS.match)
    done = poll.first(lambda t: t == PRODUCT)
    if msgbox_double.calls(disc):
        sys.exit(f"setup asked something: {msgbox_double.calls(disc)}")
    if started is None:
        sys.exit(f"no progress title seen: {poll.seen}")
    # The library reports a block before it writes it: the last one may
    # still be on its way to the disk.
    want = (expected[0] + 1, expected[1] + os.path.getsize(os.path.join(disc, "VentralisDemo.exe")))
    try:
        harness.wait_until(lambda: tree_size(s.c_path(INSTALL_DIR)) == want, 30, 0.1, "the last file")
    except TimeoutError:
        got = tree_size(s.c_path(INSTALL_DIR))
        sys.exit(f"setup unpacked {got[0]} files, {got[1]} bytes; expected {expected} and the main executable")
    unpack_memory = wine_bench.peak_memory(s, lambda cmd: "-CDPath" in cmd)
    # Closed on the quality screen, setup removes what it unpacked.
    s.focus(window)
    s.key("alt+F4")
    harness.wait_until(lambda: not installers(s), 300, 0.3, "setup to end")
    return done - clicked, done - started, menu_memory, unpack_memory


def run_bare(s, extractor, archives, expected, root_window):
    """One bare extraction: (its own clock, the whole wine run) in seconds,
    and the number of data reports."""
    dest = s.c_path(BARE_DIR)
    empty(dest)
    os.makedirs(dest)
    with TitlePoll(s, root_window):
        start = time.monotonic()
        proc = s.start(extractor, "D:\\disc\\unrar.dll", BARE_DIR, *archives, stdout=subprocess.PIPE)
        out, _ = proc.communicate(timeout=1800)
        whole = time.monotonic() - start
    found = re.search(rb"entries (\d+) blocks (\d+) bytes (\d+) elapsed_ms ([\d.]+)", out)
    if proc.returncode != 0 or not found:
        sys.exit(f"the bare extraction failed: exit {proc.returncode}, {out!r}")
    got = tree_size(dest)
    if got != expected or int(found.group(3)) != expected[1]:
        sys.exit(f"the bare extraction wrote {got}, reported {found.group(3)} bytes; expected {expected}")
    return float(found.group(4)) / 1000.0, whole, int(found.group(2))


def main():
    args = wine_bench.parser(__doc__, "unrar_extract.exe", medium=True).parse_args()
    build = os.path.abspath(args.build)
    extractor = os.path.join(build, "tests", "bench", "unrar_extract.exe")
    if shutil.which("rar") is None:
        sys.exit("rar is missing (scripts/bootstrap installs it)")
    wine_bench.prepare(build, extractor, os.path.join(args.medium, "setup.exe"))

    root = harness.scratch_dir("unpack-bench")
    disc = os.path.join(root, "disc")
    shutil.copytree(args.medium, disc)
    msgbox_double.install(disc)
    began = time.monotonic()
    lines, files, total = make_packages(disc)
    set_table(disc, lines, total)
    relative = [line.split(":", 1)[1].split(" ")[0] for line in lines]
    archives = ["D:\\disc\\" + name for name in relative]
    packed = sum(os.path.getsize(os.path.join(disc, *name.split("\\"))) for name in relative)
    print(f"packages: {files} files, {total / MB:.1f} MB unpacked, {packed / MB:.1f} MB packed "
          f"(made in {time.monotonic() - began:.0f} s)", flush=True)
    expected = (files, total)

    setup_phase, setup_click, bare_own, bare_whole, menu_memory, unpack_memory = [], [], [], [], [], []
    with harness.Session("unpack-bench") as s:
        s.map_cdrom(root)
        wine_bench.keep_warm(s, "unpack-bench-keeper")
        info = subprocess.run(["xwininfo", "-root", "-int", "-display", s.display],
                              capture_output=True, text=True, check=True).stdout
        root_window = int(re.search(r"Window id: (\d+)", info).group(1))

        for round_ in range(args.repeat):
            sides = ["setup", "bare"] if round_ % 2 == 0 else ["bare", "setup"]
            for side in sides:
                if side == "setup":
                    click, phase, menu, unpacking = run_setup(s, disc, expected)
                    setup_click.append(click)
                    setup_phase.append(phase)
                    menu_memory.append(menu)
                    unpack_memory.append(unpacking)
                else:
                    own, whole, blocks = run_bare(s, extractor, archives, expected, root_window)
                    bare_own.append(own)
                    bare_whole.append(whole)
            print(f"round {round_ + 1}: setup {setup_phase[-1]:.2f} s (from the click {setup_click[-1]:.2f} s), "
                  f"bare {bare_own[-1]:.2f} s (whole wine run {bare_whole[-1]:.2f} s), "
                  f"ratio {setup_phase[-1] / bare_own[-1]:.3f}", flush=True)
        empty(s.c_path(INSTALL_DIR))
        empty(s.c_path(BARE_DIR))

    phase, click, own, whole = (statistics.median(v) for v in (setup_phase, setup_click, bare_own, bare_whole))
    spread = lambda v: f"{min(v):.2f} .. {max(v):.2f}"
    print(f"{files} files, {total / MB:.0f} MB in {len(archives)} packages ({blocks} data reports), "
          f"median of {args.repeat}:")
    print(f"  bare extraction : {own:.2f} s (range {spread(bare_own)}); whole wine run {whole:.2f} s")
    print(f"  setup unpacking : {phase:.2f} s (range {spread(setup_phase)}); from the click {click:.2f} s")
    paired = statistics.median(p / b for p, b in zip(setup_phase, bare_own))
    print(f"  ratio           : {phase / own:.3f} (goal <= 1.10); from the click {click / own:.3f}; "
          f"median of the rounds' own ratios {paired:.3f}")
    print(f"  setup's peak working set: {statistics.median(menu_memory):.1f} MB on the main menu, "
          f"{statistics.median(unpack_memory):.1f} MB to the end of the unpacking")
    shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
