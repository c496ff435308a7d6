"""The recording stand-in for MsgBox.exe (tools/msgbox-double) in end-to-end
tests: install it as MsgBox.exe, queue its answers, read back its calls.

The double appends one record per call to msgbox-calls.txt and answers with
the first line of msgbox-answers.txt ("<code>" or "<code> after <ms>"),
removing that line; with no answer left it exits with 1. Both files live in
the double's own folder, or in the folder named by the environment variable
KFR_MSGBOX_DOUBLE_DIR (a Windows path) of the program that starts it.

    import msgbox_double
    msgbox_double.install(folder)              # folder/MsgBox.exe
    msgbox_double.queue_answers(folder, 1, "0 after 2000")
    ... run the program under test ...
    msgbox_double.calls(folder)                # [["2", "Title", "(60,12,268,18)", ...], ...]
"""
import collections
import os
import shutil

CALLS_FILE = "msgbox-calls.txt"
ANSWERS_FILE = "msgbox-answers.txt"
ENV_DIR = "KFR_MSGBOX_DOUBLE_DIR"

Call = collections.namedtuple("Call", "cmdline args")


def double_exe():
    """Host path of the built double: $KFR_MSGBOX_DOUBLE_EXE, or its place in
    $KFR_BUILD_DIR."""
    path = os.environ.get("KFR_MSGBOX_DOUBLE_EXE")
    if not path:
        build = os.environ.get("KFR_BUILD_DIR")
        if not build:
            raise RuntimeError("set KFR_MSGBOX_DOUBLE_EXE or KFR_BUILD_DIR")
        path = os.path.join(build, "tools", "msgbox-double", "msgbox_double.exe")
    if not os.path.isfile(path):
        raise RuntimeError(f"MsgBox.exe double not built: {path}")
    return path


def install(folder, name="MsgBox.exe"):
    """Copies the double into a host folder as `name`; returns its path.
    Earlier calls and answers in that folder are removed."""
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, name)
    shutil.copyfile(double_exe(), target)
    reset(folder)
    return target


def reset(folder):
    """Forgets recorded calls and queued answers."""
    for name in (CALLS_FILE, ANSWERS_FILE):
        try:
            os.remove(os.path.join(folder, name))
        except FileNotFoundError:
            pass


def queue_answers(folder, *answers):
    """Appends answers: exit codes, or texts such as "1 after 1500"."""
    with open(os.path.join(folder, ANSWERS_FILE), "a", newline="\n") as f:
        for answer in answers:
            f.write(f"{answer}\n")


def pending_answers(folder):
    """The answers not taken yet."""
    try:
        with open(os.path.join(folder, ANSWERS_FILE)) as f:
            return [line.strip() for line in f.read().split("\n") if line.strip()]
    except FileNotFoundError:
        return []


def records(folder):
    """Every complete recorded call, in order, as Call(cmdline, args) where
    args are the arguments after the program name."""
    try:
        with open(os.path.join(folder, CALLS_FILE), "rb") as f:
            text = f.read().decode("utf-8")
    except FileNotFoundError:
        return []
    result = []
    current = None
    for line in text.split("\n"):
        if line.startswith("cmdline="):
            current = {"cmdline": line[len("cmdline="):], "args": []}
        elif current is None:
            continue
        elif line.startswith("argc="):
            current["argc"] = int(line[len("argc="):])
        elif line.startswith("arg"):
            current["args"].append(line.split("=", 1)[1])
        elif line == "end":
            result.append(Call(current["cmdline"], current["args"]))
            current = None
    return result


def calls(folder):
    """The arguments (after the program name) of every recorded call."""
    return [call.args for call in records(folder)]
