"""An independent model of how setup composes its screens from the skin's
TGA files, for comparing screenshots: Pillow reads the pictures, and the
blending rules are written out here again from their definition."""
from PIL import Image

CONTENT = (550, 440)


def load(path):
    image = Image.open(path)
    image = image.convert("RGBA" if image.mode in ("RGBA", "LA") else "RGB")
    return Image.frombytes(image.mode, image.size, image.tobytes())


def blit(dest, src, x, y, clip=None):
    """Draws src onto dest (RGB) at (x, y) with overall opacity 1, clipped to
    clip = (cx, cy, cw, ch) and to dest."""
    cx, cy, cw, ch = clip if clip else (0, 0) + dest.size
    left, top = max(x, cx, 0), max(y, cy, 0)
    right = min(x + src.width, cx + cw, dest.width)
    bottom = min(y + src.height, cy + ch, dest.height)
    d = dest.load()
    s = src.load()
    has_alpha = src.mode == "RGBA"
    for py in range(top, bottom):
        for px in range(left, right):
            pixel = s[px - x, py - y]
            if not has_alpha:
                d[px, py] = pixel[:3]
                continue
            a = pixel[3]  # (alpha byte x trunc(1.0 x 256)) >> 8
            old = d[px, py]
            d[px, py] = tuple(min(255, (old[i] * (256 - a) + pixel[i] * a) >> 8) for i in range(3))


def centred(image, rect):
    """Where a highlight lies when centred on a button's rect."""
    x, y, w, h = rect
    return x + int(w / 2) - (image.width >> 1), y + int(h / 2) - (image.height >> 1)


def screen(skin, background, highlight=None, button=None, group=None, overlay=None):
    frame = Image.new("RGB", CONTENT)
    blit(frame, load(f"{skin}/{background}"), 0, 0)
    if highlight:
        picture = load(f"{skin}/{highlight}")
        blit(frame, picture, *centred(picture, button), clip=group)
    if overlay:
        blit(frame, load(f"{skin}/{overlay}"), 0, 0)
    return frame
