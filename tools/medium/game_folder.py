"""The files of a publisher's game folder as the packages will carry them:
names that Windows accepts and the installer can record, in a fixed order."""
import collections
import os
import re

GameFile = collections.namedtuple("GameFile", "name size path")  # name: "/" separated

RESERVED_DEVICES = re.compile(r"(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\..*)?", re.IGNORECASE)
BAD_CHARACTERS = set('<>:"\\|?*') | {chr(c) for c in range(32)}


def name_problem(part, ansi, oem):
    """Why one file or folder name cannot go into a package, or None."""
    bad = sorted(set(part) & BAD_CHARACTERS)
    if bad:
        return f"holds characters Windows refuses in names: {''.join(bad)!r}"
    if part.endswith(".") or part.endswith(" "):
        return "ends in a dot or blank, which Windows removes"
    if RESERVED_DEVICES.fullmatch(part):
        return "is a device name on Windows"
    for codepage in (oem, ansi):
        try:
            part.encode(codepage)
        except UnicodeEncodeError:
            return (f"has characters outside code page {codepage}; the installer would record it wrongly "
                    "and the uninstaller would leave it behind")
    return None


def scan(folder, ansi="cp1252", oem="cp437"):
    """(files, empty folders, problems) of the folder: files sorted by name,
    problems as (relative path, reason)."""
    files, empty, problems = [], [], []
    seen = {}
    for top, dirs, names in os.walk(folder):
        dirs.sort()
        relative_top = os.path.relpath(top, folder).replace(os.sep, "/")
        relative_top = "" if relative_top == "." else relative_top + "/"
        skipped = set()
        for name in list(dirs) + sorted(names):
            relative = relative_top + name
            path = os.path.join(top, name)
            why = name_problem(name, ansi, oem)
            folded = relative.casefold()
            if why is None and folded in seen:
                why = f"differs from {seen[folded]} only in letter case; Windows takes them for one"
            if why is None and os.path.islink(path):
                why = "is a link; put the file or folder itself into the game folder"
            if why:
                problems.append((relative, why))
                skipped.add(name)
                continue
            seen[folded] = relative
            if os.path.isdir(path):
                if not os.listdir(path):
                    empty.append(relative)
            elif os.path.isfile(path):
                files.append(GameFile(relative, os.path.getsize(path), path))
            else:
                problems.append((relative, "is neither a file nor a folder"))
        dirs[:] = [d for d in dirs if d not in skipped]
    files.sort(key=lambda f: f.name)
    empty.sort()
    return files, empty, problems
