#!/usr/bin/env python3
"""Writes "Pause_Position.plist": where the pause screen draws the rows of the
level's target checklist, in points of its panel (300 × 360).

The rows fill two columns of six from the top left, between the "Targets"
ribbon and the three buttons, one place for each of the twelve rows a level
can have (the score row and eleven targets).

    python3 tools/layouts/pause_position.py [OUTPUT_FOLDER]   (default: Resources/)
"""

import plistlib
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "Resources"

COLUMNS_X = (40, 170)
TOP_ROW_Y = 184
ROW_PITCH = 23
ROWS_PER_COLUMN = 6


def positions():
    return [{"x": x, "y": TOP_ROW_Y - ROW_PITCH * row} for x in COLUMNS_X for row in range(ROWS_PER_COLUMN)]


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else RESOURCES
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "Pause_Position.plist", "wb") as f:
        plistlib.dump(positions(), f)


if __name__ == "__main__":
    main()
