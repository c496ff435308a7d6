#!/usr/bin/env python3
"""Checks an installation medium against what setup and the uninstaller
read from it, and reports every problem with its file and key.

    check_medium.py DISC [DISC...]

Each DISC is a disc's folder or its ISO image, given in disc order (the
first is the one setup starts from); a medium laid out in one folder is
one DISC. Exit status: 0 when no problem was found (notes may be printed),
1 when there were problems, 2 on a usage error.

  --ansi-codepage, --oem-codepage   the players' Windows code pages
                                    (cp1252 and cp437)
  --quiet                           no progress lines
"""
import argparse
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of build droppings
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import disc_image  # noqa: E402
import medium_checker  # noqa: E402
from progress_display import ProgressDisplay  # noqa: E402


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("discs", nargs="+", metavar="DISC")
    p.add_argument("--ansi-codepage", default="cp1252")
    p.add_argument("--oem-codepage", default="cp437")
    p.add_argument("--quiet", action="store_true")
    a = p.parse_args(sys.argv[1:] if argv is None else argv)
    progress = ProgressDisplay(quiet=a.quiet)
    for codepage in (a.ansi_codepage, a.oem_codepage):
        try:
            "".encode(codepage)
        except LookupError:
            p.error(f"unknown code page {codepage}")
    with tempfile.TemporaryDirectory(prefix="medium-check-") as work:
        folders = []
        for n, disc in enumerate(a.discs, start=1):
            if os.path.isdir(disc):
                folders.append(disc)
            elif os.path.isfile(disc):
                folder = os.path.join(work, f"disc{n}")
                progress.step(f"reading {disc}")
                if not disc_image.extract(disc, folder):
                    print(f"{disc}: not a readable ISO 9660 image", file=sys.stdout)
                    return 1
                folders.append(folder)
            else:
                p.error(f"{disc}: no such folder or image")
        problems, notes = medium_checker.check(folders, [d.rstrip("/") for d in a.discs], a.ansi_codepage,
                                               a.oem_codepage, progress.step)
        progress.finish()
    for finding in notes:
        print("note: " + medium_checker.describe(finding))
    for finding in problems:
        print("problem: " + medium_checker.describe(finding))
    print(f"{len(problems)} problem{'' if len(problems) == 1 else 's'}, {len(notes)} note"
          f"{'' if len(notes) == 1 else 's'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
