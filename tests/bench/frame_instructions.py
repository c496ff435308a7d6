#!/usr/bin/env python3
"""Instructions per main-menu frame, counted by callgrind: each overlay kind
composed by the fast and the reference paths. Counts do not depend on the
machine's load. (A copy of the back buffer is no yardstick here: callgrind
counts each step of the copy's `rep movsb` as an instruction.)

    tests/bench/frame_instructions.py [--build build/native] [--frames 20]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def instructions(program, kind, mode, frames):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        "--toggle-collect=kfrMeasuredFrames", program, kind, mode, str(frames)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1]) / frames
    sys.exit("callgrind wrote no totals")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "native"))
    parser.add_argument("--frames", type=int, default=20)
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is missing (Debian's package valgrind)")
    program = os.path.join(os.path.abspath(args.build), "tests", "bench", "frame_cost")
    if not os.path.isfile(program):
        sys.exit(f"not built: {program} (cmake --build {args.build} --target frame_cost)")
    pixels = 550 * 440
    for kind in ("logo", "sparse", "dense"):
        fast, reference = (instructions(program, kind, mode, args.frames) for mode in ("fast", "reference"))
        print(f"{kind:6} overlay: fast {fast:11,.0f} instructions per frame ({fast / pixels:4.1f} a pixel), "
              f"reference {reference:11,.0f} ({reference / pixels:4.1f} a pixel)")


if __name__ == "__main__":
    main()
