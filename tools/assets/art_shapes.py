"""Pictures sized and drawn to fit every phone shape: portrait design areas from
320 x 480 points (2:3) to 320 x 711 points (9:20).

The level HUD has the 80 points above the board on the flattest phones for its
top row (star, moves or seconds, score, with their numbers) and two rows of up
to six targets; its pictures are drawn small enough for that, and the layout
file "Tip_Position.plist" places the targets. Backdrops are drawn tall enough to
cover the tallest phones; pictures that stand alone on the screen (clouds, the
corner pause button) keep clear of their own edges.

Imported by manifest.py once the pictures it changes are declared.
"""

from art_ui import BUTTON_COLOURS, button_face, icon_at
from manifest import DRAWINGS, pic

# The tallest design area a backdrop must cover, in points, and the splash's scale.
TALLEST_DESIGN_HEIGHT = 320 * 20 / 9
SPLASH_SCALE = 1.2
# The share of the splash picture's width its title takes: at the splash scale
# only 320 / 1.2 of its 320 points are on screen.
SPLASH_TITLE_SHARE = 0.72

# Margins of the corner pause button: its disc keeps this many pixels clear of
# the picture's right and bottom edges, which sit near the screen's corner.
CORNER_CLEARANCE = 4


def draw_corner_button(svg, w, h, p):
    """A round button drawn toward its picture's upper left corner, so that a
    picture placed in the screen's lower right corner keeps the rim clear of it."""
    colour = BUTTON_COLOURS[p.get("colour", "orange")]
    m = 2
    d = min(w, h) - m - CORNER_CLEARANCE
    face, fy, fh = button_face(svg, m, m, d, d, colour, p.get("pressed", False), "circle")
    svg.add(face)
    svg.add(icon_at(p["icon"], m + d / 2, fy + fh / 2 + 1, d * 0.62))


KINDS = {"corner_button": draw_corner_button}


def _resize(name, w, h, **changes):
    DRAWINGS[name].update(size=[w, h], **changes)


# The HUD's top row: plates 14 points high with the number hanging below, the star badge 24.
for plate in ("time.png", "move.png"):
    _resize(plate, 96, 28)
_resize("score_tip1.png", 104, 28, centred=True)
for n in range(1, 4):
    _resize(f"tipxing{n}.png", 52, 48)
# The target icons, 16 points on screen at the HUD's 0.8, each with "×" and its count.
for word in ("red", "yellow", "blue", "green", "pink", "withe"):
    _resize(f"target{word}pig.png", 40, 40)
for n in range(1, 4):
    _resize(f"targetitem{n}.png", 40, 40)
# The combo sign is the HUD's combo target too (and rises over the board on a combo).
_resize("targetcombo.png", 40, 40)
DRAWINGS["point.png"].update(glyph="times")
for digit in ("4.png", "5.png"):
    _resize(digit, 40, 56)

# Backdrops that are centred on the screen cover the tallest phones.
_resize("choose_bg.png", 640, int(2 * TALLEST_DESIGN_HEIGHT + 18))
_resize("bg.png", 640, int(2 * TALLEST_DESIGN_HEIGHT + 18))
_resize("load.png", 640, 1204, title_share=SPLASH_TITLE_SHARE)
assert 1204 / 2 * SPLASH_SCALE >= TALLEST_DESIGN_HEIGHT

# The pause button sits in the screen's corner.
for n, pressed in ((1, False), (2, True)):
    del DRAWINGS[f"pause{n}.png"]
    # 26 points: in the corner under the board's tray, clear of it on the flattest phones.
    pic(f"pause{n}.png", "corner_button", 52, 52, colour="orange", icon="pause", pressed=pressed)
