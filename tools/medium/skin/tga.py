"""Uncompressed true-colour TGA files in the form the installer reads:
image type 2, no colour map, no image-ID field, rows stored bottom-up,
24 bits (opaque) or 32 bits (straight, non-premultiplied alpha)."""
import struct

from PIL import Image

HEADER = struct.Struct("<BBBHHBHHHHBB")


def write(path, image):
    """Writes an RGB image as 24-bit and an RGBA image as 32-bit."""
    if image.mode == "RGBA":
        bits, descriptor, raw = 32, 8, "BGRA"
        # Fully transparent pixels carry no colour; zero them so that the
        # bytes depend only on what is visible.
        alpha = image.getchannel("A")
        clear = alpha.point(lambda a: 255 if a == 0 else 0)
        image = image.copy()
        image.paste((0, 0, 0, 0), mask=clear)
    elif image.mode == "RGB":
        bits, descriptor, raw = 24, 0, "BGR"
    else:
        raise ValueError(f"{path}: mode {image.mode} has no TGA form here")
    width, height = image.size
    header = HEADER.pack(0, 0, 2, 0, 0, 0, 0, 0, width, height, bits, descriptor)
    pixels = image.transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes("raw", raw)
    with open(path, "wb") as f:
        f.write(header)
        f.write(pixels)


def read(path):
    """Reads a file written by write() (or any type-2 24/32-bit TGA whose
    rows are bottom-up) as an RGB or RGBA image."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < HEADER.size:
        raise ValueError(f"{path}: shorter than a TGA header")
    (id_length, map_type, image_type, _, _, _, _, _, width, height, bits,
     _) = HEADER.unpack_from(data)
    if id_length or map_type or image_type != 2 or bits not in (24, 32):
        raise ValueError(f"{path}: not an uncompressed 24/32-bit TGA without ID")
    size = width * height * bits // 8
    if len(data) < HEADER.size + size:
        raise ValueError(f"{path}: pixel data cut short")
    mode, raw = ("RGBA", "BGRA") if bits == 32 else ("RGB", "BGR")
    image = Image.frombytes(mode, (width, height), data[HEADER.size:HEADER.size + size],
                            "raw", raw)
    return image.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
