#!/usr/bin/env python3
"""Writes the screens' data files into Resources/:

- "MapList.plist", "MapList1.plist": the level nodes of the two map parts,
  a rising zigzag road of twelve rows of five nodes, two rows per map
  picture (the map pictures draw their road through these points);
- "BoardList0.plist": the ranking table of the progress banner, 50 scores,
  highest first, fitted to the star thresholds of the shipped levels;
- "Begin_Position*.plist", "Lose_Position.plist", "retry_position*.plist":
  the places of the target checklist's rows on the start dialog, the
  continue offer and the failed screen.

Run it from anywhere; it checks its own output (no two nodes or rows
overlap, nothing under the map's back button or banner, every row inside
its panel) and refuses to write a layout that breaks a rule.

    tools/screens/make_content.py [--resources DIR] [--check]
"""

import argparse
import math
import os
import plistlib
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ----------------------------------------------------------------- the map
LEVELS_PER_PART = 60
PER_ROW = 5
ROWS = LEVELS_PER_PART // PER_ROW
ROW_PITCH = 265.0      # two rows per map picture of 533.5 points
ROW_RISE = 25.0        # each node of a row stands a little higher than the one before
FIRST_ROW_Y = 40.0
ROAD_LEFT, ROAD_RIGHT = 80.0, 290.0

# What a node occupies around its centre: the node (44 x 40), its stars
# below, its number above.
NODE_HALF_WIDTH = 24.0
NODE_BELOW = 33.0
NODE_ABOVE = 35.0
BACK_BUTTON = 48.0      # the map's back button: a square in the bottom-left corner
BANNER_HEIGHT = 75.0
MAX_OFFSET_LIMIT = 2692  # "max_offset" 538.5 x 5, the scroll limit of the usual screens
# The frame sizes the game is made for, as (width, height) in pixels.
FRAMES = [(480, 800), (480, 854), (480, 856), (600, 976), (640, 960), (720, 1184), (720, 1280), (1080, 1920),
          (1080, 2340), (1080, 2400), (1440, 3200)]
STRIP_TOP = 533.5 * 6


def window_height(frame):
    return 320.0 * frame[1] / frame[0]


def lowest_offset(frame):
    """The map's lowest scroll offset on `frame` (as MapScene computes it)."""
    lowest = -MAX_OFFSET_LIMIT + (30 if frame == (480, 856) else 0)
    return max(lowest, min(0.0, window_height(frame) - BANNER_HEIGHT - STRIP_TOP))


def map_nodes(mirrored):
    nodes = []
    step = (ROAD_RIGHT - ROAD_LEFT) / (PER_ROW - 1)
    for row in range(ROWS):
        left_to_right = (row % 2 == 0) != mirrored
        for j in range(PER_ROW):
            x = ROAD_LEFT + step * (j if left_to_right else PER_ROW - 1 - j)
            y = FIRST_ROW_Y + ROW_PITCH * row + ROW_RISE * j
            nodes.append((round(x, 1), round(y, 1)))
    return nodes


def check_map(nodes):
    problems = []
    for i, (x, y) in enumerate(nodes):
        if x - NODE_HALF_WIDTH < BACK_BUTTON or x + NODE_HALF_WIDTH > 320:
            problems.append(f"node {i + 1} at x {x} meets the back button or the edge")
        if y - NODE_BELOW < 0:
            problems.append(f"node {i + 1} at y {y} is cut by the bottom of the strip")
        for frame in FRAMES:
            visible_top = -lowest_offset(frame) + window_height(frame) - BANNER_HEIGHT
            if y + NODE_ABOVE > visible_top:
                problems.append(f"node {i + 1} stays under the banner on {frame[0]}x{frame[1]}")
        for j in range(i):
            ox, oy = nodes[j]
            apart_x = abs(x - ox) >= 2 * NODE_HALF_WIDTH
            apart_y = y - NODE_BELOW >= oy + NODE_ABOVE or oy - NODE_BELOW >= y + NODE_ABOVE
            if not (apart_x or apart_y):
                problems.append(f"nodes {j + 1} and {i + 1} overlap")
    return problems


def map_list(nodes, first_level):
    return {str(first_level + i): {"x": f"{x:g}", "y": f"{y:g}"} for i, (x, y) in enumerate(nodes)}


# ----------------------------------------------------------------- ranking table
TABLE_SIZE = 50


def level_thresholds(resources):
    rows = []
    for n in range(1, 121):
        path = os.path.join(resources, f"level{n}.plist")
        if not os.path.exists(path):
            continue
        with open(path, "rb") as fh:
            target = plistlib.load(fh).get("target", {})
        rows.append((int(target.get("score", 0)), int(target.get("score1", 0)), int(target.get("score2", 0))))
    return rows


def ranking_table(thresholds):
    """Fifty scores, highest first: a player with two stars or better on all 120
    levels sits in the top ten; a beginner who has passed five levels with one
    star each sits at the bottom."""
    mean_good = sum((s1 + s2) / 2 for _, s1, s2 in thresholds) / len(thresholds)
    good_player = 120 * mean_good
    beginner = sum(s for s, _, _ in thresholds[:5])
    tenth = 0.9 * good_player
    top = 1.6 * tenth
    table = []
    for i in range(TABLE_SIZE):
        if i <= 9:
            value = top * (tenth / top) ** (i / 9)
        else:
            value = tenth * (beginner / tenth) ** ((i - 9) / (TABLE_SIZE - 1 - 9))
        table.append(int(round(value / 10.0)) * 10)
    for a, b in zip(table, table[1:]):
        assert a > b, table
    return table


# ----------------------------------------------------------------- checklist layouts
# Layout positions are points in a 320 x 480 frame that the game centres on the
# screen. A row: the radio (20 x 20) on the place, the icon (20 high) 15 right of
# it, the dash (14 wide), then the value in the digit font at 0.45 (10.35 per digit).
ROW_HALF_HEIGHT = 10.0


def row_extent(x, digits):
    return x - 10.0, x + 15 + 20 + 1 + 14 + 1 + 10.35 * digits


# Free space of each screen in the 320 x 480 frame: between the panel's inner
# edges and the pictures above and below the checklist (left, right, bottom, top).
SCREENS = {
    # start dialog: the panel's frame inside 22..298; heading at 222..258; booster slots reach up to 125
    "begin": dict(left=22, right=298, bottom=125, top=222, lines=[206, 183, 160, 137]),
    # continue offer: heading at 327..363; what a continue gives down to 220
    "lose": dict(left=22, right=298, bottom=220, top=327, lines=[312, 289, 266, 243]),
    # failed screen: heading at 262..298; retry button up to 146
    "retry": dict(left=22, right=298, bottom=146, top=262, lines=[250, 227, 204, 181, 158]),
}
COLUMNS = [32.0, 124.0, 216.0]
SCORE_DIGITS = 5
OTHER_DIGITS = 2  # targets other than the score stay below 100


def checklist_places(lines):
    """The score row alone at the left of the first line (its value is the
    widest), then three rows a line."""
    places = [(COLUMNS[0], lines[0]), (COLUMNS[2], lines[0])]
    for y in lines[1:]:
        places.extend((x, y) for x in COLUMNS)
    return places


def check_layout(name, places, space):
    problems = []
    boxes = []
    for i, (x, y) in enumerate(places):
        left, right = row_extent(x, SCORE_DIGITS if i == 0 else OTHER_DIGITS)
        box = (left, right, y - ROW_HALF_HEIGHT, y + ROW_HALF_HEIGHT)
        if left < space["left"] or right > space["right"] or box[2] < space["bottom"] or box[3] > space["top"]:
            problems.append(f"{name}: row {i} leaves its space")
        for j, other in enumerate(boxes):
            if box[0] < other[1] and other[0] < box[1] and box[2] < other[3] and other[2] < box[3]:
                problems.append(f"{name}: rows {j} and {i} overlap")
        boxes.append(box)
    return problems


LAYOUT_FILES = {
    "Begin_Position.plist": "begin", "Begin_Position1.plist": "begin", "Begin_Position5.plist": "begin",
    "Lose_Position.plist": "lose",
    "retry_position.plist": "retry", "retry_position1.plist": "retry", "retry_position2.plist": "retry",
}


# ----------------------------------------------------------------- writing

def documents(resources):
    docs = {}
    problems = []
    for fname, first, mirrored in (("MapList.plist", 1, False), ("MapList1.plist", 61, True)):
        nodes = map_nodes(mirrored)
        problems += [f"{fname}: {p}" for p in check_map(nodes)]
        docs[fname] = map_list(nodes, first)
    docs["BoardList0.plist"] = [str(v) for v in ranking_table(level_thresholds(resources))]
    for fname, screen in LAYOUT_FILES.items():
        places = checklist_places(SCREENS[screen]["lines"])
        problems += check_layout(fname, places, SCREENS[screen])
        docs[fname] = [{"x": int(x), "y": int(y)} for x, y in places]
    return docs, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--check", action="store_true",
                    help="compare the map and layout files with those in --resources and check the ranking table's "
                         "shape; write nothing")
    args = ap.parse_args()
    docs, problems = documents(args.resources)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    stale = []
    for fname, value in docs.items():
        data = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)
        path = os.path.join(args.resources, fname)
        if args.check:
            if fname == "BoardList0.plist":
                # Its scores follow the level files, which are tuned on their own: check only its shape.
                with open(path, "rb") as fh:
                    table = [int(v) for v in plistlib.load(fh)]
                if len(table) != TABLE_SIZE or any(a <= b for a, b in zip(table, table[1:])) or table[-1] <= 0:
                    stale.append(fname)
                continue
            with open(path, "rb") as fh:
                if fh.read() != data:
                    stale.append(fname)
            continue
        with open(path, "wb") as fh:
            fh.write(data)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/screens/make_content.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
