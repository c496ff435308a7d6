#!/usr/bin/env python3
"""ctest fixtures of the Wine tests: `template` makes this run's template
prefix, `clean` ends whatever the run's sessions left behind."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("template", "clean"):
        sys.exit("usage: wineprep.py template|clean RUN_DIR")
    os.environ["KFR_WINE_RUN"] = sys.argv[2]
    os.makedirs(sys.argv[2], exist_ok=True)
    if sys.argv[1] == "template":
        harness.clean_run()
        harness.make_template()
    else:
        harness.clean_run()
