"""Drawing primitives for the installer's skin: palette, fonts, text,
gradients, noise, and the procedural space pieces (stars, nebulae,
planets, ships, rocks). Everything random is seeded, so a picture depends
only on its arguments."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

# Palette. BAND is the window colour around the content area; the text
# colours are those of the installer's own fonts.
BAND = (11, 35, 49)
NIGHT = (4, 13, 20)
DEEP = (18, 54, 70)
BORDER = (38, 98, 114)
TEAL = (42, 140, 158)
GLOW = (95, 211, 224)
PALE = (216, 243, 246)
BODY = (211, 203, 192)
CAPTION = (230, 215, 189)
MUTED = (122, 150, 158)
FAINT = (70, 98, 108)
WARM = (240, 184, 110)
WHITE = (255, 255, 255)

FONT_DIR = "/usr/share/fonts/truetype/"
SANS = FONT_DIR + "dejavu/DejaVuSans.ttf"
SANS_BOLD = FONT_DIR + "dejavu/DejaVuSans-Bold.ttf"
LIB_SANS = FONT_DIR + "liberation/LiberationSans-Regular.ttf"
LIB_SANS_BOLD = FONT_DIR + "liberation/LiberationSans-Bold.ttf"

SUPER = 4  # supersampling factor for vector shapes

_fonts = {}


def font(path, size):
    key = (path, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(path, size)
    return _fonts[key]


# ---------------------------------------------------------------- text

def text_width(text, face, tracking=0):
    if not text:
        return 0
    return round(sum(face.getlength(c) for c in text) + tracking * (len(text) - 1))


def text_mask(size, x, baseline, text, face, tracking=0):
    """An L mask of `text` with its left end at x, standing on `baseline`."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    if tracking:
        pos = float(x)
        for c in text:
            draw.text((round(pos), baseline), c, font=face, fill=255, anchor="ls")
            pos += face.getlength(c) + tracking
    else:
        draw.text((x, baseline), text, font=face, fill=255, anchor="ls")
    return mask


def fill_mask(image, mask, colour, opacity=1.0):
    """Paints `colour` through `mask` onto an RGB or RGBA image."""
    if opacity != 1.0:
        mask = mask.point(lambda v: round(v * opacity))
    if image.mode == "RGBA":
        layer = Image.new("RGBA", image.size, colour + (0,))
        layer.putalpha(mask)
        image.alpha_composite(layer)
    else:
        image.paste(Image.new("RGB", image.size, colour), mask=mask)


def glow(image, mask, colour, radius, strength=1.0):
    """A soft halo of `colour` around the shapes of `mask`."""
    halo = mask.filter(ImageFilter.GaussianBlur(radius))
    halo = halo.point(lambda v: min(255, round(v * strength)))
    fill_mask(image, halo, colour)


def draw_text(image, x, baseline, text, face, colour, tracking=0, shadow=None):
    """Text with an optional drop shadow (colour, offset, blur)."""
    mask = text_mask(image.size, x, baseline, text, face, tracking)
    if shadow:
        colour_s, offset, blur = shadow
        moved = ImageChops.offset(mask, offset, offset)
        if blur:
            moved = moved.filter(ImageFilter.GaussianBlur(blur))
        fill_mask(image, moved, colour_s, 0.85)
    fill_mask(image, mask, colour)
    return mask


def centred_x(left, width, text, face, tracking=0):
    return left + (width - text_width(text, face, tracking)) // 2


def cap_baseline(top, height, face):
    """Baseline that centres capital letters of `face` in a row."""
    box = face.getbbox("H", anchor="ls")
    cap = -box[1]
    return top + (height + cap) // 2


def wrap(text, face, width):
    """Greedy word wrap to a pixel width."""
    lines, line = [], ""
    for word in text.split():
        trial = word if not line else line + " " + word
        if face.getlength(trial) <= width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def paragraph(image, x, top, width, text, face, colour, leading):
    baseline = top + face.getmetrics()[0]
    for line in wrap(text, face, width):
        draw_text(image, x, baseline, line, face, colour)
        baseline += leading
    return baseline - leading


# ---------------------------------------------------------------- colour fields

def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def vertical_gradient(size, stops):
    """stops: list of (position 0..1, colour)."""
    w, h = size
    column = Image.new("RGB", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                column.putpixel((0, y), lerp(c0, c1, (t - p0) / max(1e-9, p1 - p0)))
                break
    return column.resize(size, Image.Resampling.NEAREST)


def horizontal_ramp(width, height, stops):
    """An L ramp across x; stops: list of (position 0..1, value 0..255)."""
    row = Image.new("L", (width, 1))
    for x in range(width):
        t = x / max(1, width - 1)
        for (p0, v0), (p1, v1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                row.putpixel((x, 0), round(v0 + (v1 - v0) * (t - p0) / max(1e-9, p1 - p0)))
                break
    return row.resize((width, height), Image.Resampling.NEAREST)


def fractal(size, rng, cells=3, octaves=5, persistence=0.55, stretch=1.0):
    """Smooth value noise, 0..255, with features about size/cells wide.
    `stretch` > 1 squeezes the features vertically (bands)."""
    w, h = size
    acc, total, amp = None, 0.0, 1.0
    for octave in range(octaves):
        cw = cells * 2 ** octave + 2
        ch = max(2, round(cw * h / w * stretch) + 2)
        small = Image.frombytes("L", (cw, ch), rng.randbytes(cw * ch))
        layer = small.resize((w, h), Image.Resampling.BICUBIC)
        if acc is None:
            acc = layer
        else:
            acc = Image.blend(acc, layer, amp / (total + amp))
        total += amp
        amp *= persistence
    return ImageOps.autocontrast(acc)


def curve(mask, low, high, gamma=1.0):
    """Maps low..high to 0..255 with a gamma; outside is clamped."""
    def f(v):
        t = min(1.0, max(0.0, (v - low) / max(1, high - low)))
        return round(255 * t ** gamma)
    return mask.point(f)


def tint(mask, colour):
    """An RGB image of `colour` scaled by an L mask (for additive light)."""
    return Image.merge("RGB", [mask.point(lambda v, c=c: v * c // 255) for c in colour])


def add_light(image, light):
    if image.mode == "RGBA":
        rgb = ImageChops.add(image.convert("RGB"), light)
        rgb.putalpha(image.getchannel("A"))
        return rgb
    return ImageChops.add(image, light)


def scale_mask(mask, factor):
    return mask.point(lambda v: min(255, round(v * factor)))


EDGE = 255 / math.sqrt(2)  # the radial gradient's value half its width out


def radial(size, centre, radius, inner=255, outer=0, gamma=1.0):
    """An L field falling from `inner` at centre to `outer` at radius."""
    base = Image.radial_gradient("L")  # 0 in the middle, 255 in the corners
    span = max(1, round(radius * 2))
    big = base.resize((span, span), Image.Resampling.BILINEAR)
    field = Image.new("L", size, 255)
    field.paste(big, (round(centre[0] - span / 2), round(centre[1] - span / 2)))

    def f(v):
        t = 1.0 - min(1.0, v / EDGE)
        return round(outer + (inner - outer) * (t ** gamma))
    return field.point(f)


def vignette(image, strength=0.75, colour=BAND):
    """Darkens the edges towards the window colour."""
    w, h = image.size
    field = radial((w, h), (w / 2, h / 2), math.hypot(w, h) * 0.88, 0, 255, 2.2)
    field = scale_mask(field, strength)
    image.paste(Image.new(image.mode, image.size, colour if image.mode == "RGB" else colour + (255,)),
                mask=field)


# ---------------------------------------------------------------- space

def stars(image, rng, count, bright=0, area=None):
    """Scatters stars; `bright` of them get a glow and a small cross."""
    w, h = image.size
    x0, y0, x1, y1 = area or (0, 0, w, h)
    light = Image.new("RGB", image.size, (0, 0, 0))
    draw = ImageDraw.Draw(light)
    for _ in range(count):
        x, y = rng.randrange(x0, x1), rng.randrange(y0, y1)
        v = rng.random() ** 2.4
        tone = rng.choice((PALE, PALE, WHITE, GLOW, CAPTION))
        draw.point((x, y), fill=tuple(round(c * (0.25 + 0.75 * v)) for c in tone))
    image_out = add_light(image, light)
    if bright:
        flare = Image.new("L", image.size, 0)
        fd = ImageDraw.Draw(flare)
        for _ in range(bright):
            x, y = rng.randrange(x0, x1), rng.randrange(y0, y1)
            r = rng.choice((1, 1, 2))
            length = rng.randrange(4, 10)
            fd.ellipse((x - r, y - r, x + r, y + r), fill=255)
            fd.line((x - length, y, x + length, y), fill=110)
            fd.line((x, y - length // 2, x, y + length // 2), fill=90)
        soft = flare.filter(ImageFilter.GaussianBlur(1.6))
        image_out = add_light(image_out, tint(scale_mask(soft, 1.6), PALE))
        image_out = add_light(image_out, tint(scale_mask(flare, 0.7), WHITE))
    return image_out


def space(size, seed, nebula=1.0, top=NIGHT, bottom=DEEP, star_count=None,
          cloud=TEAL, wisp=GLOW, warm=0.0, flare_area=None):
    """A starfield over teal nebula clouds."""
    rng = random.Random(seed)
    w, h = size
    image = vertical_gradient(size, [(0, top), (1, bottom)])
    if nebula:
        body = curve(fractal(size, rng, cells=2, octaves=6), 70, 235, 1.6)
        shape = curve(fractal(size, rng, cells=3, octaves=5), 90, 230, 1.2)
        clouds = ImageChops.multiply(body, shape)
        image = add_light(image, tint(scale_mask(clouds, 0.55 * nebula), cloud))
        fine = curve(fractal(size, rng, cells=5, octaves=4), 150, 250, 1.8)
        wisps = ImageChops.multiply(fine, clouds)
        image = add_light(image, tint(scale_mask(wisps, 0.9 * nebula), wisp))
        if warm:
            glow_field = curve(fractal(size, rng, cells=2, octaves=4), 160, 255, 2.0)
            image = add_light(image, tint(scale_mask(ImageChops.multiply(glow_field, body), warm), WARM))
        dust = curve(fractal(size, rng, cells=4, octaves=5), 0, 120, 1.0)
        image = ImageChops.multiply(image, Image.merge("RGB", [dust.point(lambda v: 150 + v * 105 // 255)] * 3))
    if star_count is None:
        star_count = w * h // 260
    bright = max(2, star_count // 120)
    image = stars(image, rng, star_count)
    return stars(image, rng, 0, bright=bright, area=flare_area)


def _shape_mask(size, box, draw):
    """Renders a shape supersampled within its own bounds only."""
    x0 = max(0, math.floor(box[0]) - 2)
    y0 = max(0, math.floor(box[1]) - 2)
    x1 = min(size[0], math.ceil(box[2]) + 3)
    y1 = min(size[1], math.ceil(box[3]) + 3)
    mask = Image.new("L", size, 0)
    if x1 <= x0 or y1 <= y0:
        return mask
    big = Image.new("L", ((x1 - x0) * SUPER, (y1 - y0) * SUPER), 0)
    draw(ImageDraw.Draw(big), lambda x, y: ((x - x0) * SUPER, (y - y0) * SUPER))
    mask.paste(big.resize((x1 - x0, y1 - y0), Image.Resampling.LANCZOS), (x0, y0))
    return mask


def disc_mask(size, box):
    """An anti-aliased ellipse mask."""
    def draw(d, at):
        d.ellipse(at(box[0], box[1]) + at(box[2], box[3]), fill=255)
    return _shape_mask(size, box, draw)


def polygon_mask(size, points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def draw(d, at):
        d.polygon([at(x, y) for x, y in points], fill=255)
    return _shape_mask(size, (min(xs), min(ys), max(xs), max(ys)), draw)


def planet(image, centre, radius, seed, dark, mid, light, light_dir=(-0.6, -0.55),
           atmosphere=GLOW, bands=2.5, rim=1.0):
    """Paints a shaded planet with an atmosphere rim onto an RGB image."""
    rng = random.Random(seed)
    cx, cy = centre
    box = (cx - radius, cy - radius, cx + radius, cy + radius)
    w, h = image.size
    tex_size = (2 * radius + 2, 2 * radius + 2)
    tex = fractal(tex_size, rng, cells=3, octaves=6, stretch=bands)
    tex = ImageOps.colorize(tex, dark, light, mid=mid)
    surface = Image.new("RGB", image.size, (0, 0, 0))
    surface.paste(tex, (cx - radius - 1, cy - radius - 1))
    lx, ly = light_dir
    lit = radial(image.size, (cx + lx * radius * 0.75, cy + ly * radius * 0.75),
                 radius * 2.45, 255, 0, 1.35)
    shade = Image.merge("RGB", [lit] * 3)
    surface = ImageChops.multiply(surface, shade)
    mask = disc_mask(image.size, box)
    image.paste(surface, mask=mask)
    if rim:
        # Atmosphere: a thin bright limb on the lit side, a soft haze outside.
        inner = disc_mask(image.size, (cx - radius + 3, cy - radius + 3, cx + radius - 3, cy + radius - 3))
        limb = ImageChops.subtract(mask, inner.filter(ImageFilter.GaussianBlur(3)))
        side = radial(image.size, (cx + lx * radius, cy + ly * radius), radius * 2.25, 255, 0, 0.9)
        limb = ImageChops.multiply(limb, side)
        haze = mask.filter(ImageFilter.GaussianBlur(max(3, radius // 14)))
        haze = ImageChops.multiply(ImageChops.subtract(haze, mask), side)
        light_layer = ImageChops.add(tint(scale_mask(limb, 1.3 * rim), atmosphere),
                                     tint(scale_mask(haze, 1.6 * rim), atmosphere))
        image = add_light(image, light_layer)
    return image


def ship(length, seed=0, hull=(52, 70, 82), edge=(150, 190, 200), engine=GLOW, angle=0.0):
    """An RGBA sci-fi fighter seen from the side and a little above,
    pointing right (rotated by `angle` degrees)."""
    rng = random.Random(seed)
    L = length
    size = (round(L * 1.75), round(L * 0.75))
    ox, oy = L * 0.62, size[1] * 0.5
    s = SUPER
    big = Image.new("RGBA", (size[0] * s, size[1] * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)

    def P(px, py):
        return ((ox + px * L) * s, (oy + py * L) * s)

    def shade(colour, k):
        return tuple(max(0, min(255, round(c * k))) for c in colour) + (255,)

    sweep = rng.uniform(-0.03, 0.03)
    span = rng.uniform(0.2, 0.26)
    # Far wing and fin first, in shadow.
    d.polygon([P(0.22, -0.05), P(-0.02 + sweep, -span * 0.72), P(-0.15 + sweep, -span * 0.72),
               P(-0.12, -0.06)], fill=shade(hull, 0.6))
    d.polygon([P(-0.04, -0.07), P(-0.14, -0.21), P(-0.21, -0.21), P(-0.2, -0.06)], fill=shade(hull, 0.85))
    # Engine block.
    d.polygon([P(-0.14, -0.075), P(-0.25, -0.07), P(-0.25, 0.07), P(-0.14, 0.075)], fill=shade(hull, 0.7))
    # Fuselage: lit upper half, shaded lower half.
    upper = [P(0.92, 0.0), P(0.6, -0.045), P(0.28, -0.08), P(-0.16, -0.085), P(-0.2, 0.0)]
    lower = [P(0.92, 0.0), P(-0.2, 0.0), P(-0.16, 0.07), P(0.1, 0.075), P(0.5, 0.045)]
    d.polygon(upper, fill=shade(hull, 1.45))
    d.polygon(lower, fill=shade(hull, 0.9))
    # Near wing, lit from above.
    d.polygon([P(0.3, 0.03), P(-0.04 + sweep, span), P(-0.2 + sweep, span), P(-0.12, 0.04)],
              fill=shade(hull, 1.2))
    d.line([P(0.3, 0.03), P(-0.04 + sweep, span)], fill=edge + (255,), width=s)
    d.line([P(-0.04 + sweep, span), P(-0.2 + sweep, span)], fill=shade(hull, 0.6), width=s)
    # Canopy and trim.
    d.polygon([P(0.52, -0.04), P(0.36, -0.1), P(0.2, -0.095), P(0.24, -0.07)], fill=GLOW + (255,))
    d.polygon([P(0.46, -0.05), P(0.36, -0.088), P(0.3, -0.086), P(0.33, -0.066)], fill=PALE + (255,))
    d.line(upper[:4], fill=edge + (255,), width=s)
    d.line([P(0.75, 0.0), P(-0.18, 0.0)], fill=shade(hull, 0.55), width=s)
    for k in range(3):
        x = 0.1 - k * 0.08
        d.line([P(x, -0.075), P(x, -0.01)], fill=shade(hull, 1.1), width=s)
    d.line([P(0.05, 0.035), P(-0.12, 0.035)], fill=GLOW + (255,), width=s)
    img = big.resize(size, Image.Resampling.LANCZOS)
    # Engine glow at the stern.
    flare = Image.new("L", size, 0)
    fd = ImageDraw.Draw(flare)
    for dy in (-0.035, 0.035):
        ex, ey = ox - 0.25 * L, oy + dy * L
        r = max(1.2, L * 0.028)
        fd.ellipse((ex - r, ey - r, ex + r, ey + r), fill=255)
        fd.line((ex - L * 0.38, ey, ex, ey), fill=110, width=max(1, round(r)))
    soft = flare.filter(ImageFilter.GaussianBlur(max(1.5, L * 0.035)))
    light = ImageChops.add(tint(scale_mask(soft, 2.2), engine), tint(scale_mask(flare, 0.8), WHITE))
    alpha = ImageChops.lighter(img.getchannel("A"), scale_mask(soft, 2.2))
    rgb = ImageChops.add(img.convert("RGB"), light)
    rgb.putalpha(alpha)
    if angle:
        rgb = rgb.rotate(angle, resample=Image.Resampling.BICUBIC, expand=True)
    return rgb


def asteroid(radius, seed, light_dir=(-0.6, -0.5), tone=((30, 34, 40), (90, 92, 96), (150, 148, 140))):
    """An RGBA lumpy rock."""
    rng = random.Random(seed)
    size = (radius * 2 + 4, radius * 2 + 4)
    c = size[0] / 2
    points = []
    n = 13
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.15, 0.15)
        r = radius * rng.uniform(0.7, 1.0)
        points.append((c + r * math.cos(a), c + r * math.sin(a) * rng.uniform(0.75, 0.95)))
    mask = polygon_mask(size, points)
    tex = ImageOps.colorize(fractal(size, rng, cells=2, octaves=4), tone[0], tone[2], mid=tone[1])
    lit = radial(size, (c + light_dir[0] * radius * 0.8, c + light_dir[1] * radius * 0.8),
                 radius * 2.7, 255, 10, 1.2)
    tex = ImageChops.multiply(tex, Image.merge("RGB", [lit] * 3))
    d = ImageDraw.Draw(tex)
    for _ in range(max(1, radius // 6)):
        x, y = rng.uniform(c - radius * 0.6, c + radius * 0.5), rng.uniform(c - radius * 0.5, c + radius * 0.5)
        r = rng.uniform(radius * 0.06, radius * 0.18)
        d.ellipse((x - r, y - r, x + r, y + r), fill=tuple(v // 2 for v in tone[1]))
    tex.putalpha(mask)
    return tex


def paste_rgba(image, rgba, centre):
    """Composites an RGBA picture centred at `centre` onto an RGB image."""
    x = round(centre[0] - rgba.width / 2)
    y = round(centre[1] - rgba.height / 2)
    image.paste(rgba.convert("RGB"), (x, y), rgba.getchannel("A"))


# ---------------------------------------------------------------- UI pieces

def frame(image, box, colour=BORDER, fill=None, corner=0):
    """A 1-pixel rectangle (inclusive box) with optional fill and bright
    corner ticks of length `corner`."""
    d = ImageDraw.Draw(image)
    d.rectangle(box, fill=fill, outline=colour)
    if corner:
        x0, y0, x1, y1 = box
        for (x, y, dx, dy) in ((x0, y0, 1, 1), (x1, y0, -1, 1), (x0, y1, 1, -1), (x1, y1, -1, -1)):
            d.line((x, y, x + dx * corner, y), fill=GLOW)
            d.line((x, y, x, y + dy * corner), fill=GLOW)


def shade_rect(image, box, colour, opacity):
    """Darkens or tints an inclusive box of an RGB image."""
    x0, y0, x1, y1 = box
    region = image.crop((x0, y0, x1 + 1, y1 + 1))
    image.paste(Image.blend(region, Image.new("RGB", region.size, colour), opacity), (x0, y0))


def accent_line(image, y, x0, x1, colour=TEAL, peak=1.0):
    """A horizontal line bright in the middle, fading at both ends."""
    w = x1 - x0 + 1
    ramp = horizontal_ramp(w, 1, [(0, 0), (0.5, round(255 * peak)), (1, 0)])
    layer = Image.new("RGB", (w, 1), colour)
    image.paste(layer, (x0, y), ramp)
