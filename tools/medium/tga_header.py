"""The header of a TGA picture, judged by the installer's reader: an
18-byte header, the pixels straight after it in rows stored bottom-up,
uncompressed true colour (or grey) of 24 or 32 bits, no colour map."""
import collections
import struct

Tga = collections.namedtuple("Tga", "width height bits")


def read(path):
    """(Tga, None) for a picture the installer shows upright, or (None, why)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None, "is missing"
    if len(data) < 18:
        return None, "is shorter than a TGA header"
    id_length, map_type, image_type = data[0], data[1], data[2]
    width, height, bits, descriptor = struct.unpack_from("<HHBB", data, 12)
    if map_type != 0:
        return None, "has a colour map, which the installer cannot read"
    if image_type not in (2, 3):
        kind = "run-length compressed" if image_type in (9, 10, 11) else f"of image type {image_type}"
        return None, f"is {kind}; the installer reads uncompressed true-colour TGA only"
    if bits not in (24, 32):
        return None, f"has {bits} bits per pixel; the installer reads 24 or 32"
    if id_length != 0:
        return None, "has an image ID field, which would shift every pixel"
    if descriptor & 0x20:
        return None, "stores its rows top-down and would show upside down"
    if width == 0 or height == 0:
        return None, "is empty"
    if len(data) < 18 + width * height * bits // 8:
        return None, "is cut short: its pixels do not fill the picture"
    return Tga(width, height, bits), None
