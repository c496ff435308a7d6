"""The installer's controls as painted art: menu captions, plate buttons,
check box, scroll bar, edit field, progress bar, logo and screen chrome.
Each control has a normal look painted into a background and, where the
program highlights it, a separate picture with alpha."""
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import art
import layout
from art import BODY, BORDER, CAPTION, DEEP, FAINT, GLOW, MUTED, NIGHT, PALE, TEAL, WHITE

MENU_FACE = (art.SANS_BOLD, 12)
MENU_TRACKING = 2
MENU_TEXT_X = 34
MENU_MARK_X = 19
MENU_ROW = 20  # highlight height: fits every menu group, shared edge rows excluded

PLATE_FACE = (art.SANS_BOLD, 10)
PLATE_TRACKING = 1.5
PLATE_CUT = 4  # chamfer of the plate corners


# ---------------------------------------------------------------- menu column

def _menu_caption_mask(size, top, caption):
    face = art.font(*MENU_FACE)
    baseline = art.cap_baseline(top, MENU_ROW, face)
    return art.text_mask(size, MENU_TEXT_X, baseline, caption.upper(), face, MENU_TRACKING)


def _diamond(cx, cy, r):
    return [(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)]


def paint_menu(image, items, group):
    """Normal look of a menu column: a shaded panel, markers and captions."""
    gx, gy, gw, gh = group
    top, bottom = gy - 12, gy + gh + 10
    ramp = art.horizontal_ramp(gw + 60, bottom - top + 1, [(0, 215), (0.55, 170), (1, 0)])
    image.paste(Image.new("RGB", ramp.size, NIGHT), (0, top), ramp)
    for y in (top, bottom):
        line = art.horizontal_ramp(gw + 60, 1, [(0, 255), (0.7, 120), (1, 0)])
        image.paste(Image.new("RGB", line.size, TEAL), (0, y), line)
    # Vertical accent down the left edge.
    ImageDraw.Draw(image).line((0, top, 0, bottom), fill=DEEP)
    for _, caption, (x, y, w, h) in items:
        cy = y + MENU_ROW // 2
        mark = art.polygon_mask(image.size, _diamond(MENU_MARK_X + 0.5, cy, 3.5))
        inner = art.polygon_mask(image.size, _diamond(MENU_MARK_X + 0.5, cy, 2.0))
        art.fill_mask(image, ImageChops.subtract(mark, inner), TEAL)
        mask = _menu_caption_mask(image.size, y, caption)
        shadow = ImageChops.offset(mask, 1, 1)
        art.fill_mask(image, shadow, NIGHT, 0.9)
        art.fill_mask(image, mask, CAPTION)


def menu_highlight(caption, width):
    """The hovered look of a menu entry: a light bar with a glowing caption."""
    size = (width, MENU_ROW)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    bar = art.horizontal_ramp(width, MENU_ROW, [(0, 235), (0.45, 190), (0.8, 70), (1, 0)])
    fill = art.vertical_gradient(size, [(0, (38, 128, 146)), (0.5, (24, 92, 108)), (1, (14, 62, 76))])
    fill.putalpha(bar)
    image.alpha_composite(fill)
    for y in (0, MENU_ROW - 1):
        edge = art.horizontal_ramp(width, 1, [(0, 255), (0.6, 150), (1, 0)])
        line = Image.new("RGBA", (width, 1), GLOW + (0,))
        line.putalpha(edge)
        image.alpha_composite(line, (0, y))
    accent = Image.new("RGBA", (3, MENU_ROW), PALE + (255,))
    image.alpha_composite(accent, (0, 0))
    cy = MENU_ROW // 2
    mark = art.polygon_mask(size, _diamond(MENU_MARK_X + 0.5, cy, 3.5))
    art.glow(image, mark, GLOW, 2.5, 1.6)
    art.fill_mask(image, mark, WHITE)
    mask = _menu_caption_mask(size, 0, caption)
    art.glow(image, mask, GLOW, 3, 1.4)
    art.fill_mask(image, mask, WHITE)
    return image


# ---------------------------------------------------------------- plate buttons

def _plate_points(x, y, w, h, cut=PLATE_CUT):
    """A chamfered rectangle covering exactly the pixels of (x, y, w, h)."""
    x1, y1 = x + w - 1.0 / art.SUPER, y + h - 1.0 / art.SUPER
    return [(x + cut, y), (x1, y), (x1, y1 - cut), (x1 - cut, y1), (x, y1), (x, y + cut)]


def _plate_caption(size, box, caption):
    x, y, w, h = box
    face = art.font(*PLATE_FACE)
    text = caption.upper()
    left = art.centred_x(x, w, text, face, PLATE_TRACKING)
    return art.text_mask(size, left, art.cap_baseline(y, h, face), text, face, PLATE_TRACKING)


def _plate(image, box, top, bottom, border, inner_light):
    """A chamfered plate covering the pixels of box (x, y, w, h)."""
    x, y, w, h = box
    outer = art.polygon_mask(image.size, _plate_points(x, y, w, h))
    inner = art.polygon_mask(image.size, _plate_points(x + 1, y + 1, w - 2, h - 2, PLATE_CUT - 0.5))
    fill = Image.new(image.mode, image.size)
    grad = art.vertical_gradient((w, h), [(0, top), (1, bottom)])
    fill.paste(grad.convert(image.mode), (x, y))
    if image.mode == "RGBA":
        fill.putalpha(255)
        layer = Image.new("RGBA", image.size, (0, 0, 0, 0))
        layer.paste(fill, (0, 0), inner)
        image.alpha_composite(layer)
    else:
        image.paste(fill, (0, 0), inner)
    art.fill_mask(image, ImageChops.subtract(outer, inner), border)
    sheen = Image.new("L", image.size, 0)
    ImageDraw.Draw(sheen).line((x + PLATE_CUT + 1, y + 1, x + w - 2, y + 1), fill=255)
    art.fill_mask(image, ImageChops.multiply(sheen, inner), inner_light, 0.8)


def paint_plate(image, caption, box):
    """Normal look of a plate button."""
    _plate(image, box, (24, 66, 82), (9, 31, 43), (52, 118, 134), (58, 112, 126))
    mask = _plate_caption(image.size, box, caption)
    art.fill_mask(image, ImageChops.offset(mask, 1, 1), NIGHT, 0.9)
    art.fill_mask(image, mask, CAPTION)


def plate_pads(button, group):
    """The largest glow margin (x, y) that keeps the highlight of `button`
    inside its hover group's rectangle."""
    _, _, w, h = button
    gx, gy, gw, gh = group
    for px, py in ((3, 2), (2, 1), (0, 0)):
        iw, ih = w + 2 * px, h + 2 * py
        ox, oy = layout.highlight_origin(button, (iw, ih))
        if gx <= ox and gy <= oy and ox + iw <= gx + gw and oy + ih <= gy + gh:
            return px, py
    return 0, 0


def plate_highlight(caption, button, group):
    """The hovered look of a plate: lit face, bright rim, glowing caption,
    with a soft outer glow where the hover group leaves room."""
    _, _, w, h = button
    px, py = plate_pads(button, group)
    size = (w + 2 * px, h + 2 * py)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    box = (px, py, w, h)
    if px or py:
        outline = art.polygon_mask(size, _plate_points(*box))
        halo = outline.filter(ImageFilter.GaussianBlur(2.2))
        halo = halo.point(lambda v: round(v * 0.9) if v >= 10 else 0)  # no faint haze in the corners
        art.fill_mask(image, halo, GLOW)
    _plate(image, box, (58, 170, 188), (20, 98, 114), (170, 238, 244), (150, 228, 236))
    mask = _plate_caption(size, box, caption)
    art.fill_mask(image, ImageChops.offset(mask, 1, 1), (8, 40, 50), 0.8)
    art.fill_mask(image, mask, WHITE)
    return image


# ---------------------------------------------------------------- check box

def paint_check_box(image, box, label):
    """An empty check box with its label to the right."""
    x, y, w, h = box
    _plate(image, box, (6, 20, 28), (12, 38, 50), (70, 140, 156), (4, 12, 18))
    face = art.font(art.SANS, 12)
    baseline = art.cap_baseline(y, h, face)
    art.draw_text(image, x + w + 9, baseline, label, face, CAPTION, shadow=(NIGHT, 1, 0))


def check_mark(size):
    """The checked look, drawn over the empty box at the same place."""
    w, h = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    rim = art.polygon_mask(size, _plate_points(0, 0, w, h))
    inner = art.polygon_mask(size, _plate_points(1, 1, w - 2, h - 2, PLATE_CUT - 0.5))
    art.fill_mask(image, ImageChops.subtract(rim, inner), GLOW)
    art.fill_mask(image, inner, TEAL, 0.45)
    s = art.SUPER
    big = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(big).line([(4.6 * s, 10.2 * s), (8.2 * s, 13.8 * s), (15.2 * s, 5.6 * s)],
                             fill=255, width=round(2.6 * s), joint="curve")
    tick = big.resize(size, art.Image.Resampling.LANCZOS)
    art.glow(image, tick, GLOW, 1.6, 1.5)
    art.fill_mask(image, tick, WHITE)
    return image


# ---------------------------------------------------------------- licence panel

GROOVE = (5, 16)  # thumb columns within the scroll bar's 22


def paint_text_panel(image):
    """The licence's text panel with its scroll bar column."""
    tx, ty, tw, th = layout.TEXT_VIEW
    sx, sy, sw, sh = layout.SCROLL_BAR
    left, top, right, bottom = tx, ty, sx + sw - 1, ty + th - 1
    art.shade_rect(image, (left, top, right, bottom), (3, 11, 16), 0.82)
    art.frame(image, (left - 1, top - 1, right + 1, bottom + 1), BORDER, corner=6)
    d = ImageDraw.Draw(image)
    # Inner shadow along the top of the text.
    for i, a in enumerate((0.55, 0.35, 0.18)):
        art.shade_rect(image, (left, top + i, sx - 2, top + i), (0, 0, 0), a)
    # Scroll bar column.
    d.rectangle((sx, sy, sx + sw - 1, sy + sh - 1), fill=(8, 26, 35))
    d.line((sx - 1, sy, sx - 1, sy + sh - 1), fill=(24, 64, 76))
    for (ax, ay, aw, ah), up in ((layout.ARROW_UP, True), (layout.ARROW_DOWN, False)):
        _plate(image, (ax, ay, aw, ah), (24, 66, 82), (9, 31, 43), (52, 118, 134), (58, 112, 126))
        cx, cy = ax + aw / 2, ay + ah / 2
        tri = [(cx - 4.5, cy + 2.5), (cx + 4.5, cy + 2.5), (cx, cy - 2.5)] if up else \
              [(cx - 4.5, cy - 2.5), (cx + 4.5, cy - 2.5), (cx, cy + 2.5)]
        art.fill_mask(image, art.polygon_mask(image.size, tri), CAPTION)
    # Groove of the thumb; the thumb may run 2 pixels past the track's end.
    kx, ky, kw, kh = layout.SLIDER_TRACK
    g0, g1 = kx + GROOVE[0] - 1, kx + GROOVE[1] + 1
    d.rectangle((g0, ky - 1, g1, ky + kh + 2), fill=(2, 8, 12), outline=(28, 70, 82))


def scroller_tile():
    """One tile of the thumb, repeated downwards by the slider."""
    width, height = layout.SLIDER_TRACK[2], 6
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    a, b = GROOVE
    body = art.horizontal_ramp(b - a + 1, height, [(0, 90), (0.35, 255), (0.65, 230), (1, 70)])
    colour = Image.merge("RGB", [body.point(lambda v, c=c: 30 + v * (c - 30) // 255) for c in (150, 232, 240)])
    colour.putalpha(255)
    image.paste(colour, (a, 0))
    ribs = ImageDraw.Draw(image)
    ribs.line((a + 2, height - 1, b - 2, height - 1), fill=(20, 86, 100, 255))
    return image


# ---------------------------------------------------------------- edit field, caret

def paint_edit_field(image, box, label):
    x, y, w, h = box
    d = ImageDraw.Draw(image)
    d.rectangle((x, y, x + w - 1, y + h - 1), fill=(3, 11, 16), outline=(58, 124, 140))
    d.line((x + 1, y + 1, x + w - 2, y + 1), fill=(0, 4, 6))
    art.frame(image, (x - 2, y - 2, x + w + 1, y + h + 1), (18, 48, 60), corner=4)
    face = art.font(art.SANS_BOLD, 8)
    art.draw_text(image, x, y - 6, label.upper(), face, GLOW, tracking=1.5)


def caret():
    """The edit field's caret. It is drawn 4 rows above the text area and
    clipped to it, so the visible stroke starts at row 4."""
    image = Image.new("RGBA", (2, 20), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    d.line((0, 4, 0, 16), fill=PALE + (255,))
    d.line((1, 4, 1, 16), fill=GLOW + (120,))
    return image


# ---------------------------------------------------------------- progress bar

def _bar(filled):
    x, y, w, h = layout.PROGRESS_BAR
    image = Image.new("RGB", (w, h), (2, 8, 12))
    d = ImageDraw.Draw(image)
    if filled:
        face = art.vertical_gradient((w - 4, h - 4), [(0, (150, 236, 244)), (0.35, (70, 196, 212)),
                                                       (1, (22, 104, 120))])
        stripes = Image.new("L", face.size, 0)
        sd = ImageDraw.Draw(stripes)
        for sx in range(-h, w, 8):
            sd.polygon([(sx, h), (sx + 4, h), (sx + 4 + h, 0), (sx + h, 0)], fill=40)
        face = Image.composite(Image.new("RGB", face.size, (8, 60, 72)), face, stripes)
        image.paste(face, (2, 2))
    else:
        for tick in range(1, 10):
            tx = round(w * tick / 10)
            d.line((tx, 3, tx, h - 4), fill=(12, 34, 44))
    d.rectangle((0, 0, w - 1, h - 1), outline=(58, 124, 140))
    return image


def paint_progress_trough(image):
    x, y, _, _ = layout.PROGRESS_BAR
    image.paste(_bar(False), (x, y))


def progress_bar():
    """The full bar; the program reveals it from the left."""
    return _bar(True)


# ---------------------------------------------------------------- logo and chrome

def logo(scale=1.0, subtitle=True):
    """The game's logo as RGBA: VENTRALIS in wide lit letters with a glow,
    a flare through the cut line, and the DEMO tag."""
    size_pt = round(46 * scale)
    face = art.font(art.SANS_BOLD, size_pt)
    word = "VENTRALIS"
    tracking = 4 * scale
    stretch = 1.22
    raw_w = art.text_width(word, face, tracking) + 8
    ascent = face.getmetrics()[0]
    raw = art.text_mask((raw_w, ascent + 8), 4, ascent + 2, word, face, tracking)
    raw = raw.crop(raw.getbbox())
    letters = raw.resize((round(raw.width * stretch), raw.height), art.Image.Resampling.LANCZOS)
    lw, lh = letters.size
    pad_x, pad_top = round(30 * scale), round(26 * scale)
    sub_h = round(30 * scale) if subtitle else round(12 * scale)
    size = (lw + 2 * pad_x, lh + pad_top + sub_h)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    mask = Image.new("L", size, 0)
    mask.paste(letters, (pad_x, pad_top))
    # The cut: a thin gap across the letters a little below their middle.
    cut_y = pad_top + round(lh * 0.60)
    ImageDraw.Draw(mask).rectangle((0, cut_y, size[0], cut_y + max(1, round(2 * scale)) - 1), fill=0)
    outline = mask.filter(ImageFilter.MaxFilter(3))
    art.glow(image, outline, GLOW, 7 * scale, 0.7)
    art.fill_mask(image, outline, NIGHT, 0.9)
    face_fill = art.vertical_gradient((lw, lh), [(0, WHITE), (0.45, PALE), (0.6, (120, 214, 226)),
                                                 (1, (34, 120, 138))])
    fill = Image.new("RGBA", size, (0, 0, 0, 0))
    fill.paste(face_fill.convert("RGBA"), (pad_x, pad_top))
    fill.putalpha(mask)
    image.alpha_composite(fill)
    # Flare along the cut.
    streak = art.horizontal_ramp(size[0], 1, [(0, 0), (0.2, 40), (0.5, 255), (0.8, 40), (1, 0)])
    band = Image.new("L", size, 0)
    band.paste(streak, (0, cut_y + 1))
    band = band.filter(ImageFilter.GaussianBlur(1.2 * scale))
    art.fill_mask(image, art.scale_mask(band, 3.0), PALE)
    spark = art.radial(size, (pad_x + lw * 0.5, cut_y + 1), 20 * scale, 255, 0, 2.0)
    art.fill_mask(image, spark, WHITE, 0.8)
    # Kicker above.
    small = art.font(art.SANS_BOLD, max(7, round(9 * scale)))
    kicker = "KESTRELFORGE PRESENTS"
    kx = art.centred_x(0, size[0], kicker, small, 3 * scale)
    art.draw_text(image, kx, pad_top - round(9 * scale), kicker, small, MUTED, tracking=3 * scale)
    if subtitle:
        tag_face = art.font(art.SANS_BOLD, max(8, round(13 * scale)))
        tag = "DEMO"
        tw = art.text_width(tag, tag_face, 9 * scale)
        tx = (size[0] - tw) // 2
        ty = pad_top + lh + round(21 * scale)
        tag_mask = art.text_mask(size, tx, ty, tag, tag_face, 9 * scale)
        art.glow(image, tag_mask, GLOW, 3 * scale, 1.0)
        art.fill_mask(image, tag_mask, GLOW)
        cy = ty - round(5 * scale)
        for x0, x1 in ((tx - round(70 * scale), tx - round(12 * scale)),
                       (tx + tw + round(12 * scale), tx + tw + round(70 * scale))):
            line = art.horizontal_ramp(x1 - x0, 1, [(0, 0), (1, 220)] if x0 < tx else [(0, 220), (1, 0)])
            layer = Image.new("RGBA", (x1 - x0, 1), TEAL + (0,))
            layer.putalpha(line)
            image.alpha_composite(layer, (x0, cy))
    return image


def footer(image, text="Ventralis \xa9 2026 KestrelForge. All rights reserved."):
    face = art.font(art.SANS, 9)
    w = image.width
    art.draw_text(image, art.centred_x(0, w, text, face), 431, text, face, FAINT)


STEPS = ("Licence", "Options", "Installing", "Quality")


def chrome(seed, title, step, instruction):
    """The frame of the installation screens: a space banner with the
    wordmark, the screen title and the step, an instruction line, a dark
    body and the footer."""
    w, h = layout.SIZE
    image = art.space((w, h), seed, nebula=0.55, top=(6, 18, 26), bottom=(10, 32, 44),
                      star_count=500, flare_area=(196, 4, 300, 74))
    rng = random.Random(seed)
    # Darken the body so that panels and text read well; keep the banner lit.
    body = art.vertical_gradient((1, h), [(0, (0, 0, 0)), (0.16, (0, 0, 0)), (0.22, (255, 255, 255)),
                                          (1, (255, 255, 255))]).convert("L").resize((w, h))
    image.paste(Image.new("RGB", (w, h), (7, 22, 31)), (0, 0), art.scale_mask(body, 0.72))
    image = art.planet(image, (rng.randrange(60, 120), -330), 380, seed + 1, (4, 14, 20), (22, 70, 80),
                       (120, 180, 176), light_dir=(0.2, 0.9), rim=0.8)
    art.vignette(image, 0.55)
    # Banner edge.
    d = ImageDraw.Draw(image)
    art.shade_rect(image, (0, 79, w - 1, 80), NIGHT, 0.6)
    art.accent_line(image, 79, 0, w - 1, TEAL)
    art.accent_line(image, 80, 60, w - 61, GLOW, 0.6)
    # Wordmark.
    mark = logo(0.42, subtitle=False)
    image.paste(mark.convert("RGB"), (6, 10), mark.getchannel("A"))
    # Title and step, right-aligned.
    title_face = art.font(art.SANS_BOLD, 15)
    text = title.upper()
    tw = art.text_width(text, title_face, 2)
    art.draw_text(image, w - 22 - tw, 42, text, title_face, CAPTION, tracking=2,
                  shadow=(NIGHT, 1, 1))
    step_face = art.font(art.SANS_BOLD, 8)
    label = f"STEP {step} OF {len(STEPS)}"
    lw = art.text_width(label, step_face, 2)
    art.draw_text(image, w - 22 - lw, 60, label, step_face, GLOW, tracking=2)
    for i in range(len(STEPS)):
        px = w - 22 - lw - 14 - (len(STEPS) - 1 - i) * 12
        colour = GLOW if i < step else (30, 70, 82)
        d.rectangle((px, 54, px + 7, 58), fill=colour)
    # Instruction line.
    art.draw_text(image, 22, 99, instruction, art.font(art.SANS, 11), BODY, shadow=(NIGHT, 1, 0))
    footer(image)
    return image
