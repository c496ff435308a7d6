"""RAR packages made with Debian's rar so that the same content gives the
same bytes on every run and machine, and read back with unrar the way the
installer's UnRAR library sees them."""
import calendar
import collections
import os
import shutil
import subprocess

# Every packed file and folder carries this modification time, so that the
# archives do not depend on when or from what copy they were built.
STAMP = calendar.timegm((2026, 12, 1, 12, 0, 0))

# a          add to a new archive (the caller removes an old one first)
# -ma5       RAR 5 format, which the UnRAR library reads
# -m5 -md4m  best compression with a small dictionary, so that unpacking
#            needs little memory
# -mt1       one thread: rar's compressed output depends on the thread
#            count, which would otherwise follow the build machine's cores
# -s-        not solid: every entry unpacks on its own
# -r-        no recursion: the caller names every file and folder in a
#            fixed order instead of the build file system's directory order
# -tsm -tsc- -tsa-   the fixed modification time only; the access time
#            changes as rar reads the files
# -cfg-      ignore ~/.rarrc and the RAR environment variable
# -tl        the archive file gets the newest entry's time
# -idq -y    quiet, never ask
# No password (hence no random salt), comment, recovery record or volumes.
RAR_SWITCHES = ["-ma5", "-m5", "-md4m", "-mt1", "-s-", "-r-", "-tsm", "-tsc-", "-tsa-",
                "-cfg-", "-tl", "-idq", "-y"]

Entry = collections.namedtuple("Entry", "name kind size")  # kind: "file", "folder" or "link"


class FromFile(collections.namedtuple("FromFile", "path")):
    """A packed file's content taken from a host file."""


def _tool_env():
    # rar and unrar take and print names in the locale's encoding: without
    # a UTF-8 locale a non-ASCII name would be stored as private-use
    # characters.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    env.pop("RAR", None)
    return env


def folders_of(names):
    """Every folder that the names lie in, at any depth."""
    result = set()
    for name in names:
        parts = name.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            result.add("/".join(parts[:depth]))
    return result


def pack(archive, files, empty_folders, work):
    """Packs `files` ({archive name with "/": bytes or FromFile}) and
    `empty_folders` into a new `archive`, with a folder entry for every
    folder, staged in a fresh tree below `work` that is removed afterwards.
    Returns the sum of the file sizes, which is what the UnRAR library's
    data reports add up to when the package is unpacked."""
    tree = os.path.join(work, "stage-" + os.path.basename(archive))
    shutil.rmtree(tree, ignore_errors=True)
    folders = folders_of(files) | set(empty_folders) | folders_of(empty_folders)
    os.makedirs(tree)
    for folder in sorted(folders):
        os.makedirs(os.path.join(tree, folder), exist_ok=True)
    total = 0
    for name, content in files.items():
        target = os.path.join(tree, name)
        if isinstance(content, FromFile):
            shutil.copyfile(content.path, target)
        else:
            with open(target, "wb") as f:
                f.write(content)
        total += os.path.getsize(target)
    names = sorted(files) + sorted(folders)
    for name in names:
        path = os.path.join(tree, name)
        os.chmod(path, 0o755 if os.path.isdir(path) else 0o644)
        os.utime(path, (STAMP, STAMP))
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    if os.path.exists(archive):
        os.remove(archive)
    rar = shutil.which("rar")
    if rar is None:
        raise RuntimeError("rar is missing (Debian: rar, from non-free)")
    # rar reads the names from a list file: a few thousand names would
    # overflow a command line.
    listing = os.path.join(work, "names-" + os.path.basename(archive) + ".lst")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("".join(name + "\n" for name in names))
    try:
        subprocess.run([rar, "a", *RAR_SWITCHES, "-scfl", os.path.abspath(archive), "@" + listing],
                       cwd=tree, env=_tool_env(), check=True)
    finally:
        os.remove(listing)
        shutil.rmtree(tree, ignore_errors=True)
    return total


def entries(archive):
    """The entries as unrar lists them, or None when unrar cannot list the
    archive (not a RAR archive, encrypted headers, cut short)."""
    result = subprocess.run(["unrar", "lt", "-cfg-", "-p-", archive], env=_tool_env(), capture_output=True)
    if result.returncode != 0:
        return None
    text = result.stdout.decode("utf-8", "replace")
    if "\nDetails: " not in text:
        return None
    found, name, kind, size = [], None, None, 0
    for line in text.split("\n"):
        field, _, value = line.strip().partition(": ")
        if field == "Name":
            if name is not None:
                found.append(Entry(name, kind, size))
            name, kind, size = value, "file", 0
        elif name is None:
            continue
        elif field == "Type":
            kind = "folder" if value == "Directory" else "file" if value == "File" else "link"
        elif field == "Size" and kind == "file":
            size = int(value) if value.isdigit() else 0
    if name is not None:
        found.append(Entry(name, kind, size))
    return found


def tests_clean(archive):
    """True when unrar unpacks every entry of the archive without error."""
    result = subprocess.run(["unrar", "t", "-cfg-", "-p-", "-idq", archive], env=_tool_env(), capture_output=True)
    return result.returncode == 0


def declared_size(found):
    """What the UnRAR library's data reports add up to: the sizes of the
    entries that unpack as data. Folders report nothing, and the installer
    skips links."""
    return sum(entry.size for entry in found if entry.kind == "file")


def read_member(archive, name):
    """The bytes of one packed file, or None."""
    result = subprocess.run(["unrar", "p", "-cfg-", "-p-", "-inul", archive, name], env=_tool_env(),
                            capture_output=True)
    return result.stdout if result.returncode == 0 else None
