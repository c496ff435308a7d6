"""The marker log of the demo medium's outside installers
(tools/addinstall): every start of DemoRuntimeSetup.exe, its copies and
ReaderSetup.exe appends one line "<file name> <arguments>" (UTF-8, CR LF)
to kfr-installers.log in the user's temporary folder, unless the variable
KFR_INSTALLER_LOG_DIR names another folder.

    import installer_log
    installer_log.starts(wine)   # [("ReaderSetup.exe", ""), ...]
"""
import os

NAME = "kfr-installers.log"
TEMP = "C:\\users\\root\\Temp"


def read(path):
    """(file name, arguments) of every start recorded in the log at a host
    path; [] without a log."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = f.read().decode("utf-8")
    if not data.endswith("\r\n") or "\n" in data.replace("\r\n", ""):
        raise AssertionError(f"not whole CR LF lines: {data!r}")
    return [tuple(line.split(" ", 1)) for line in data.split("\r\n")[:-1]]


def starts(session, name=None):
    """The starts recorded in the session's temporary folder, or only those
    of the program file `name`."""
    found = read(session.c_path(TEMP + "\\" + NAME))
    return [start for start in found if name is None or start[0] == name]
