#!/usr/bin/python3
"""Composes every installer screen from a generated language folder, the
way the installer layers them (background, controls, one highlight,
overlay), into one contact sheet, so the skin can be judged as a whole.
The installer's own bitmap fonts are stood in for by Debian faces.

    preview.py --skin build/medium/MediaEngl [--main-media build/medium/MainMedia]
               --out sheet.png
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of build droppings

from PIL import Image, ImageChops, ImageDraw  # noqa: E402

import art  # noqa: E402
import layout  # noqa: E402
import tga  # noqa: E402

LICENCE_TEXT = (211, 203, 192)
FIELD_TEXT = (230, 215, 189)
PERCENT_TEXT = (211, 203, 192)


class Screen:
    def __init__(self, skin, background):
        self.skin = skin
        self.image = self.load(background).convert("RGB")

    def load(self, name):
        return tga.read(os.path.join(self.skin, name))

    def draw(self, picture, x, y, clip=None, alpha=1.0):
        """Draws with the installer's placement and clipping."""
        if clip is None:
            clip = (0, 0) + self.image.size
        cx, cy, cw, ch = clip
        left, top = max(x, cx), max(y, cy)
        right, bottom = min(x + picture.width, cx + cw), min(y + picture.height, cy + ch)
        if right <= left or bottom <= top:
            return
        part = picture.crop((left - x, top - y, right - x, bottom - y))
        under = self.image.crop((left, top, right, bottom))
        if part.mode == "RGBA":
            mask = part.getchannel("A")
            if alpha != 1.0:
                mask = mask.point(lambda v: round(v * alpha))
            under.paste(part.convert("RGB"), (0, 0), mask)
        else:
            under = Image.blend(under, part, alpha)
        self.image.paste(under, (left, top))

    def highlight(self, name, button, group):
        picture = self.load(name)
        x, y = layout.highlight_origin(button, picture.size)
        self.draw(picture, x, y, clip=group)

    def text(self, x, y, text, face, colour, clip, opacity=255):
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((x, y), text, font=face, fill=colour + (opacity,))
        cx, cy, cw, ch = clip
        window = Image.new("L", self.image.size, 0)
        window.paste(255, (cx, cy, cx + cw, cy + ch))
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), window))
        base = self.image.convert("RGBA")
        base.alpha_composite(layer)
        self.image = base.convert("RGB")


def install_menu(skin):
    s = Screen(skin, "back_install.tga")
    name, _, button = layout.INSTALL_MENU[0]
    s.highlight(name, button, layout.INSTALL_GROUP)
    s.draw(s.load("logoR.tga"), 0, 0)
    return s.image


def licence(skin):
    s = Screen(skin, "back_license.tga")
    face = art.font(art.SANS, 9)
    ascent, descent = face.getmetrics()
    line_height = ascent + descent
    with open(os.path.join(skin, "license.txt"), encoding="cp1252") as f:
        lines = f.read().split("\n")
    ix, iy, iw, ih = layout.TEXT_INNER
    position = 0.0
    for i, line in enumerate(lines):
        y = iy + i * line_height
        if y > iy + ih:
            break
        s.text(ix, y, line.rstrip("\r"), face, LICENCE_TEXT, layout.TEXT_INNER)
    tx, ty, tw, th = layout.SLIDER_TRACK
    visible = layout.TEXT_VIEW[3] / max(1, len(lines) * line_height)
    top, length = int(th * position), int(th * visible)
    tile = s.load("scroller.tga")
    clip = (tx, ty + top, tw, length)
    k = 0
    while k * tile.height < length:
        s.draw(tile, tx, ty + top + k * tile.height, clip=clip)
        k += 1
    name, _, button, group = layout.PLATES["license"][0]
    s.highlight(name, button, group)
    return s.image


def options(skin):
    s = Screen(skin, "back_options.tga")
    s.draw(s.load("text_icon_on.tga"), layout.ICON_BOX[0], layout.ICON_BOX[1])
    face = art.font(art.LIB_SANS, 9)
    text = "C:\\Program Files\\KestrelForge\\Ventralis Demo"
    ax, ay, aw, ah = layout.EDIT_TEXT_AREA
    width = round(face.getlength(text))
    x0 = ax + (aw - width) // 2
    s.text(x0, ay, text, face, FIELD_TEXT, layout.EDIT_TEXT_AREA)
    s.draw(s.load("edit_cursor.tga"), x0 + width, ay - 4, clip=layout.EDIT_TEXT_AREA)
    name, _, button, group = layout.PLATES["options"][1]
    s.highlight(name, button, group)
    return s.image


def progress(skin, main_media):
    s = Screen(skin, "back_progress.tga")
    if main_media:
        slide = tga.read(os.path.join(main_media, layout.slide_name(5)))
        s.draw(slide, layout.SLIDE[0], layout.SLIDE[1])
    value = 0.42
    bx, by, bw, bh = layout.PROGRESS_BAR
    fill = int(bw * value) // 8 * 8
    s.draw(s.load("progress_bar.tga"), bx, by, clip=(bx, by, fill, bh))
    face = art.font(art.LIB_SANS, 11)
    s.text(layout.PROGRESS_PERCENT_X, layout.PERCENT_Y, "(%3.1f%%)" % (value * 98.9 + 1.1), face,
           PERCENT_TEXT, (0, 0, 550, 440), opacity=204)
    name, _, button, group = layout.PLATES["progress"][0]
    s.highlight(name, button, group)
    return s.image


def quality(skin):
    s = Screen(skin, "back_quality.tga")
    box = layout.QUALITY_BOXES[1]
    s.draw(s.load("text_icon_on.tga"), box[0], box[1])
    name, _, button, group = layout.PLATES["quality"][0]
    s.highlight(name, button, group)
    return s.image


def play(skin):
    s = Screen(skin, "back_play.tga")
    name, _, button = layout.PLAY_MENU[0]
    s.highlight(name, button, layout.PLAY_GROUP)
    return s.image


def sheet(skin, main_media):
    shots = [("Main menu - Install hovered", install_menu(skin)),
             ("Licence - I Accept hovered", licence(skin)),
             ("Options - box checked, Browse hovered", options(skin)),
             ("Progress - 42%, Cancel hovered", progress(skin, main_media)),
             ("Quality - High checked, Continue hovered", quality(skin)),
             ("Play menu - Play hovered", play(skin))]
    gap, label_h, band = 14, 18, art.BAND
    w, h = layout.SIZE
    cols = 2
    rows = (len(shots) + cols - 1) // cols
    slide_rows = []
    if main_media:
        thumbs = [tga.read(os.path.join(main_media, layout.slide_name(i))).resize((271, 80), Image.LANCZOS)
                  for i in range(1, layout.SLIDE_COUNT + 1)]
        slide_rows = [thumbs[i:i + 4] for i in range(0, len(thumbs), 4)]
    width = cols * w + (cols + 1) * gap
    height = rows * (h + label_h + gap) + gap
    if slide_rows:
        height += label_h + len(slide_rows) * (80 + gap)
    out = Image.new("RGB", (width, height), band)
    d = ImageDraw.Draw(out)
    face = art.font(art.SANS_BOLD, 11)
    for i, (label, shot) in enumerate(shots):
        x = gap + (i % cols) * (w + gap)
        y = gap + (i // cols) * (h + label_h + gap)
        d.text((x, y), label, font=face, fill=art.CAPTION)
        out.paste(shot, (x, y + label_h))
    y = gap + rows * (h + label_h + gap)
    if slide_rows:
        d.text((gap, y), "Slide show (MainMedia)", font=face, fill=art.CAPTION)
        y += label_h
        for row in slide_rows:
            for j, thumb in enumerate(row):
                out.paste(thumb, (gap + j * (271 + gap), y))
            y += 80 + gap
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--skin", required=True, help="a language folder written by make_skin.py")
    p.add_argument("--main-media", help="the shared media folder with the slide show")
    p.add_argument("--out", required=True, help="the PNG to write")
    a = p.parse_args()
    sheet(a.skin, a.main_media).save(a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
