#!/usr/bin/env python3
"""Benchmark: uninstall.exe against `cmd /c rmdir /s /q` on the same tree
under Wine.

Builds an installation of --files files (5,000 by default) in folders of 20
subfolders, one folder per 16 to 17 files (300 folders for 5,000 files;
install.log lists every file and folder), removes it with the uninstaller
(the MsgBox.exe double answers at once), builds the same tree again and
removes it with rmdir. Each is repeated; the medians and their ratio are
printed (goal: ratio <= 1 at 5,000 and at 50,000 files).

Two figures:
  whole run    - the `wine` command from start to end, for both;
  removal      - for the uninstaller, from the confirmation's record to the
                 success box's record (the passes and the extra paths, plus
                 one start of MsgBox.exe); for rmdir, its whole run.

    tests/bench/uninstall_bench.py [--build build/windows] [--repeat 3] [--files 5000]
"""
import os
import shutil
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "wine"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "uninstall"))
sys.path.insert(0, HERE)

import wine_bench  # noqa: E402

FILES_PER_TOP = 5000 // 15
DIR = r"C:\Bench\Ventralis Demo"
COPY = r"C:\Bench\Same Tree"


def tree_entries(count):
    """(folders, files) relative to the installation folder: one top folder
    per 333 files, each with 19 subfolders; the files spread over all of
    them (5,000 files: 15 top folders, 300 folders in all)."""
    folders, files = [], []
    for top in range(max(1, count // FILES_PER_TOP)):
        folders.append(f"Data{top:03d}")
        for sub in range(19):
            folders.append(f"Data{top:03d}\\Pack{sub:02d}")
    for n in range(count):
        files.append(f"{folders[n % len(folders)]}\\file{n:05d}.dat")
    return folders, files


def build_tree(root, count):
    folders, files = tree_entries(count)
    for folder in folders:
        os.makedirs(os.path.join(root, *folder.split("\\")), exist_ok=True)
    payload = b"x" * 256
    for name in files:
        with open(os.path.join(root, *name.split("\\")), "wb") as f:
            f.write(payload)
    return folders, files


class RecordWatch:
    """Times when the double's records appear."""

    def __init__(self, folder):
        self.folder = folder
        self.times = []
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self):
        import msgbox_double
        while not self._stop:
            count = len(msgbox_double.records(self.folder))
            while len(self.times) < count:
                self.times.append(time.monotonic())
            time.sleep(0.005)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._stop = True
        self._thread.join()


def main():
    parser = wine_bench.parser(__doc__, "uninstall.exe", repeat=3)
    parser.add_argument("--files", type=int, default=5000)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ.setdefault("KFR_UNINSTALL_EXE", os.path.join(build, "uninstall", "uninstall.exe"))
    wine_bench.prepare(build, os.environ["KFR_UNINSTALL_EXE"])

    import harness
    import msgbox_double
    from installation import Installation

    whole_uninstall, removal_uninstall, whole_rmdir = [], [], []
    with harness.Session("bench") as s:
        # A program kept running holds the wineserver up, so that every
        # measured run starts on a warm server.
        wine_bench.keep_warm(s, "bench-keeper")
        records = harness.scratch_dir("bench-records")

        for round_ in range(args.repeat):
            install = Installation(s, DIR, records)
            folders, files = build_tree(install.dir, args.files)
            install.make(log=folders + files + ["MsgBox.exe", "uninstall.exe", "Media\\strings.txt", "Media"])
            with RecordWatch(records) as watch:
                start = time.monotonic()
                code = install.run(1, 1, timeout=1800)
                end = time.monotonic()
            if code != 0 or len(watch.times) != 2:
                sys.exit(f"uninstaller failed: exit {code}, {len(watch.times)} boxes")
            left = [name for name in files if os.path.exists(install.path(name))]
            if left:
                sys.exit(f"uninstaller left {len(left)} listed files")
            # The batch file removes the program and the folder; wait for it
            # before the next round puts a new uninstall.exe there.
            harness.wait_until(lambda: not os.path.exists(install.dir), 120, what="the self-removal")
            whole_uninstall.append(end - start)
            removal_uninstall.append(watch.times[1] - watch.times[0])

            build_tree(s.c_path(COPY), args.files)
            start = time.monotonic()
            result = s.wine("cmd", "/c", "rmdir", "/s", "/q", COPY, timeout=1800)
            whole_rmdir.append(time.monotonic() - start)
            if result.returncode != 0 or os.path.exists(s.c_path(COPY)):
                sys.exit("rmdir failed")
            print(f"round {round_ + 1}: uninstall {whole_uninstall[-1]:.2f} s "
                  f"(removal {removal_uninstall[-1]:.2f} s), rmdir {whole_rmdir[-1]:.2f} s", flush=True)
            shutil.rmtree(s.c_path(r"C:\Bench"), ignore_errors=True)

    u, r, rm = (statistics.median(v) for v in (whole_uninstall, removal_uninstall, whole_rmdir))
    print(f"{len(files)} files in {len(folders)} folders, median of {args.repeat}:")
    print(f"  cmd /c rmdir /s /q : {rm:.2f} s")
    print(f"  uninstall.exe      : {u:.2f} s whole run, {r:.2f} s removal")
    print(f"  ratio              : {u / rm:.2f} whole run, {r / rm:.2f} removal (goal <= 1)")


if __name__ == "__main__":
    main()
