"""Every string-table key that setup or the uninstaller reads: who reads it,
its type, whether a medium must give it a value, and an example. The
checker judges tables by it and docs/strings-keys.md is generated from it.

Types:
  text    shown to the user as it stands
  number  decimal integer (an optional minus sign, digits, nothing else)
  switch  "1" is on, "0" (or nothing) is off
  path    relative to the medium folder (or, where the meaning says so, to
          the installation folder); backslashes, no drive, no "..", no "/"
  url     a web address, a shortcut's target as it stands
  name    one of a fixed list of names, spelled exactly
  entry   a package entry: disk marker ":" archive path " " declared size

A key written with <n> is a numbered family: n in decimal without leading
zeros, from 0 up to and excluding `count`.
"""
import collections
import re

SETUP = "setup"
UNINSTALL = "uninstall"

Key = collections.namedtuple(
    "Key", "name kind readers required example meaning count needed_with")
# required: the key must carry a non-empty value on every medium.
# needed_with: the key must carry a value when that other key does.


def _key(name, kind, readers, meaning, example, required=True, count=None, needed_with=None):
    return Key(name, kind, readers, required, example, meaning, count, needed_with)


BOTH = (SETUP, UNINSTALL)
S = (SETUP,)
U = (UNINSTALL,)

CHARSETS = ("ANSI_CHARSET", "BALTIC_CHARSET", "CHINESEBIG5_CHARSET", "DEFAULT_CHARSET", "EASTEUROPE_CHARSET",
            "GB2312_CHARSET", "GREEK_CHARSET", "HANGUL_CHARSET", "MAC_CHARSET", "OEM_CHARSET", "RUSSIAN_CHARSET",
            "SHIFTJIS_CHARSET", "SYMBOL_CHARSET", "TURKISH_CHARSET", "VIETNAMESE_CHARSET", "JOHAB_CHARSET",
            "ARABIC_CHARSET", "HEBREW_CHARSET", "THAI_CHARSET")

KEYS = [
    _key("STR_APP_TITLE", "text", BOTH, "window title and caption of every message box", "Ventralis Demo"),
    _key("STR_OK", "text", S, "caption of a notice's single button", "OK"),
    _key("STR_YES", "text", BOTH, "caption of a question's confirming button", "Yes"),
    _key("STR_NO", "text", BOTH, "caption of a question's refusing button", "No"),
    _key("STR_VERSION_STRING", "text", S, "version stored with the installation's registration", "1.0.0",
         required=False),
    _key("LNG_CHARSET", "name", S, "character set of the language's fonts; absent keeps the East European "
         "set (238)", "ANSI_CHARSET", required=False),
    _key("URL_HOMEPAGE", "url", S, "the product's web site, target of a shortcut; no shortcut when empty",
         "(the product's web address)", required=False),
    _key("URL_SPONSOR_HOMEPAGE", "url", S, "a sponsor's web site; no shortcut when empty",
         "(the sponsor's web address)", required=False),
    _key("PATH_GAME_DIR", "path", S, "installation folder below the chosen parent, also the program-menu "
         "folder; may name nested folders", "KestrelForge\\Ventralis Demo"),
    _key("PATH_GAME_EXE", "path", S, "the game's executable, relative to the installation folder",
         "VentralisDemo.exe"),
    _key("PATH_MAIN_EXECUTABLE", "path", S, "where in the installation folder the installation start copies "
         "the medium root's file of the same name", "VentralisDemo.exe"),
    _key("PATH_README", "path", S, "the read-me on the medium; the read-me shortcut points at the same path "
         "in the installation folder; no shortcut when empty", "MediaEngl\\readme.txt", required=False),
    _key("PATH_MANUAL", "path", S, "the manual on the medium", "MediaEngl\\manual.pdf"),
    _key("PATH_READER_INSTALL", "path", S, "installer of the document reader on the medium; no offer when "
         "empty", "Reader\\ReaderSetup.exe", required=False),
    _key("PATH_SOURCE<n>", "entry", S, "package n: disk marker, colon, archive path, blank, unpacked size in "
         "bytes; written by the medium builder", "cd1:cd1\\data1.rar 3158201", required=False, count=128),
    _key("PATH_ADD_INSTALL_<n>", "path", S, "additional installer n on the medium, run after the installation",
         "Runtime\\RuntimeSetup.exe", required=False, count=16),
    _key("MSG_CONFIRM_ADD_INSTALL_<n>", "text", S, "question before additional installer n; empty runs it "
         "without asking", "The game needs its runtime. Install it now?", required=False, count=16),
    _key("INT_SPACE_NEED", "number", S, "disk space the installation needs, in megabytes; written by the "
         "medium builder", "12"),
    _key("INT_FORCEREBOOT", "switch", S, "restart Windows without asking at the end", "0", required=False),
    _key("INT_ICON_CB_X", "number", S, "horizontal position of the desktop-icon check box", "79"),
    _key("INT_PROGRESS_PERCENT_X", "number", S, "horizontal position of the percentage text", "448"),
    _key("INT_QUALITY1_X", "number", S, "horizontal position of the first quality choice", "124"),
    _key("INT_QUALITY2_X", "number", S, "horizontal position of the second quality choice", "334"),
    _key("INT_QUALITY_Y", "number", S, "vertical position of both quality choices", "270"),
    _key("TXT_SELECT_DIRECTORY", "text", S, "title line of the folder browser",
         "Choose the folder to install Ventralis Demo into:"),
    _key("TXT_GAME_ICON_DESCR", "text", S, "name of the game's shortcuts", "Ventralis Demo"),
    _key("TXT_README_ICON_DESCR", "text", S, "name of the read-me shortcut", "Ventralis Demo Read Me",
         required=False, needed_with="PATH_README"),
    _key("TXT_SITE_ICON_DESCR", "text", S, "name of the web-site shortcut", "Ventralis on the Web",
         required=False, needed_with="URL_HOMEPAGE"),
    _key("TXT_SPONSOR_SITE_ICON_DESCR", "text", S, "name of the sponsor shortcut", "Our Partner on the Web",
         required=False, needed_with="URL_SPONSOR_HOMEPAGE"),
    _key("TXT_UNINSTALL_ICON_DESCR", "text", S, "name of the uninstaller shortcut", "Uninstall Ventralis Demo"),
    _key("MSG_WRONG_PATH", "text", S, "the chosen folder cannot be created",
         "The folder cannot be created. Please choose another one."),
    _key("MSG_OUT_OF_SPACE1", "text", S, "first piece of the out-of-space message (the need follows)",
         "There is not enough free space. The game needs"),
    _key("MSG_OUT_OF_SPACE2", "text", S, "second piece of the out-of-space message (the shortfall follows)",
         "of free space. Please free at least"),
    _key("MSG_OUT_OF_SPACE3", "text", S, "third piece of the out-of-space message", "MB more."),
    _key("MSG_MB", "text", S, "unit word placed after a size in megabytes", "MB"),
    _key("MSG_INSERT_DISK", "text", S, "asks for a disc; a blank and the disc's marker follow",
         "Please insert the disc labelled"),
    _key("MSG_ARE_YOU_SURE", "text", S, "question when the user cancels the unpacking",
         "Do you really want to cancel the installation?"),
    _key("MSG_CONFIRM_READER_INSTALL", "text", S, "offer to install the document reader",
         "The manual needs a PDF reader. Install one now?", required=False, needed_with="PATH_READER_INSTALL"),
    _key("MSG_FORCEREBOOT", "text", S, "notice before a restart that is not asked for",
         "Windows will now restart.", required=False, needed_with="INT_FORCEREBOOT"),
    _key("MSG_CONFIRM_UNINSTALL", "text", U, "question before removing the game",
         "Do you want to remove Ventralis Demo?"),
    _key("MSG_UNINSTALL_SUCCESS", "text", U, "notice after a complete removal", "Ventralis Demo has been removed."),
    _key("MSG_UNINSTALL_FAIL", "text", U, "notice when there is no installation to remove",
         "Ventralis Demo could not be found."),
    _key("DEL_FILE_NAME_<n>", "path", U, "extra file or folder the uninstaller removes, relative to the "
         "installation folder", "Saves", required=False, count=512),
]

_BY_NAME = {key.name: key for key in KEYS}
_FAMILIES = [key for key in KEYS if key.count]
_NUMBER = re.compile(r"0|[1-9][0-9]*")


def family_prefix(key):
    """"PATH_SOURCE" for "PATH_SOURCE<n>"; None for a single key."""
    return key.name[:-3] if key.count else None


def lookup(name):
    """(Key, n) for a key a program reads, n None for a single key; (Key,
    None) with a family's Key for a family name whose number the programs
    never read (leading zeros, out of range): the caller tells those apart
    with family_number(); (None, None) for an unknown key."""
    if name in _BY_NAME:
        return _BY_NAME[name], None
    for key in _FAMILIES:
        prefix = family_prefix(key)
        if name.startswith(prefix) and name[len(prefix):].isdigit():
            return key, name[len(prefix):]
    return None, None


def family_number(key, digits):
    """The number of a family member, or None when the programs never read
    that spelling (a leading zero, or beyond the family's count)."""
    if digits is None or not _NUMBER.fullmatch(digits):
        return None
    number = int(digits)
    return number if number < key.count else None


def keys_read_by(reader):
    return [key for key in KEYS if reader in key.readers]


def covers_literal(literal, reader):
    """True when a key literal in `reader`'s source ("PATH_SOURCE" as the
    start of a family, or a whole key) is in the table for that reader."""
    key = _BY_NAME.get(literal)
    if key is None:
        key = next((k for k in _FAMILIES if family_prefix(k) == literal), None)
    return key is not None and reader in key.readers
