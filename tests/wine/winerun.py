#!/usr/bin/env python3
"""ctest's emulator for Windows executables: runs one program in a fresh
Wine session and exits with its exit code.

    winerun.py --run-dir DIR -- program.exe [args...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def main(argv):
    if "--" not in argv or argv[:1] != ["--run-dir"]:
        sys.exit("usage: winerun.py --run-dir DIR -- program [args...]")
    split = argv.index("--")
    os.environ["KFR_WINE_RUN"] = argv[1]
    program, args = argv[split + 1], argv[split + 2:]
    name = os.path.splitext(os.path.basename(program))[0]
    with harness.Session(name) as session:
        return session.run(program, *args, timeout=600)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
