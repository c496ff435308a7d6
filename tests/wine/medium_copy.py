"""A copy of the built demo medium for one test, whose MsgBox.exe is the
recording double: the test may take discs away, break packages or add keys
without touching the shared medium.

    import medium_copy
    root, disc = medium_copy.make("name", "INT_SPACE_NEED 9\\r\\n")
    wine.map_cdrom(root)          # the medium is D:\\disc
"""
import os
import shutil

import harness
import msgbox_double

MEDIUM = os.environ.get("KFR_MEDIUM_DIR", "")


def make(name, strings_extra=""):
    """(root, disc): a scratch folder holding the copy as disc/. Text in
    `strings_extra` is appended to the English strings.txt (CP 1252)."""
    root = harness.scratch_dir(name)
    disc = os.path.join(root, "disc")
    shutil.copytree(MEDIUM, disc)
    msgbox_double.install(disc)
    if strings_extra:
        with open(os.path.join(disc, "MediaEngl", "strings.txt"), "ab") as f:
            f.write(strings_extra.encode("cp1252"))
    return root, disc


def strings(disc):
    """The key-value pairs of the medium's English strings.txt (CP 1252);
    for a key given twice, the later value."""
    values = {}
    with open(os.path.join(disc, "MediaEngl", "strings.txt"), encoding="cp1252") as f:
        for line in f:
            key, _, value = line.rstrip("\r\n").partition(" ")
            values[key] = value
    return values
