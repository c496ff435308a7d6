"""Game art: the key art behind the menus, the slide show shown while the
game is unpacked, and the quality previews."""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import art
from art import BODY, CAPTION, GLOW, NIGHT, PALE, TEAL, WARM, WHITE


def key_art(seed, planet_centre, planet_radius, ship_at, ship_angle, escort=True):
    w, h = 550, 440
    image = art.space((w, h), seed, nebula=1.0, warm=0.25, star_count=1100)
    image = art.planet(image, planet_centre, planet_radius, seed + 5, (5, 16, 22), (28, 86, 96),
                       (160, 206, 196), light_dir=(-0.55, -0.8))
    hero = art.ship(96, seed + 2, angle=ship_angle)
    art.paste_rgba(image, hero, ship_at)
    if escort:
        for i, (dx, dy, size) in enumerate(((-70, 34, 44), (-118, -18, 36))):
            wing = art.ship(size, seed + 10 + i, hull=(40, 54, 64), angle=ship_angle)
            art.paste_rgba(image, wing, (ship_at[0] + dx, ship_at[1] + dy))
    return image


# ---------------------------------------------------------------- slides

SLIDE_SIZE = (542, 161)


def _caption(image, kicker, headline, line):
    w, h = image.size
    shade = art.horizontal_ramp(w, h, [(0, 200), (0.45, 140), (0.75, 0), (1, 0)])
    fade = art.vertical_gradient((1, h), [(0, (0, 0, 0)), (0.45, (0, 0, 0)), (1, (255, 255, 255))])
    fade = fade.convert("L").resize((w, h))
    image.paste(Image.new("RGB", (w, h), (2, 9, 14)), (0, 0), ImageChops.multiply(shade, fade))
    art.draw_text(image, 16, 113, kicker, art.font(art.SANS_BOLD, 8), GLOW, tracking=3)
    art.draw_text(image, 16, 133, headline, art.font(art.SANS_BOLD, 16), CAPTION,
                  shadow=(NIGHT, 1, 1))
    art.draw_text(image, 16, 150, line, art.font(art.SANS, 10), BODY, shadow=(NIGHT, 1, 0))
    return image


def _base(seed, nebula=1.0, warm=0.0, cloud=TEAL):
    return art.space(SLIDE_SIZE, seed, nebula=nebula, warm=warm, cloud=cloud, star_count=420,
                     top=(3, 10, 16), bottom=(12, 36, 48))


def _laser(image, a, b, colour, width=1):
    layer = Image.new("L", image.size, 0)
    ImageDraw.Draw(layer).line((a, b), fill=255, width=width)
    halo = layer.filter(ImageFilter.GaussianBlur(2.0))
    image = art.add_light(image, art.tint(art.scale_mask(halo, 2.0), colour))
    return art.add_light(image, art.tint(layer, WHITE))


def _burst(image, centre, radius, colour=WARM):
    core = art.radial(image.size, centre, radius * 1.4, 255, 0, 2.2)
    halo = art.radial(image.size, centre, radius * 3.6, 200, 0, 1.6)
    image = art.add_light(image, art.tint(halo, colour))
    return art.add_light(image, art.tint(core, WHITE))


def _ring(image, centre, rx, ry, thickness, colour, front, tilt_mask=None):
    """Half of a planetary ring (front or back) as additive light."""
    cx, cy = centre
    outer = art.disc_mask(image.size, (cx - rx, cy - ry, cx + rx, cy + ry))
    inner = art.disc_mask(image.size, (cx - rx + thickness, cy - ry + thickness * ry / rx,
                                       cx + rx - thickness, cy + ry - thickness * ry / rx))
    band = ImageChops.subtract(outer, inner)
    half = Image.new("L", image.size, 0)
    d = ImageDraw.Draw(half)
    if front:
        d.rectangle((0, cy, image.width, image.height), fill=255)
    else:
        d.rectangle((0, 0, image.width, cy), fill=255)
    band = ImageChops.multiply(band, half)
    stripes = Image.new("L", image.size, 0)
    sd = ImageDraw.Draw(stripes)
    for i in range(0, thickness, 3):
        sd.ellipse((cx - rx + i, cy - ry + i * ry / rx, cx + rx - i, cy + ry - i * ry / rx),
                   outline=150 + (i * 37) % 100)
    band = ImageChops.multiply(band, stripes.filter(ImageFilter.GaussianBlur(0.6)))
    image.paste(Image.new("RGB", image.size, colour), (0, 0), art.scale_mask(band, 0.9))
    return image


def slide_explore(seed):
    image = _base(seed, warm=0.5)
    image = art.planet(image, (420, 78), 118, seed + 1, (20, 10, 8), (120, 70, 44), (236, 196, 140),
                       light_dir=(-0.8, -0.3), atmosphere=WARM)
    art.paste_rgba(image, art.ship(40, seed, angle=6), (230, 60))
    return _caption(image, "EXPLORE", "A frontier of forty star systems",
                    "Hand-built worlds, from frozen moons to burning giants.")


def slide_pilot(seed):
    image = _base(seed, nebula=0.8)
    for i, (x, y, size) in enumerate(((330, 70, 150), (450, 40, 80), (450, 118, 70))):
        art.paste_rgba(image, art.ship(size, seed + i, angle=4), (x, y))
    return _caption(image, "PILOT", "Twelve ships, each with its own feel",
                    "Nimble scouts, armoured gunboats and heavy haulers.")


def slide_mine(seed):
    image = _base(seed, nebula=0.6)
    rng = random.Random(seed)
    rocks = [(rng.randrange(180, 540), rng.randrange(0, 160), rng.randrange(5, 16)) for _ in range(24)]
    rocks += [(300, 80, 42), (470, 120, 30)]
    for x, y, r in sorted(rocks, key=lambda t: t[2]):
        art.paste_rgba(image, art.asteroid(r, rng.randrange(1000)), (x, y))
    art.paste_rgba(image, art.ship(60, seed, angle=-8), (395, 60))
    image = _laser(image, (420, 58), (450, 110), GLOW)
    image = _burst(image, (462, 116), 5, WARM)
    return _caption(image, "MINE", "Strip the Varn belt for ore",
                    "Crack asteroids, refine the haul and sell it on.")


def station(image, centre, radius, seed):
    cx, cy = centre
    ry = radius * 0.38
    d = ImageDraw.Draw(image)
    # Spokes and hub behind the front of the ring.
    for a in (0.3, 1.9, 3.4, 4.9):
        ex, ey = cx + math.cos(a) * radius * 0.93, cy + math.sin(a) * ry * 0.93
        d.line((cx, cy, ex, ey), fill=(70, 92, 104), width=3)
    outer = art.disc_mask(image.size, (cx - radius, cy - ry, cx + radius, cy + ry))
    inner = art.disc_mask(image.size, (cx - radius + 14, cy - ry + 6, cx + radius - 14, cy + ry - 6))
    ring = ImageChops.subtract(outer, inner)
    shade = art.vertical_gradient(image.size, [(0, (150, 170, 176)), (1, (40, 54, 62))])
    shade = ImageChops.multiply(shade, Image.merge("RGB", [art.radial(image.size, (cx - radius * 0.5, cy - ry),
                                                                       radius * 3.1, 255, 60)] * 3))
    image.paste(shade, (0, 0), ring)
    rng = random.Random(seed)
    lights = Image.new("L", image.size, 0)
    ld = ImageDraw.Draw(lights)
    for i in range(60):
        a = 2 * math.pi * i / 60
        x, y = cx + math.cos(a) * (radius - 7), cy + math.sin(a) * (ry - 3)
        if rng.random() < 0.7:
            ld.point((x, y), fill=255)
    image = art.add_light(image, art.tint(lights.filter(ImageFilter.GaussianBlur(0.8)), WARM))
    image = art.add_light(image, art.tint(art.scale_mask(lights, 0.8), WHITE))
    hub = art.disc_mask(image.size, (cx - 16, cy - 14, cx + 16, cy + 14))
    image.paste(Image.new("RGB", image.size, (96, 116, 126)), (0, 0), hub)
    d = ImageDraw.Draw(image)
    d.rectangle((cx - 3, cy - 56, cx + 3, cy - 12), fill=(80, 98, 108))
    for k in range(3):
        d.rectangle((cx - 26, cy - 52 + k * 12, cx - 6, cy - 46 + k * 12), fill=(26, 70, 96), outline=(60, 110, 130))
        d.rectangle((cx + 6, cy - 52 + k * 12, cx + 26, cy - 46 + k * 12), fill=(26, 70, 96), outline=(60, 110, 130))
    beacon = art.radial(image.size, (cx, cy - 58), 8, 255, 0, 2)
    return art.add_light(image, art.tint(beacon, GLOW))


def slide_trade(seed):
    image = _base(seed, nebula=0.7, warm=0.2)
    image = art.planet(image, (120, 250), 150, seed + 3, (6, 16, 22), (30, 80, 96), (150, 200, 200),
                       light_dir=(0.6, -0.8))
    image = station(image, (390, 80), 110, seed)
    art.paste_rgba(image, art.ship(34, seed, angle=-20), (255, 40))
    return _caption(image, "TRADE", "Deal at the orbital exchanges",
                    "Buy low, haul far, sell high: if you make it through.")


def slide_fight(seed):
    image = _base(seed, nebula=0.9, cloud=(60, 90, 140))
    rng = random.Random(seed)
    friends = [(300, 95, 54, 12), (360, 40, 40, 14), (250, 40, 30, 10)]
    foes = [(480, 70, 46, 190), (515, 120, 34, 196), (445, 20, 30, 186)]
    for x, y, size, angle in friends:
        art.paste_rgba(image, art.ship(size, rng.randrange(99), angle=angle), (x, y))
    for x, y, size, angle in foes:
        art.paste_rgba(image, art.ship(size, rng.randrange(99), hull=(70, 48, 44), edge=(220, 150, 110),
                                        engine=WARM, angle=angle), (x, y))
    image = _laser(image, (330, 88), (470, 72), GLOW)
    image = _laser(image, (380, 36), (505, 118), GLOW)
    image = _laser(image, (460, 74), (320, 100), WARM)
    image = _burst(image, (440, 24), 8)
    image = _burst(image, (505, 118), 5)
    return _caption(image, "FIGHT", "Real-time fleet battles",
                    "Command wings of up to twenty ships at once.")


CHART_SYSTEMS = [("Halcyon", (262, 26)), ("Varn", (318, 60)), ("Oriel", (372, 28)),
                 ("Tessaract", (424, 72)), ("Mira Deep", (470, 30)), ("Lumen", (366, 104)),
                 ("Solace", (482, 110)), ("Kade", (420, 138)), ("Ashfall", (492, 146))]
CHART_LANES = [(0, 1), (1, 2), (2, 4), (2, 3), (3, 4), (3, 5), (5, 7), (3, 6), (6, 8), (7, 8), (1, 5)]
CHART_ROUTE = [1, 2, 3, 6]


def slide_chart(seed):
    image = _base(seed, nebula=0.45)
    w, h = image.size
    grid = Image.new("L", image.size, 0)
    gd = ImageDraw.Draw(grid)
    for x in range(0, w, 24):
        gd.line((x, 0, x, h), fill=40)
    for y in range(0, h, 24):
        gd.line((0, y, w, y), fill=40)
    image = art.add_light(image, art.tint(grid, TEAL))
    nodes = [p for _, p in CHART_SYSTEMS]
    d = ImageDraw.Draw(image)
    for a, b in CHART_LANES:
        d.line((nodes[a], nodes[b]), fill=(34, 88, 100), width=1)
    route = Image.new("L", image.size, 0)
    ImageDraw.Draw(route).line([nodes[i] for i in CHART_ROUTE], fill=255, width=2)
    image = art.add_light(image, art.tint(route.filter(ImageFilter.GaussianBlur(1.5)), GLOW))
    image = art.add_light(image, art.tint(art.scale_mask(route, 0.7), PALE))
    small = art.font(art.SANS, 8)
    here = CHART_ROUTE[0]
    for i, (name, (x, y)) in enumerate(CHART_SYSTEMS):
        colour = WARM if i == here else GLOW
        image = art.add_light(image, art.tint(art.radial(image.size, (x, y), 10, 255, 0, 2), colour))
        d = ImageDraw.Draw(image)
        d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=WHITE)
        art.draw_text(image, x + 7, y + 3, name.upper(), small, BODY, tracking=1)
    x, y = nodes[here]
    art.draw_text(image, x + 7, y + 13, "YOU ARE HERE", art.font(art.SANS_BOLD, 6), WARM, tracking=1)
    return _caption(image, "CHART", "Plot your course across the Drift",
                    "Forty systems, hidden lanes and a map that fills as you fly.")


def slide_discover(seed):
    image = _base(seed, nebula=0.7, warm=0.15)
    centre, radius = (400, 84), 58
    image = _ring(image, centre, 132, 26, 26, (200, 186, 160), front=False)
    image = art.planet(image, centre, radius, seed + 4, (24, 20, 18), (130, 110, 84), (226, 206, 168),
                       light_dir=(-0.7, -0.4), atmosphere=WARM, bands=4)
    image = _ring(image, centre, 132, 26, 26, (214, 200, 172), front=True)
    image = art.planet(image, (250, 40), 14, seed + 8, (20, 30, 36), (110, 140, 150), (220, 236, 240),
                       light_dir=(-0.7, -0.4), atmosphere=PALE)
    return _caption(image, "DISCOVER", "Ringed giants and frozen moons",
                    "Scan anomalies and sell what you find to the guilds.")


def slide_upgrade(seed):
    image = _base(seed, nebula=0.5)
    d = ImageDraw.Draw(image)
    steel = (44, 60, 70)
    for x in range(250, 542, 46):
        d.rectangle((x, 0, x + 5, 161), fill=steel)
        for y in range(0, 161, 30):
            d.line((x + 5, y, x + 46, y + 30), fill=(30, 42, 50), width=2)
    d.rectangle((240, 12, 542, 18), fill=(56, 74, 86))
    d.rectangle((240, 142, 542, 148), fill=(56, 74, 86))
    lights = Image.new("L", image.size, 0)
    ld = ImageDraw.Draw(lights)
    for x in range(256, 542, 23):
        ld.ellipse((x - 1, 14, x + 1, 16), fill=255)
        ld.ellipse((x - 1, 144, x + 1, 146), fill=255)
    image = art.add_light(image, art.tint(lights.filter(ImageFilter.GaussianBlur(1.5)), WARM))
    image = art.add_light(image, art.tint(lights, WHITE))
    art.paste_rgba(image, art.ship(170, seed + 1, angle=0), (410, 80))
    arm = Image.new("L", image.size, 0)
    ImageDraw.Draw(arm).line(((470, 18), (450, 60), (430, 72)), fill=255, width=3)
    image = art.add_light(image, art.tint(art.scale_mask(arm, 0.5), (110, 130, 140)))
    image = _burst(image, (430, 72), 3, GLOW)
    return _caption(image, "UPGRADE", "Refit in the yards of Port Halcyon",
                    "Engines, shields, cargo pods: over sixty modules.")


def slide_jump(seed):
    image = _base(seed, nebula=1.0)
    cx, cy, rx, ry = 400, 80, 92, 74
    swirl = art.fractal(image.size, random.Random(seed), cells=6, octaves=4)
    core = art.radial(image.size, (cx, cy), rx * 0.95, 255, 0, 0.9)
    energy = ImageChops.multiply(core, art.curve(swirl, 60, 255, 0.8))
    image = art.add_light(image, art.tint(art.scale_mask(energy, 1.2), GLOW))
    image = art.add_light(image, art.tint(art.radial(image.size, (cx, cy), 40, 255, 0, 2), WHITE))
    outer = art.disc_mask(image.size, (cx - rx, cy - ry, cx + rx, cy + ry))
    inner = art.disc_mask(image.size, (cx - rx + 12, cy - ry + 10, cx + rx - 12, cy + ry - 10))
    ring = ImageChops.subtract(outer, inner)
    metal = art.vertical_gradient(image.size, [(0, (170, 190, 196)), (1, (30, 44, 52))])
    image.paste(metal, (0, 0), ring)
    lamps = Image.new("L", image.size, 0)
    ld = ImageDraw.Draw(lamps)
    for i in range(12):
        a = 2 * math.pi * i / 12
        x, y = cx + math.cos(a) * (rx - 6), cy + math.sin(a) * (ry - 5)
        ld.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=255)
    image = art.add_light(image, art.tint(lamps.filter(ImageFilter.GaussianBlur(2)), GLOW))
    image = art.add_light(image, art.tint(lamps, WHITE))
    art.paste_rgba(image, art.ship(52, seed, angle=-4), (270, 96))
    return _caption(image, "JUMP", "Ride the Ventralis gates",
                    "Ancient rings that fold the Drift in half.")


def slide_launch(seed, logo):
    image = _base(seed, nebula=0.6, warm=0.4)
    image = art.planet(image, (271, 1010), 900, seed + 2, (4, 12, 18), (24, 64, 76), (120, 170, 170),
                       light_dir=(0.0, -1.0), atmosphere=GLOW)
    sun = art.radial(image.size, (330, 112), 170, 255, 0, 3.0)
    image = art.add_light(image, art.tint(sun, WARM))
    image = art.add_light(image, art.tint(art.radial(image.size, (330, 112), 25, 255, 0, 1.6), WHITE))
    streak = art.horizontal_ramp(542, 2, [(0, 0), (0.61, 255), (1, 0)])
    flare = Image.new("L", image.size, 0)
    flare.paste(streak, (0, 111))
    image = art.add_light(image, art.tint(flare.filter(ImageFilter.GaussianBlur(1)), PALE))
    small = logo.resize((logo.width * 150 // logo.width, logo.height * 150 // logo.width),
                        Image.Resampling.LANCZOS)
    image.paste(small.convert("RGB"), (image.width - small.width - 8, 6), small.getchannel("A"))
    return _caption(image, "LAUNCH", "Your journey is about to begin",
                    "Thank you for playing the Ventralis demo.")


def slides(logo):
    makers = [slide_explore, slide_pilot, slide_mine, slide_trade, slide_fight,
              slide_chart, slide_discover, slide_upgrade, slide_jump]
    result = [make(301 + 17 * i) for i, make in enumerate(makers)]
    result.append(slide_launch(470, logo))
    return result


# ---------------------------------------------------------------- quality previews

def quality_previews(size):
    """The same view in low and in high detail."""
    w, h = size

    def view(detailed):
        scene = art.space(size, 77, nebula=1.0 if detailed else 0.4, warm=0.3 if detailed else 0.0,
                          star_count=260 if detailed else 70)
        scene = art.planet(scene, (w - 30, h + 40), 120, 78, (5, 16, 22), (28, 86, 96), (160, 206, 196),
                           light_dir=(-0.6, -0.7), rim=1.0 if detailed else 0.0)
        art.paste_rgba(scene, art.ship(84, 79, angle=8), (w * 0.45, h * 0.4))
        return scene

    low = view(False).resize((w // 3, h // 3), Image.Resampling.BILINEAR)
    low = low.quantize(32, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).convert("RGB")
    return low.resize(size, Image.Resampling.NEAREST), view(True)


def thumbnail(size, seed):
    """A small view of a ship over a planet."""
    w, h = size
    image = art.space(size, seed, nebula=1.0, warm=0.2, star_count=150)
    image = art.planet(image, (w - 10, h + 90), 150, seed + 1, (5, 16, 22), (28, 86, 96), (160, 206, 196),
                       light_dir=(-0.6, -0.8))
    art.paste_rgba(image, art.ship(round(w * 0.48), seed + 2, angle=8), (w * 0.5, h * 0.4))
    return image
