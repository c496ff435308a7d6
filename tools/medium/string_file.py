"""A strings.txt read as the programs' string table reads it: UTF-16 LE
behind an FF FE mark, otherwise bytes in the ANSI code page; lines of at
most 2047 units (the line feed included), the rest of a longer line read as
a line of its own; the key up to the first tab, blank, CR or LF; the value
after the separators with trailing CRs and LFs removed; the last of several
lines with one key wins. Keys and values share a pool of 16384 UTF-16
units, each text followed by a terminating unit, position 0 reserved."""
import collections

POOL_UNITS = 16384
MAX_LINE_UNITS = 2047
ANSI_LIMIT = 255  # bytes of a value's ANSI form that the lookups hand out
ANSI_CODEPAGE = "cp1252"
SEPARATORS = "\t \r\n"

Line = collections.namedtuple("Line", "number key value units stored")
# number: 1-based line number in the file (the rest of a cut line counts as
#   the same line)
# units: the line's length in UTF-16 units, the line feed included
# stored: True, or "key" / "value" when the pool was full for that part: a
#   lost key lands under the empty key, a lost value reads as empty


class StringFile:
    def __init__(self, lines, wide, pool_used):
        self.lines = lines
        self.wide = wide
        self.pool_used = pool_used
        self.values = {}
        for line in lines:
            self.values[line.key if line.stored != "key" else ""] = line.value if line.stored is True else ""

    def get(self, key, default=""):
        return self.values.get(key, default)

    def __contains__(self, key):
        return key in self.values

    def last_line(self, key):
        """The line whose value the key reads, or None."""
        for line in reversed(self.lines):
            if line.key == key and line.stored != "key":
                return line
        return None


def _units(text):
    return len(text.encode("utf-16-le", "surrogatepass")) // 2


def _wide_lines(data):
    """The file's lines as texts, cut as the reader cuts them."""
    count = len(data) // 2  # a lone trailing byte is not a unit
    number, at = 1, 0
    pieces = []
    while at < count:
        end = at
        while end < count and end - at < MAX_LINE_UNITS:
            unit = data[2 * end] | data[2 * end + 1] << 8
            end += 1
            if unit == 0x0A:
                break
        text = data[2 * at:2 * end].decode("utf-16-le", "surrogatepass")
        pieces.append((number, text))
        if text.endswith("\n"):
            number += 1
        at = end
    return pieces


def _ansi_lines(data, codepage):
    pieces, at, number = [], 0, 1
    while at < len(data):
        end = data.find(b"\n", at, at + MAX_LINE_UNITS)
        end = min(at + MAX_LINE_UNITS, len(data)) if end < 0 else end + 1
        chunk = data[at:end]
        pieces.append((number, chunk.decode(codepage, "replace")))
        if chunk.endswith(b"\n"):
            number += 1
        at = end
    return pieces


def parse(data, codepage=ANSI_CODEPAGE):
    wide = data[:2] == b"\xff\xfe"
    pieces = _wide_lines(data[2:]) if wide else _ansi_lines(data, codepage)
    fill = 1
    lines = []
    for number, text in pieces:
        key_end = 0
        while key_end < len(text) and text[key_end] not in SEPARATORS:
            key_end += 1
        key = text[:key_end]
        start = key_end
        while start < len(text) and text[start] in SEPARATORS:
            start += 1
        value = text[start:].rstrip("\r\n")
        stored = True
        for part, piece in (("key", key), ("value", value)):
            need = _units(piece) + 1
            if POOL_UNITS - fill < need:
                stored = part if stored is True else stored
            else:
                fill += need
        lines.append(Line(number, key, value, _units(text), stored))
    return StringFile(lines, wide, fill)


def read(path, codepage=ANSI_CODEPAGE):
    with open(path, "rb") as f:
        return parse(f.read(), codepage)


def ansi_length(text, codepage=ANSI_CODEPAGE):
    """Bytes of the text's ANSI form (characters without one count one)."""
    return len(text.encode(codepage, "replace"))


def encode(pairs, codepage=ANSI_CODEPAGE):
    """A strings.txt in the ANSI code page with CR LF line ends from (key,
    value) pairs; None when a character has no ANSI form."""
    try:
        return "".join(f"{key} {value}\r\n" for key, value in pairs).encode(codepage)
    except UnicodeEncodeError:
        return None
