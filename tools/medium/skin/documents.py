"""The language folder's documents: the licence shown by the installer,
the read-me and the manual (a small PDF written here directly)."""
import os
import zlib

import art

TEXT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "text")

# The licence view breaks a line before it reaches 455 pixels. Lines are
# wrapped here well short of that, measured with a face wider than the
# view's own, so the view never has to break them again.
LICENSE_FACE = (art.SANS, 10)
LICENSE_WIDTH = 430


def _source(name):
    with open(os.path.join(TEXT, name), encoding="utf-8") as f:
        return f.read()


def _ansi(lines):
    """Windows text: code page 1252, CR LF after every line."""
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def license_lines():
    face = art.font(*LICENSE_FACE)
    lines = []
    for line in _source("license.txt").split("\n"):
        lines.extend(art.wrap(line, face, LICENSE_WIDTH) if line.strip() else [""])
    while lines and not lines[-1]:
        lines.pop()
    return lines


def readme_lines():
    return _source("readme.txt").rstrip("\n").split("\n")


# ---------------------------------------------------------------- PDF

PAGE = (595, 842)  # A4 in points
MARGIN = 64


def _width(text, size, bold=False):
    """Width in points, with the Helvetica-compatible Liberation metrics."""
    face = art.font(art.LIB_SANS_BOLD if bold else art.LIB_SANS, 1000)
    return face.getlength(text) * size / 1000.0


def _wrap(text, size, width, bold=False):
    lines, line = [], ""
    for word in text.split():
        trial = word if not line else line + " " + word
        if _width(trial, size, bold) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def _escape(text):
    raw = text.encode("cp1252")
    return raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")


class _Page:
    def __init__(self):
        self.ops = []

    def text(self, x, y, text, size, bold=False, colour=(0, 0, 0)):
        r, g, b = (c / 255 for c in colour)
        self.ops.append(b"BT /F%d %d Tf %.3f %.3f %.3f rg %.2f %.2f Td (" % (2 if bold else 1, size, r, g, b, x, y)
                        + _escape(text) + b") Tj ET")

    def rect(self, x, y, w, h, colour):
        r, g, b = (c / 255 for c in colour)
        self.ops.append(b"%.3f %.3f %.3f rg %.2f %.2f %.2f %.2f re f" % (r, g, b, x, y, w, h))

    def stream(self):
        return b"\n".join(self.ops) + b"\n"


TEAL_INK = (20, 100, 116)
DARK = (11, 35, 49)
INK = (30, 34, 38)
GREY = (110, 120, 126)


def _title_page():
    w, h = PAGE
    p = _Page()
    p.rect(0, 0, w, h, DARK)
    p.rect(0, h * 0.56, w, 3, (95, 211, 224))
    p.rect(0, h * 0.56 - 8, w, 1.5, (42, 140, 158))
    p.text(MARGIN, h * 0.56 + 96, "KESTRELFORGE PRESENTS", 11, True, (122, 150, 158))
    p.text(MARGIN, h * 0.56 + 40, "VENTRALIS", 54, True, (216, 243, 246))
    p.text(MARGIN, h * 0.56 + 16, "DEMO  -  PILOT'S MANUAL", 14, True, (95, 211, 224))
    p.text(MARGIN, h * 0.56 - 44, "A space trading and combat game set in the Drift.", 12, False, (211, 203, 192))
    p.text(MARGIN, 64, "Version 1.0  -  December 2026", 10, False, (122, 150, 158))
    p.text(MARGIN, 48, "Ventralis (c) 2026 KestrelForge. All rights reserved.", 10, False, (122, 150, 158))
    return p


def _content_pages():
    w, h = PAGE
    width = w - 2 * MARGIN
    pages = []
    page, y = None, 0

    def new_page():
        nonlocal page, y
        page = _Page()
        pages.append(page)
        page.rect(MARGIN, h - 52, width, 0.8, TEAL_INK)
        page.text(MARGIN, h - 46, "VENTRALIS DEMO  -  PILOT'S MANUAL", 8, True, GREY)
        y = h - 96

    new_page()
    for block in _source("manual.txt").strip().split("\n\n"):
        block = " ".join(block.split("\n"))
        if block.startswith("# "):
            if y < 200:
                new_page()
            elif y < h - 96:
                y -= 14
            page.text(MARGIN, y, block[2:], 18, True, TEAL_INK)
            page.rect(MARGIN, y - 8, 36, 2, (95, 211, 224))
            y -= 34
            continue
        for line in _wrap(block, 11, width):
            if y < 80:
                new_page()
            page.text(MARGIN, y, line, 11, False, INK)
            y -= 15.5
        y -= 9
    for number, p in enumerate(pages, start=2):
        label = str(number)
        p.text(w - MARGIN - _width(label, 9), 40, label, 9, False, GREY)
    return pages


def manual_pdf():
    pages = [_title_page()] + _content_pages()
    objects = []  # bodies, numbered from 1

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    tree = add(None)
    regular = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    bold = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    info = add(b"<< /Title (Ventralis Demo - Pilot's Manual) /Author (KestrelForge) "
               b"/Subject (Manual of the Ventralis demo) /Creator (KestrelForge) >>")
    kids = []
    for p in pages:
        data = zlib.compress(p.stream(), 9)
        content = add(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream")
        kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                        b"/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>"
                        % (tree, PAGE[0], PAGE[1], content, regular, bold)))
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R /PageMode /UseNone >>" % tree
    objects[tree - 1] = (b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % k for k in kids)
                         + b"] /Count %d >>" % len(kids))

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += (b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, catalog, info, xref))
    return bytes(out)


def write_all(folder):
    with open(os.path.join(folder, "license.txt"), "wb") as f:
        f.write(_ansi(license_lines()))
    with open(os.path.join(folder, "readme.txt"), "wb") as f:
        f.write(_ansi(readme_lines()))
    with open(os.path.join(folder, "manual.pdf"), "wb") as f:
        f.write(manual_pdf())
