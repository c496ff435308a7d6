#!/usr/bin/python3
"""Generates the English language folder of the demo medium: the screen
backgrounds with their painted controls, the highlight pictures, the
small control pictures, the main menu's logo overlay, the licence, the
read-me and the manual. With --main-media it also writes the slide show
into the shared media folder. The output is the same, byte for byte, on
every run.

    make_skin.py --out DIR [--main-media DIR]
    make_skin.py --print-keys      the strings.txt lines the art relies on
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree free of build droppings

try:
    from PIL import Image
except ImportError:
    sys.exit(f"make_skin.py needs Pillow for {sys.executable} (Debian: python3-pil)")

import art  # noqa: E402
import documents  # noqa: E402
import layout  # noqa: E402
import scenes  # noqa: E402
import tga  # noqa: E402
import widgets  # noqa: E402
from art import BODY, CAPTION, GLOW, MUTED, NIGHT  # noqa: E402


def install_menu_background():
    image = scenes.key_art(11, (520, 560), 330, (372, 226), 9)
    widgets.paint_menu(image, layout.INSTALL_MENU, layout.INSTALL_GROUP)
    face = art.font(art.SANS, 12)
    tagline = "Chart the Drift. Claim the gates."
    art.draw_text(image, art.centred_x(0, 550, tagline, face), 124, tagline, face, BODY,
                  shadow=(NIGHT, 1, 1))
    _corner_note(image, "DEMO VERSION 1.0", "Three systems, two ships, one hour of the Drift.")
    return image


def play_background(logo):
    image = scenes.key_art(23, (560, 590), 360, (388, 238), 6, escort=False)
    image.paste(logo.convert("RGB"), ((550 - logo.width) // 2, 6), logo.getchannel("A"))
    face = art.font(art.SANS, 12)
    tagline = "The Drift is waiting, pilot."
    art.draw_text(image, art.centred_x(0, 550, tagline, face), 124, tagline, face, BODY,
                  shadow=(NIGHT, 1, 1))
    widgets.paint_menu(image, layout.PLAY_MENU, layout.PLAY_GROUP)
    _corner_note(image, "READY TO PLAY", "Ventralis Demo is installed on this computer.")
    return image


def _corner_note(image, kicker, line):
    right = 530
    small = art.font(art.SANS_BOLD, 8)
    face = art.font(art.SANS, 9)
    art.draw_text(image, right - art.text_width(kicker, small, 2), 406, kicker, small, GLOW, tracking=2,
                  shadow=(NIGHT, 1, 0))
    art.draw_text(image, right - art.text_width(line, face), 420, line, face, BODY, shadow=(NIGHT, 1, 0))
    copyright_line = "\xa9 2026 KestrelForge"
    art.draw_text(image, right - art.text_width(copyright_line, face), 433, copyright_line, face, MUTED)


def license_background():
    image = widgets.chrome(41, "Licence agreement", 1,
                           "Please read the licence below. Use the scroll bar to see all of it.")
    widgets.paint_text_panel(image)
    for _, caption, box, _ in layout.PLATES["license"]:
        widgets.paint_plate(image, caption, box)
    return image


def options_background():
    image = widgets.chrome(53, "Installation options", 2,
                           "Choose where to install Ventralis Demo and whether to add a desktop icon.")
    # Summary card: a picture and what is about to happen.
    card = (22, 112, 527, 254)
    art.shade_rect(image, card, (3, 11, 16), 0.7)
    art.frame(image, card, (30, 80, 94), corner=6)
    thumb_size = (170, 128)
    thumb = scenes.thumbnail(thumb_size, 61)
    image.paste(thumb, (card[0] + 7, card[1] + 7))
    art.frame(image, (card[0] + 6, card[1] + 6, card[0] + 7 + thumb_size[0], card[1] + 7 + thumb_size[1]),
              (58, 124, 140))
    x = card[0] + thumb_size[0] + 22
    width = card[2] - x - 12
    art.draw_text(image, x, card[1] + 22, "VENTRALIS DEMO", art.font(art.SANS_BOLD, 13), CAPTION,
                  tracking=2)
    art.draw_text(image, x, card[1] + 36, "VERSION 1.0  \xb7  KESTRELFORGE", art.font(art.SANS_BOLD, 7),
                  GLOW, tracking=2)
    face = art.font(art.SANS, 10)
    bottom = art.paragraph(image, x, card[1] + 48, width,
                           "Setup copies the demo to the folder below and adds it to your Start menu. "
                           "Type a different path, or use Browse to pick a folder.", face, BODY, 14)
    art.paragraph(image, x, bottom + 10, width,
                  "Setup checks the free disk space before it copies anything. You can remove "
                  "the demo at any time from the play menu or from the Control Panel.", face, MUTED, 14)
    widgets.paint_check_box(image, layout.ICON_BOX, "Create a desktop icon")
    widgets.paint_edit_field(image, layout.EDIT_FIELD, "Destination folder")
    for _, caption, box, _ in layout.PLATES["options"]:
        widgets.paint_plate(image, caption, box)
    return image


def progress_background():
    image = widgets.chrome(67, "Installing", 3,
                           "Please wait while Ventralis Demo is copied to your computer.")
    x, y, w, h = layout.SLIDE
    art.shade_rect(image, (x, y, x + w - 1, y + h - 1), (2, 8, 12), 0.85)
    art.frame(image, (x - 1, y - 1, x + w, y + h), (58, 124, 140), corner=8)
    face = art.font(art.SANS, 11)
    bx, by, bw, bh = layout.PROGRESS_BAR
    percent = art.font(art.LIB_SANS, 11)
    baseline = layout.PERCENT_Y + percent.getmetrics()[0]
    art.draw_text(image, bx, baseline, "Unpacking game data...", face, BODY, shadow=(NIGHT, 1, 0))
    widgets.paint_progress_trough(image)
    for _, caption, box, _ in layout.PLATES["progress"]:
        widgets.paint_plate(image, caption, box)
    return image


QUALITY_CARD = (190, 116)


def quality_background():
    image = widgets.chrome(79, "Graphics quality", 4,
                           "Choose the level of detail that suits your computer.")
    low, high = scenes.quality_previews(QUALITY_CARD)
    notes = [("Low detail", "For older computers"), ("High detail", "For recent graphics cards")]
    for (bx, by, bw, bh), picture, (label, note) in zip(layout.QUALITY_BOXES, (low, high), notes):
        centre = _choice_centre(bx, label)
        left, top = centre - QUALITY_CARD[0] // 2, 126
        image.paste(picture, (left, top))
        art.frame(image, (left - 1, top - 1, left + QUALITY_CARD[0], top + QUALITY_CARD[1]),
                  (58, 124, 140), corner=6)
        widgets.paint_check_box(image, (bx, by, bw, bh), label)
        small = art.font(art.SANS, 9)
        art.draw_text(image, art.centred_x(centre - 100, 200, note, small), by + bh + 14, note, small, MUTED)
    for _, caption, box, _ in layout.PLATES["quality"]:
        widgets.paint_plate(image, caption, box)
    return image


def _choice_centre(box_x, label):
    """Centre of a check box and its label together."""
    width = layout.CHECK_SIZE[0] + 9 + art.text_width(label, art.font(art.SANS, 12))
    return box_x + width // 2


def write_language_folder(out, logo):
    os.makedirs(out, exist_ok=True)

    def save(name, image):
        tga.write(os.path.join(out, name), image)

    save("back_install.tga", install_menu_background())
    save("back_license.tga", license_background())
    save("back_options.tga", options_background())
    save("back_progress.tga", progress_background())
    save("back_quality.tga", quality_background())
    save("back_play.tga", play_background(logo))

    for items, group in ((layout.INSTALL_MENU, layout.INSTALL_GROUP), (layout.PLAY_MENU, layout.PLAY_GROUP)):
        for name, caption, button in items:
            save(name, widgets.menu_highlight(caption, button[2]))
    for plates in layout.PLATES.values():
        for name, caption, button, group in plates:
            save(name, widgets.plate_highlight(caption, button, group))

    save("text_icon_on.tga", widgets.check_mark(layout.CHECK_SIZE))
    save("scroller.tga", widgets.scroller_tile())
    save("edit_cursor.tga", widgets.caret())
    save("progress_bar.tga", widgets.progress_bar())
    overlay = Image.new("RGBA", (550, logo.height + 6), (0, 0, 0, 0))
    overlay.alpha_composite(logo, ((550 - logo.width) // 2, 6))
    save("logoR.tga", overlay)

    documents.write_all(out)


def write_slides(folder, logo):
    os.makedirs(folder, exist_ok=True)
    for index, picture in enumerate(scenes.slides(logo), start=1):
        tga.write(os.path.join(folder, layout.slide_name(index)), picture)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--out", help="the language folder to fill (created if needed)")
    p.add_argument("--main-media", help="the shared media folder that receives the slide show")
    p.add_argument("--print-keys", action="store_true", help="print the strings.txt lines for this art")
    a = p.parse_args()
    if a.print_keys:
        for key, value in layout.KEYS.items():
            print(f"{key} {value}")
        return 0
    if not a.out and not a.main_media:
        p.error("nothing to do: give --out and/or --main-media")
    logo = widgets.logo()
    if a.out:
        write_language_folder(a.out, logo)
    if a.main_media:
        write_slides(a.main_media, logo)
    return 0


if __name__ == "__main__":
    sys.exit(main())
