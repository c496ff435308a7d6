"""ISO 9660 disc images with Joliet names, made and read with xorriso. The
same folder content gives the same image bytes: every time stamp in the
image is fixed, Rock Ridge owners and permissions are normalised, and
xorriso orders files by name."""
import os
import re
import shutil
import stat
import subprocess
import time

import rar_archive

SECTOR = 2048
# Capacities in bytes: 333,000 and 360,000 sectors for the 650 and 700 MB
# CD-R, 2,295,104 sectors for a single-layer DVD-R.
NAMED_SIZES = {"cd650": 333000 * SECTOR, "cd700": 360000 * SECTOR, "dvd": 2295104 * SECTOR}
# What the image needs besides its files' data, from xorriso's system area,
# volume descriptors and the root's tables up: measured at under 200
# sectors for an empty image; each file and folder then adds directory
# records in two trees and its last sector's padding.
BASE_SECTORS = 256
SECTORS_PER_NAME = 2
JOLIET_NAME_UNITS = 64
JOLIET_PATH_UNITS = 240
LABEL = re.compile(r"[A-Z0-9_]{1,32}")


def capacity(text):
    """Bytes of a disc size: cd650, cd700, dvd, or a number of mebibytes;
    None when the text is none of these."""
    text = text.strip().lower()
    if text in NAMED_SIZES:
        return NAMED_SIZES[text]
    if re.fullmatch(r"[0-9]+(\.[0-9]+)?", text) and float(text) > 0:
        return int(float(text) * (1 << 20)) // SECTOR * SECTOR
    return None


def footprint(sizes):
    """Bytes a set of files with these sizes takes on a disc, beyond the
    image's base: whole sectors of data and their directory records."""
    return sum((size + SECTOR - 1) // SECTOR + SECTORS_PER_NAME for size in sizes) * SECTOR


def base_bytes():
    return BASE_SECTORS * SECTOR


def joliet_problem(relative):
    """Why a path ("/" separated, below the disc root) has no Joliet form,
    or None."""
    units = len(relative.encode("utf-16-le")) // 2
    if units + 1 > JOLIET_PATH_UNITS:
        return f"its path is {units} characters long; a disc's names allow {JOLIET_PATH_UNITS - 1}"
    for part in relative.split("/"):
        if len(part.encode("utf-16-le")) // 2 > JOLIET_NAME_UNITS:
            return f'the name "{part}" is longer than {JOLIET_NAME_UNITS} characters'
    return None


def normalise(folder):
    """Fixed times and modes below `folder`, which xorriso copies into the
    image."""
    for top, dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(top, name)
            os.chmod(path, 0o644)
            os.utime(path, (rar_archive.STAMP, rar_archive.STAMP))
        for name in dirs:
            os.chmod(os.path.join(top, name), 0o755)
    for top, dirs, _ in os.walk(folder, topdown=False):
        for name in dirs:
            os.utime(os.path.join(top, name), (rar_archive.STAMP, rar_archive.STAMP))
    os.utime(folder, (rar_archive.STAMP, rar_archive.STAMP))


def make(folder, image, label):
    """Writes `image` from the folder's content; raises on xorriso's
    failure."""
    stamp = time.strftime("%Y%m%d%H%M%S00", time.gmtime(rar_archive.STAMP))
    normalise(folder)
    if os.path.exists(image):
        os.remove(image)
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(rar_archive.STAMP), LC_ALL="C.UTF-8")
    # -r: Rock Ridge with owner 0 and normalised permissions; -J: the Joliet
    # tree Windows reads; the fixed dates for the volume, every file and the
    # volume's UUID.
    args = ["xorriso", "-report_about", "SORRY", "-as", "mkisofs", "-quiet", "-r", "-J", "-V", label,
            "-volset", label, "-A", "", "-publisher", "", "-p", "", "-sysid", "",
            "--modification-date=" + stamp, "--set_all_file_dates", stamp, "-o", image, folder]
    result = subprocess.run(args, env=env, capture_output=True)
    if result.returncode != 0 or not os.path.isfile(image):
        raise RuntimeError(f"xorriso failed on {folder}: {result.stderr.decode('utf-8', 'replace').strip()}")


def extract(image, folder):
    """Unpacks the image's Joliet tree into `folder` (made writable again,
    as xorriso copies the disc's read-only modes); False when xorriso
    cannot read it."""
    if os.path.exists(folder):
        remove(folder)
    result = subprocess.run(["xorriso", "-report_about", "SORRY", "-read_fs", "norock", "-osirrox", "on",
                             "-indev", image, "-extract", "/", folder],
                            env=dict(os.environ, LC_ALL="C.UTF-8"), capture_output=True)
    if result.returncode != 0 or not os.path.isdir(folder):
        return False
    for top, dirs, files in os.walk(folder):
        os.chmod(top, 0o755)
        for name in files:
            os.chmod(os.path.join(top, name), 0o644)
    return True


def remove(folder):
    """Removes a tree, read-only folders included."""
    def writable_again(function, path, _):
        os.chmod(os.path.dirname(path), stat.S_IRWXU)
        if os.path.isdir(path) and not os.path.islink(path):
            os.chmod(path, stat.S_IRWXU)
        function(path)
    shutil.rmtree(folder, onerror=writable_again)


def volume_label(image):
    """The image's volume id, or None."""
    result = subprocess.run(["xorriso", "-indev", image, "-pvd_info"], capture_output=True)
    match = re.search(rb"Volume Id\s*:\s*(.*)", result.stdout)
    return match.group(1).decode("ascii", "replace").strip() if match else None
