"""Where the installer's screens put their controls, and the string-table
values that tie the art to the program. Rectangles are (x, y, width,
height) in content-area pixels, y downwards."""

SIZE = (550, 440)

# The values the language's strings.txt must carry for this art.
ICON_CB_X = 79
PROGRESS_PERCENT_X = 448
QUALITY1_X = 124
QUALITY2_X = 334
QUALITY_Y = 270

KEYS = {
    "INT_ICON_CB_X": ICON_CB_X,
    "INT_PROGRESS_PERCENT_X": PROGRESS_PERCENT_X,
    "INT_QUALITY1_X": QUALITY1_X,
    "INT_QUALITY2_X": QUALITY2_X,
    "INT_QUALITY_Y": QUALITY_Y,
    "PATH_README": "MediaEngl\\readme.txt",
    "PATH_MANUAL": "MediaEngl\\manual.pdf",
}

# Menu columns: (highlight file, caption, button rectangle).
INSTALL_MENU = [
    ("text_install_install.tga", "Install", (0, 318, 215, 21)),
    ("text_install_readme.tga", "Read me", (0, 338, 215, 21)),
    ("text_install_manual.tga", "Manual", (0, 358, 215, 21)),
    ("text_install_exit.tga", "Exit", (0, 378, 215, 21)),
]
INSTALL_GROUP = (0, 318, 215, 101)

PLAY_MENU = [
    ("text_play_play.tga", "Play", (0, 313, 215, 21)),
    ("text_install_readme.tga", "Read me", (0, 333, 215, 21)),
    ("text_play_manual.tga", "Manual", (0, 353, 215, 21)),
    ("text_play_uninstall.tga", "Uninstall", (0, 373, 215, 21)),
    ("text_play_exit.tga", "Exit", (0, 393, 215, 21)),
]
PLAY_GROUP = (0, 313, 215, 100)

# Plate buttons: (highlight file, caption, button rectangle, hover group).
LICENSE_GROUP = (23, 326, 504, 32)
OPTIONS_GROUP = (0, 260, 550, 361)
PROGRESS_GROUP = (211, 336, 128, 21)
QUALITY_GROUP = (0, 260, 550, 361)
PLATES = {
    "license": [
        ("text_license_accept.tga", "I Accept", (146, 336, 125, 20), LICENSE_GROUP),
        ("text_license_cancel.tga", "Cancel", (281, 336, 125, 20), LICENSE_GROUP),
    ],
    "options": [
        ("text_options_install.tga", "Install", (79, 339, 125, 20), OPTIONS_GROUP),
        ("text_options_browse.tga", "Browse...", (213, 339, 125, 20), OPTIONS_GROUP),
        ("text_options_cancel.tga", "Cancel", (346, 339, 125, 20), OPTIONS_GROUP),
    ],
    "progress": [
        ("text_progress_cancel.tga", "Cancel", (211, 336, 128, 20), PROGRESS_GROUP),
    ],
    "quality": [
        ("text_quality_continue.tga", "Continue", (212, 339, 128, 20), QUALITY_GROUP),
    ],
}

# Licence text view and the scroll bar it derives from it.
TEXT_VIEW = (20, 115, 505, 201)
TEXT_INNER = (35, 125, 450, 181)
SCROLL_BAR = (505, 115, 22, 201)
ARROW_UP = (505, 115, 22, 21)
ARROW_DOWN = (505, 295, 22, 21)
SLIDER_TRACK = (505, 142, 22, 148)

# Options screen.
CHECK_SIZE = (20, 20)
ICON_BOX = (ICON_CB_X, 270, 20, 20)
EDIT_FIELD = (75, 311, 405, 20)
EDIT_TEXT_AREA = (77, 313, 401, 16)

# Progress screen.
SLIDE = (4, 110, 542, 161)
SLIDE_COUNT = 10
PROGRESS_BAR = (55, 307, 441, 20)
PERCENT_Y = 282

# Quality screen.
QUALITY_BOXES = [(QUALITY1_X, QUALITY_Y, 20, 20), (QUALITY2_X, QUALITY_Y, 20, 20)]


def slide_name(index):
    """File name of slide `index`, counted from 1, in the shared media folder."""
    return f"installfr_{index:02d}.tga"


def highlight_origin(button, size):
    """Where the hover group draws a highlight of `size` for `button`:
    centred, with the button halved towards zero and the picture by shifting."""
    x, y, w, h = button
    iw, ih = size
    return (x + int(w / 2) - (iw >> 1), y + int(h / 2) - (ih >> 1))
