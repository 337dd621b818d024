#!/usr/bin/env python3
"""Writes "Pause_Position.plist": where the pause screen draws the rows of the
level's target checklist.

Like every checklist layout, the places are points in a 320 x 480 frame that
the game centres on the screen, so one file serves every screen height. The
rows are planned on the pause panel (300 x 360 points, centred 20 points above
the screen's middle, so its bottom left corner stands at (10, 80) of the frame):
five lines between the "Targets" ribbon and the three buttons, with room for
the twelve rows a level can have at the most (the score row and eleven targets).

    python3 tools/layouts/pause_position.py [OUTPUT_FOLDER]   (default: Resources/)
"""

import plistlib
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "Resources"

FRAME_WIDTH, FRAME_HEIGHT = 320, 480
PANEL_WIDTH, PANEL_HEIGHT = 300, 360
PANEL_RAISE = 20
PANEL_LEFT = (FRAME_WIDTH - PANEL_WIDTH) // 2
PANEL_BOTTOM = FRAME_HEIGHT // 2 + PANEL_RAISE - PANEL_HEIGHT // 2

# On the panel: below the "Targets" ribbon (its bottom at 198) and above the
# three buttons (40 high at 45, their top at 65). The score row stands alone at
# the left of the first line (its value is the widest), then three rows a line.
COLUMNS_X = (26, 118, 210)
LINES_Y = (180, 157, 134, 111, 88)
RIBBON_BOTTOM, BUTTONS_TOP = 198, 65

# A row as the game draws it: the radio (20 x 20) on the place, the icon (at
# most 20 high) 15 right of it, the dash (14 wide), the value in the digit font
# at 0.45 (10.35 a digit); the score's value may have five digits, the others two.
ROW_HALF_HEIGHT = 10.0
SCORE_DIGITS, OTHER_DIGITS = 5, 2


def row_box(place, digits):
    x, y = place
    return x - 10, x + 15 + 20 + 1 + 14 + 1 + 10.35 * digits, y - ROW_HALF_HEIGHT, y + ROW_HALF_HEIGHT


def panel_places():
    places = [(COLUMNS_X[0], LINES_Y[0]), (COLUMNS_X[2], LINES_Y[0])]
    for y in LINES_Y[1:]:
        places.extend((x, y) for x in COLUMNS_X)
    return places


def check(places):
    """Every row inside the panel between the ribbon and the buttons, and no two rows overlapping."""
    boxes = []
    for i, place in enumerate(places):
        box = row_box(place, SCORE_DIGITS if i == 0 else OTHER_DIGITS)
        left, right, bottom, top = box
        assert left >= 0 and right <= PANEL_WIDTH, f"row {i} leaves the panel"
        assert top < RIBBON_BOTTOM and bottom > BUTTONS_TOP, f"row {i} meets the ribbon or the buttons"
        for j, other in enumerate(boxes):
            apart = right <= other[0] or other[1] <= left or top <= other[2] or other[3] <= bottom
            assert apart, f"rows {j} and {i} overlap"
        boxes.append(box)


def positions():
    places = panel_places()
    check(places)
    return [{"x": PANEL_LEFT + x, "y": PANEL_BOTTOM + y} for x, y in places]


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else RESOURCES
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "Pause_Position.plist", "wb") as f:
        plistlib.dump(positions(), f)


if __name__ == "__main__":
    main()
