"""Large pictures: skies and hills, the game board, clouds, grass, the wave,
the title, the signpost, the windmill and the two map strips."""

import math
import random

from art_common import (OUTLINE, WOOD, WOOD_DARK, circle, ellipse, f, flower, gloss, group,
                        line, path, polygon, rect, shade, soft_shadow, text_width, text)
from art_pieces import pig_front

# Map geometry (points): a map part is six pictures of 533.5 points stacked upwards.
MAP_PICTURE_H = 533.5
MAP_PICTURES = 6
STRIP_H = MAP_PICTURE_H * MAP_PICTURES
WINDMILL_ON_MAP3 = (228.0, 375.0)   # the windmill blades' centre in picture 3
SMOKE_ON_MAP4 = (283.0, 160.0)      # where the chimney smoke starts in picture 4


def default_node_positions():
    """Node centres (points, strip coordinates) for the 60 levels of a part when
    no position file is supplied: ten levels per picture along a winding trail."""
    pos = []
    for j in range(60):
        k, i = divmod(j, 10)
        y = MAP_PICTURE_H * k + 44 + 47.5 * i
        x = 160 - 98 * math.sin(2 * math.pi * (j + 0.5) / 7 + 2.7)
        pos.append((round(x, 1), round(y, 1)))
    return pos


# ---------------------------------------------------------------- skies and hills

def sky(svg, w, h, top="#6cc2f4", bottom="#e4f6ff"):
    g = svg.lin([(0, top), (0.75, bottom), (1, bottom)])
    svg.add(rect(0, 0, w, h, 0, g))


def sun(svg, x, y, r):
    glow = svg.rad([(0, "#fffbe0", 1), (0.45, "#fff3b0", 0.7), (1, "#fff3b0", 0)])
    svg.add(circle(x, y, r * 2.6, glow))
    svg.add(circle(x, y, r, "#fff2a0", "#ffd24d", 3))


def hill(svg, w, y, amp, colour, h, phase=0.0, waves=2.0, outline=True):
    pts = []
    steps = 32
    for i in range(steps + 1):
        x = w * i / steps
        yy = y - amp * math.sin(phase + waves * math.pi * i / steps) - amp * 0.3 * math.sin(phase * 2 + 5.3 * i / steps)
        pts.append((x, yy))
    d = f"M0 {f(h)}L" + "L".join(f"{f(x)} {f(yy)}" for x, yy in pts) + f"L{f(w)} {f(h)}Z"
    g = svg.lin([(0, shade(colour, 1.15)), (1, shade(colour, 0.85))])
    svg.add(path(d, g, shade(colour, 0.6) if outline else None, 3 if outline else None))


def soft_cloud(svg, cx, cy, s, op=1.0, outline=True):
    """A cloud made of overlapping puffs with a rim and a shaded belly."""
    puffs = [(-0.55, 0.1, 0.38), (-0.2, -0.18, 0.48), (0.25, -0.1, 0.42), (0.58, 0.12, 0.32), (0.0, 0.18, 0.4)]
    rim = "".join(circle(cx + dx * s, cy + dy * s, r * s + 3.5, "#a9cbe8") for dx, dy, r in puffs) if outline else ""
    body = svg.lin([(0, "#ffffff"), (0.6, "#ffffff"), (1, "#dcebf8")], 0, cy - s * 0.7, 0, cy + s * 0.6,
                   units="userSpaceOnUse")
    fill = "".join(circle(cx + dx * s, cy + dy * s, r * s, body) for dx, dy, r in puffs)
    svg.add(group(rim + fill, op=op))


# The extent of soft_cloud's puffs in units of its size s: x from -0.93 s to 0.90 s,
# y from -0.66 s to 0.58 s, plus the rim of 3.5 pixels.
CLOUD_SPAN = (1.83, 1.24)
CLOUD_MARGIN = 6


def draw_cloud(svg, w, h, p):
    """A free-standing cloud that keeps every puff inside its picture."""
    s = min((w - 2 * CLOUD_MARGIN) / CLOUD_SPAN[0], (h - 2 * CLOUD_MARGIN) / CLOUD_SPAN[1])
    soft_cloud(svg, w / 2 + 0.015 * s, h / 2 + 0.04 * s, s)


def draw_big_cloud(svg, w, h, p):
    """A wall of cloud that closes over half the screen; its puffy edge faces the middle."""
    side = p["side"]
    body = svg.lin([(0, "#ffffff"), (1, "#e8f2fb")], 0, 0, 1, 0)
    rim = []
    fill = []
    xs = [w * 0.72 + 40 * math.sin(i * 1.3) for i in range(12)]
    core = rect(0, 0, w * 0.78, h, 0, "#ffffff")
    for i, x in enumerate(xs):
        y = h * (i + 0.5) / 12
        r = 70 + 16 * math.sin(i * 2.1)
        rim.append(circle(x, y, r + 4, "#c5dcf0"))
        fill.append(circle(x, y, r, "#ffffff"))
    for i in range(8):
        x = w * 0.1 + i * 38
        fill.append(circle(x, 20 + 10 * math.sin(i), 60, "#ffffff"))
        fill.append(circle(x, h - 20 - 10 * math.sin(i), 60, "#ffffff"))
    shading = "".join(circle(w * 0.35 + 60 * math.sin(i), h * (i + 0.5) / 7, 90, "#f3f8fd", op=0.5) for i in range(7))
    content = "".join(rim) + core + "".join(fill) + shading
    if side == "right":
        content = group(content, f"translate({w} 0) scale(-1 1)")
    svg.add(group(content))


def draw_cover(svg, w, h, p):
    """Mist hiding the map beyond the levels reached; it fades out before the
    picture's edges so that it drifts without showing a border."""
    rnd = random.Random(7)
    soft = svg.rad([(0, "#ffffff", 0.97), (0.55, "#f4f9ff", 0.9), (1, "#ffffff", 0)])
    svg.add(rect(w * 0.2, h * 0.15, w * 0.6, h * 0.7, 80, "#f7fbff", op=0.95, extra=f'filter="{svg.blur(30)}"'))
    for _ in range(30):
        r = rnd.uniform(100, 170)
        x = rnd.uniform(r, w - r)
        y = rnd.uniform(r, h - r)
        svg.add(circle(x, y, r, soft))
    for i in range(5):
        soft_cloud(svg, w * (0.28 + 0.11 * i), h * (0.25 + 0.12 * ((i * 3) % 5)), 80, op=0.9, outline=False)


def draw_grass(svg, w, h, p):
    """Grass along the bottom edge: 'back' is a rolling bank, 'front' a fringe of blades."""
    rnd = random.Random(11 if p["layer"] == "back" else 13)
    if p["layer"] == "back":
        hill(svg, w, h * 0.42, h * 0.1, "#79c95c", h, 0.7, 2.2)
        for i in range(40):
            x = i * w / 39
            svg.add(path(f"M{f(x - 7)} {f(h * 0.46)}Q{f(x)} {f(h * 0.3 - rnd.uniform(0, 14))} {f(x + 7)} {f(h * 0.46)}Z",
                         "#8ad66a"))
        for i in range(14):
            svg.add(flower(rnd.uniform(10, w - 10), rnd.uniform(h * 0.6, h * 0.9), 7,
                           rnd.choice(("#ffffff", "#ffd6ec", "#fff2a0")), "#ffb02e", OUTLINE, 1.2))
    else:
        blades = []
        for i in range(90):
            x = i * w / 89 + rnd.uniform(-3, 3)
            bh = rnd.uniform(h * 0.35, h * 0.8)
            lean = rnd.uniform(-12, 12)
            col = rnd.choice(("#3f9e3a", "#4cae43", "#5cbf4a"))
            blades.append(path(f"M{f(x - 8)} {f(h)}Q{f(x + lean * 0.3)} {f(h - bh * 0.5)} {f(x + lean)} {f(h - bh)}"
                               f"Q{f(x + 2)} {f(h - bh * 0.45)} {f(x + 9)} {f(h)}Z", col, shade(col, 0.6), 1.4))
        svg.add(rect(0, h * 0.82, w, h * 0.18, 0, "#3f9e3a"))
        svg.add("".join(blades))
        for i in range(6):
            x = 40 + i * 110 + rnd.uniform(-20, 20)
            svg.add(line(x, h, x, h * 0.42, "#2f8a34", 2.5))
            svg.add(flower(x, h * 0.4, 9, rnd.choice(("#ff88cc", "#ffffff", "#ffd23f")), "#ff9f1a", OUTLINE, 1.5))


def draw_background(svg, w, h, p):
    """Sky backdrops: 'plain' behind dialogs and games, 'menu' with the windmill hill,
    'splash' with the title."""
    kind = p["scene"]
    sky(svg, w, h)
    sun(svg, w * 0.82, h * 0.12, 46)
    for cx, cy, s, op in ((w * 0.2, h * 0.2, 70, 0.55), (w * 0.7, h * 0.32, 55, 0.45), (w * 0.35, h * 0.45, 45, 0.35)):
        soft_cloud(svg, cx, cy, s, op, outline=False)
    if kind == "plain":
        hill(svg, w, h * 0.74, 24, "#a8dc8f", h, 0.5, 1.6, outline=False)
        hill(svg, w, h * 0.82, 18, "#86cf6c", h, 2.0, 2.4, outline=False)
        hill(svg, w, h * 0.9, 12, "#6cc257", h, 3.1, 3.0, outline=False)
        dots = "".join(flower(30 + i * 58, h * 0.93 + 14 * math.sin(i * 1.7), 6, "#ffffff", "#ffd23f", OUTLINE, 1)
                       for i in range(11))
        svg.add(dots)
        return
    if kind == "menu":
        hill(svg, w, h * 0.62, 30, "#a8dc8f", h, 0.2, 1.4, outline=False)
        hub_x, hub_y = w * 0.675, h * 0.347
        _windmill_tower(svg, hub_x, hub_y, 1.0)
        hill(svg, w, h * 0.74, 26, "#7fcc63", h, 1.0, 1.8)
        for x, y, k in ((0.08, 0.6, 1.0), (0.2, 0.59, 0.8), (0.93, 0.6, 0.9)):
            svg.add(_tree(w * x, h * y, k * 1.4, "round", random.Random(int(x * 100))))
        _fence_row(svg, 0, w, h * 0.8, 1.0)
        hill(svg, w, h * 0.86, 16, "#62bb50", h, 2.5, 2.6)
        rnd = random.Random(5)
        for i in range(16):
            svg.add(flower(rnd.uniform(20, w - 20), rnd.uniform(h * 0.88, h * 0.99), rnd.uniform(6, 9),
                           rnd.choice(("#ffffff", "#ff9fd2", "#ffe66b")), "#ff9f1a", OUTLINE, 1.2))
        return
    # splash
    hill(svg, w, h * 0.7, 28, "#a8dc8f", h, 0.6, 1.5, outline=False)
    hill(svg, w, h * 0.8, 22, "#7fcc63", h, 1.8, 2.2)
    hill(svg, w, h * 0.9, 14, "#62bb50", h, 2.9, 2.8)
    draw_logo(svg, w / 2, h * 0.36, w * p.get("title_share", 0.86))
    for i, (c, x) in enumerate(((1, 0.25), (5, 0.5), (3, 0.75))):
        svg.add(group(pig_front(svg, c, 1), f"translate({f(w * x - 63)} {f(h * 0.68 - 63 + (i % 2) * 20)}) scale(1.5)"))


def _windmill_tower(svg, hx, hy, k):
    g = svg.lin([(0, "#fff3e0"), (1, "#e2c9a4")], 0, 0, 1, 0)
    d = (f"M{f(hx - 22 * k)} {f(hy - 10 * k)}L{f(hx + 22 * k)} {f(hy - 10 * k)}L{f(hx + 58 * k)} {f(hy + 330 * k)}"
         f"L{f(hx - 58 * k)} {f(hy + 330 * k)}Z")
    svg.add(path(d, g, OUTLINE, 3))
    svg.add(path(f"M{f(hx - 36 * k)} {f(hy + 4 * k)}L{f(hx)} {f(hy - 44 * k)}L{f(hx + 36 * k)} {f(hy + 4 * k)}Z",
                 "#d9534a", OUTLINE, 3))
    svg.add(rect(hx - 16 * k, hy + 250 * k, 32 * k, 80 * k, 14 * k, "#8a5530", OUTLINE, 3))
    for yy in (90, 170):
        svg.add(rect(hx - 11 * k, hy + yy * k, 22 * k, 28 * k, 10 * k, "#7cc8ff", OUTLINE, 2.5))


def _farmhouse(svg, x, y, k):
    svg.add(rect(x - 70 * k, y - 60 * k, 140 * k, 80 * k, 6, "#ffe9c7", OUTLINE, 3))
    svg.add(path(f"M{f(x - 84 * k)} {f(y - 56 * k)}L{f(x)} {f(y - 120 * k)}L{f(x + 84 * k)} {f(y - 56 * k)}Z",
                 "#e05a4a", OUTLINE, 3))
    svg.add(rect(x - 16 * k, y - 20 * k, 32 * k, 40 * k, 6, "#b9733a", OUTLINE, 2.5))
    for dx in (-48, 48):
        svg.add(rect(x + dx * k - 13 * k, y - 44 * k, 26 * k, 22 * k, 4, "#8fd2ff", OUTLINE, 2.5))


def _fence_row(svg, x0, x1, y, k):
    out = [rect(x0, y - 26 * k, x1 - x0, 8 * k, 3, "#f4e4cc", OUTLINE, 2),
           rect(x0, y - 12 * k, x1 - x0, 8 * k, 3, "#f4e4cc", OUTLINE, 2)]
    x = x0 + 10
    while x < x1:
        out.append(path(f"M{f(x)} {f(y + 6)}V{f(y - 34 * k)}L{f(x + 6 * k)} {f(y - 42 * k)}L{f(x + 12 * k)} {f(y - 34 * k)}V{f(y + 6)}Z",
                        "#fff7ea", OUTLINE, 2))
        x += 38 * k
    svg.add("".join(out))


def draw_logo(svg, cx, cy, width, text_s="Snoutdash"):
    """The game's name in bouncy letters, each a little tilted."""
    size = 100.0
    total = text_width(text_s, size) * 1.02
    k = width / total
    size *= k
    x = cx - total * k / 2
    colours = ("#ff6f91", "#ff9a3c", "#ffc933", "#55c85a", "#3db1ff", "#a77bff")
    for i, ch in enumerate(text_s):
        cw = text_width(ch, size) * 1.02
        rot = (-7, 5, -4, 6, -5, 4, -6, 5, -3)[i % 9]
        dy = (0, -6, 3, -4, 5, -3, 2, -5, 1)[i % 9] * k
        col = colours[i % len(colours)]
        g = svg.lin([(0, shade(col, 1.5)), (0.5, col), (1, shade(col, 0.75))], 0, cy - size * 0.45, 0, cy + size * 0.4,
                    units="userSpaceOnUse")
        lx = x + cw / 2
        glyph = (text(lx, cy + dy + size * 0.07, ch, size, fill=OUTLINE, stroke=OUTLINE, sw=size * 0.3, op=0.35)
                 + text(lx, cy + dy, ch, size, fill="#ffffff", stroke="#ffffff", sw=size * 0.28)
                 + text(lx, cy + dy, ch, size, fill=g, stroke=OUTLINE, sw=size * 0.1))
        svg.add(group(glyph, f"rotate({rot} {f(lx)} {f(cy + dy)})"))
        x += cw


def draw_title_logo(svg, w, h, p):
    draw_logo(svg, w / 2, h * 0.62, w * 0.94)


def game_board_layout(w, h):
    """The tray in pixels from the picture's top left, as (x, y, width, height),
    and the tiles' top left corner. The tray's rim is 16 pixels on three sides
    and 8 on top, where the level HUD's targets stand close above it on the
    flattest phones."""
    cell = 90
    left = 96 - cell / 2
    bottom = 120 - cell / 2
    cols, rows = 6, 8
    top = h - (bottom + rows * cell)
    rim, top_rim = 16, 8
    tray = (left - rim, top - top_rim, cols * cell + 2 * rim, rows * cell + rim + top_rim)
    return tray, (left, top), cell


def game_board_fields(w, h, p):
    return [game_board_layout(w, h)[0]]


def draw_game_board(svg, w, h, p):
    """The board backdrop of the game screens: a wooden tray of 6 x 8 tiles whose
    lower-left tile centre is 48 points from the left and 60 from the bottom."""
    (tx, ty, tw, th), (left, top), cell = game_board_layout(w, h)
    cols, rows = 6, 8
    board_w, board_h = cols * cell, rows * cell
    hill(svg, w, h - 96, 10, "#6cc257", h, 1.0, 2.0)
    svg.add(rect(tx, ty + 10, tw, th, 30, "#000000", op=0.22))
    frame = svg.lin([(0, "#e9b070"), (1, "#a8672f")])
    svg.add(rect(tx, ty, tw, th, 30, frame, OUTLINE, 4))
    svg.add(rect(left - 7, top - 6, board_w + 14, board_h + 13, 22, None, "#ffffff", 2, 0.3))
    svg.add(rect(left - 4, top - 4, board_w + 8, board_h + 8, 22, "#c48a52", shade(WOOD, 0.55), 3))
    for r in range(rows):
        for c in range(cols):
            x = left + c * cell
            y = top + r * cell
            col = "#fff4da" if (r + c) % 2 == 0 else "#ffe4b3"
            svg.add(rect(x + 3, y + 3, cell - 6, cell - 6, 14, col))
            svg.add(rect(x + 6, y + 6, cell - 12, 12, 6, "#ffffff", op=0.35))
    for (x, y) in ((left - 8, top - 2), (left + board_w + 8, top - 2), (left - 6, top + board_h + 6),
                   (left + board_w + 6, top + board_h + 6)):
        svg.add(circle(x, y, 4 if y < top else 5, "#6f4224"))


def draw_wave(svg, w, h, p):
    """The wave that washes the board away after a declined continue."""
    crest = []
    for i in range(9):
        x = i * w / 8
        crest.append(f"Q{f(x - w / 16)} {f(30 if i % 2 else 70)} {f(x)} 50")
    d = "M0 50" + "".join(crest[1:]) + f"V{h}H0Z"
    body = svg.lin([(0, "#7fdcff"), (0.3, "#2fa8e8"), (1, "#1a5fb4")])
    svg.add(path(d, body, "#0f3f7a", 4))
    foam = []
    for i in range(17):
        x = i * w / 16
        foam.append(circle(x, 52 + 10 * math.sin(i * 1.9), 22 + 6 * math.sin(i * 2.7), "#ffffff"))
    svg.add("".join(foam))
    rnd = random.Random(3)
    for _ in range(40):
        x, y, r = rnd.uniform(0, w), rnd.uniform(120, h - 20), rnd.uniform(5, 16)
        svg.add(circle(x, y, r, None, "#ffffff", 2.5, 0.55))
    for i in range(6):
        y = 160 + i * 170
        svg.add(path(f"M40 {y}q60 -26 120 0t120 0t120 0t120 0", None, "#ffffff", 4, 0.3))


def draw_windmill(svg, w, h, p):
    """Windmill blades round a hub, drawn to turn about the picture's centre."""
    c = w / 2
    for a in (0, 90, 180, 270):
        blade = (rect(c - 7, 18, 14, c - 18, 4, "#b98550", OUTLINE, 3)
                 + rect(c + 7, 26, 46, c - 60, 6, "#fff8ec", OUTLINE, 3)
                 + "".join(line(c + 7, 26 + i * (c - 60) / 5, c + 53, 26 + i * (c - 60) / 5, "#c9a77c", 2)
                           for i in range(1, 5))
                 + line(c + 30, 26, c + 30, c - 34, "#c9a77c", 2))
        svg.add(group(blade, f"rotate({a} {f(c)} {f(c)})"))
    svg.add(circle(c, c, 22, "#d9534a", OUTLINE, 3))
    svg.add(circle(c, c, 8, "#ffe27a", OUTLINE, 2.5))


def draw_smoke(svg, w, h, p):
    for x, y, r in ((w * 0.35, h * 0.62, w * 0.24), (w * 0.6, h * 0.45, w * 0.28), (w * 0.45, h * 0.3, w * 0.2)):
        svg.add(circle(x, y, r, "#f2f2f2", "#b8bcc6", 2, 0.95))


def draw_signpost(svg, w, h, p):
    """The main menu's signpost; the mode buttons are its planks."""
    cx = w / 2
    wood = svg.lin([(0, "#c98b4a"), (0.5, "#e3a765"), (1, "#a8672f")], 0, 0, 1, 0)
    svg.add(ellipse(cx, h - 22, 90, 16, "#000000", op=0.18))
    svg.add(rect(cx - 18, 36, 36, h - 56, 10, wood, OUTLINE, 3.5))
    for y in range(70, h - 40, 46):
        svg.add(line(cx - 8, y, cx - 4, y + 22, "#8a5530", 2, 0.5))
    svg.add(path(f"M{cx - 40} 44L{cx} 8L{cx + 40} 44Z", "#e05a4a", OUTLINE, 3.5))
    svg.add(circle(cx, 8, 8, "#ffd23f", OUTLINE, 2.5))
    for i in range(7):
        x = cx - 70 + i * 23
        svg.add(path(f"M{x} {h - 10}Q{x + 6} {h - 46} {x + 12} {h - 10}Z", "#4cae43", "#2f8a34", 2))


def draw_demo_fence(svg, w, h, p):
    """The wooden fence that frames the tutorial's miniature board."""
    grass = svg.lin([(0, "#b7e79c"), (1, "#8fd273")])
    svg.add(rect(18, 18, w - 36, h - 36, 24, grass, None, None, 0.9))
    wood = svg.lin([(0, "#f0c58f"), (1, "#b8793d")])
    for y in (10, h - 30):
        svg.add(rect(6, y, w - 12, 20, 8, wood, OUTLINE, 3))
    for x in (10, w - 30):
        svg.add(rect(x, 6, 20, h - 12, 8, wood, OUTLINE, 3))
    for x in (4, w / 2 - 14, w - 32):
        for y in (2, h - 38):
            svg.add(path(f"M{f(x)} {f(y + 10)}L{f(x + 14)} {f(y)}L{f(x + 28)} {f(y + 10)}V{f(y + 36)}H{f(x)}Z",
                         "#fff1d9", OUTLINE, 3))


def draw_part_card(svg, w, h, p):
    """A map part on the chooser: a framed miniature of its landscape."""
    part = p["part"]
    clipid = svg.clip(rect(10, 10, w - 20, h - 20, 26, "#000"))
    inner = []
    if part == 1:
        g = svg.lin([(0, "#8ed8ff"), (0.45, "#dff4ff"), (0.46, "#8bd46e"), (1, "#4fae45")])
        inner.append(rect(0, 0, w, h, 0, g))
        inner.append(path(f"M0 {h * 0.75}Q{w * 0.3} {h * 0.6} {w * 0.55} {h * 0.78}T{w} {h * 0.7}V{h}H0Z", "#3aa0e0"))
        for i in range(6):
            inner.append(path(f"M{40 + i * 90} {h * 0.83}q14 -8 28 0", None, "#ffffff", 3, 0.7))
        inner.append(group(_mini_windmill(), f"translate({w * 0.72} {h * 0.18}) scale(0.7)"))
        inner.append(path(f"M{w * 0.18} {h * 0.72}l30 0l-6 18h-22z", "#b9733a", OUTLINE, 2))
        inner.append(path(f"M{w * 0.18 + 14} {h * 0.72}v-42l26 32z", "#ffffff", OUTLINE, 2))
    else:
        g = svg.lin([(0, "#b9e2ff"), (0.6, "#e9f6ff"), (1, "#d8efff")])
        inner.append(rect(0, 0, w, h, 0, g))
        for x, hh, c in ((0.2, 0.55, "#8b97ab"), (0.5, 0.75, "#7a869c"), (0.8, 0.6, "#8b97ab")):
            px = w * x
            top = h * (1 - hh)
            inner.append(path(f"M{px - w * 0.26} {h}L{px} {top}L{px + w * 0.26} {h}Z", c, OUTLINE, 3))
            inner.append(path(f"M{px - w * 0.07} {top + h * 0.12}L{px} {top}L{px + w * 0.07} {top + h * 0.12}"
                              f"L{px + w * 0.03} {top + h * 0.1}L{px} {top + h * 0.14}L{px - w * 0.03} {top + h * 0.1}Z",
                              "#ffffff", OUTLINE, 2))
        inner.append(path(f"M0 {h * 0.8}Q{w * 0.5} {h * 0.68} {w} {h * 0.8}V{h}H0Z", "#5cb24e", OUTLINE, 3))
        for i in range(7):
            x = 30 + i * 80
            inner.append(polygon([(x, h * 0.92), (x + 16, h * 0.72), (x + 32, h * 0.92)], "#2f7d3a", OUTLINE, 2))
    svg.add(rect(4, 8, w - 8, h - 8, 30, "#000000", op=0.2))
    svg.add(rect(4, 4, w - 8, h - 8, 30, "#e7ad6a", OUTLINE, 4))
    svg.add(group("".join(inner), extra=f'clip-path="{clipid}"'))
    svg.add(rect(10, 10, w - 20, h - 20, 26, None, "#8a5530", 3))
    svg.add(gloss(svg, 16, 14, w - 32, 40, 18, 0.3))


def _mini_windmill():
    out = [path("M-14 10L14 10L30 160L-30 160Z", "#fff3e0", OUTLINE, 3)]
    for a in (20, 110, 200, 290):
        out.append(group(rect(-6, -70, 12, 70, 3, "#fff8ec", OUTLINE, 2.5), f"rotate({a})"))
    out.append(circle(0, 0, 10, "#d9534a", OUTLINE, 2.5))
    return "".join(out)


# ---------------------------------------------------------------- map strips

def _catmull(points):
    d = f"M{f(points[0][0])} {f(points[0][1])}"
    for i in range(len(points) - 1):
        p0 = points[i - 1] if i else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < len(points) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    return d


def _tree(x, y, s, kind, rnd):
    if kind == "pine":
        return (rect(x - 3 * s, y - 4 * s, 6 * s, 12 * s, 2, "#7a4a2a", OUTLINE, 2)
                + polygon([(x - 18 * s, y - 2 * s), (x, y - 34 * s), (x + 18 * s, y - 2 * s)], "#2f8a4a", OUTLINE, 2.5)
                + polygon([(x - 14 * s, y - 18 * s), (x, y - 46 * s), (x + 14 * s, y - 18 * s)], "#3aa05a", OUTLINE, 2.5))
    crown = rnd.choice(("#4cae43", "#5cbf4a", "#3f9e3a"))
    return (soft_shadow(x, y + 4 * s, 16 * s, 4 * s, 0.18)
            + rect(x - 4 * s, y - 14 * s, 8 * s, 18 * s, 3, "#8a5530", OUTLINE, 2)
            + circle(x, y - 26 * s, 18 * s, crown, OUTLINE, 2.5)
            + circle(x - 6 * s, y - 32 * s, 6 * s, "#ffffff", op=0.25))


def _bush(x, y, s, colour):
    return (circle(x - 10 * s, y, 10 * s, colour, OUTLINE, 2) + circle(x + 10 * s, y, 10 * s, colour, OUTLINE, 2)
            + circle(x, y - 7 * s, 12 * s, colour, OUTLINE, 2))


def _rock(x, y, s):
    return path(f"M{f(x - 16 * s)} {f(y)}Q{f(x - 14 * s)} {f(y - 16 * s)} {f(x)} {f(y - 16 * s)}"
                f"Q{f(x + 16 * s)} {f(y - 14 * s)} {f(x + 16 * s)} {f(y)}Z", "#a3a8b3", OUTLINE, 2)


def strip_svg(svg, part, nodes):
    """The whole six-picture landscape of a map part, 640 px wide, y growing down.
    nodes are the level node centres in points (strip coordinates, y up)."""
    W = 640
    H = int(round(STRIP_H * 2))
    Y = lambda y_pt: H - y_pt * 2
    rnd = random.Random(100 + part)
    out = []
    if part == 1:
        bands = [(0.0, "#5bc24f"), (0.3, "#6fcb55"), (0.55, "#8ad35a"), (0.8, "#6cc06a"), (1.0, "#4fae5a")]
    else:
        bands = [(0.0, "#78c45a"), (0.3, "#8fb86a"), (0.55, "#a7a98a"), (0.8, "#c9ced8"), (1.0, "#eef4fa")]
    g = svg.lin([(1 - t, c) for t, c in reversed(bands)], 0, 0, 0, H, units="userSpaceOnUse")
    out.append(rect(0, 0, W, H, 0, g))
    # landmarks
    landmarks = []
    if part == 1:
        out.append(path(f"M0 {H}V{Y(70)}Q80 {Y(84)} 160 {Y(70)}T320 {Y(70)}T480 {Y(72)}T640 {Y(66)}V{H}Z",
                        "#f3dc9c", "#d9b86a", 3))
        cove = f"M430 {H}Q440 {Y(70)} 520 {Y(100)}Q600 {Y(120)} 640 {Y(118)}V{H}Z"
        out.append(path(cove, "#3aa0e0", "#1f6fb4", 3))
        for i in range(4):
            out.append(path(f"M{480 + i * 40} {Y(30 + (i % 2) * 25)}q12 -7 24 0", None, "#ffffff", 3, 0.75))
        bx, by = 580, Y(42)
        out.append(path(f"M{bx - 36} {by}h72l-12 20h-48z", "#b9733a", OUTLINE, 3))
        out.append(path(f"M{bx} {by}v-70l44 58z", "#ffffff", OUTLINE, 3))
        out.append(line(bx, by, bx, by - 76, OUTLINE, 3))
        landmarks += [(275, 50, 62), (300, 95, 40)]
        hx, hy = WINDMILL_ON_MAP3[0] * 2, Y(2 * MAP_PICTURE_H + WINDMILL_ON_MAP3[1])
        out.append(ellipse(hx, hy + 220, 120, 26, "#000000", op=0.15))
        tower = svg.lin([(0, "#fff3e0"), (1, "#e2c9a4")], 0, 0, 1, 0)
        out.append(path(f"M{hx - 16} {hy}L{hx + 16} {hy}L{hx + 42} {hy + 220}L{hx - 42} {hy + 220}Z", tower, OUTLINE, 3))
        out.append(path(f"M{hx - 26} {hy + 10}L{hx} {hy - 30}L{hx + 26} {hy + 10}Z", "#d9534a", OUTLINE, 3))
        out.append(rect(hx - 12, hy + 160, 24, 60, 10, "#8a5530", OUTLINE, 2.5))
        wy = 2 * MAP_PICTURE_H + WINDMILL_ON_MAP3[1]
        landmarks += [(WINDMILL_ON_MAP3[0], wy, 56), (WINDMILL_ON_MAP3[0], wy - 70, 40)]
        cx, cy = SMOKE_ON_MAP4[0] * 2, Y(3 * MAP_PICTURE_H + SMOKE_ON_MAP4[1])
        out.append(rect(cx - 14, cy, 20, 40, 3, "#b05a3a", OUTLINE, 2.5))
        out.append(rect(cx - 90, cy + 30, 120, 80, 6, "#ffe9c7", OUTLINE, 3))
        out.append(path(f"M{cx - 104} {cy + 34}L{cx - 30} {cy - 20}L{cx + 44} {cy + 34}Z", "#e05a4a", OUTLINE, 3))
        out.append(rect(cx - 44, cy + 60, 28, 50, 5, "#b9733a", OUTLINE, 2.5))
        out.append(rect(cx - 80, cy + 52, 24, 22, 4, "#8fd2ff", OUTLINE, 2))
        landmarks.append((SMOKE_ON_MAP4[0] - 15, 3 * MAP_PICTURE_H + SMOKE_ON_MAP4[1] - 35, 70))
        for k in (1, 4, 5):
            py = MAP_PICTURE_H * k + 270
            for px in (55, 265):
                if _far_from_trail(px, py, nodes, 75):
                    out.append(ellipse(px * 2, Y(py), 70, 34, "#5fbde8", "#2f7fc4", 3))
                    out.append(ellipse(px * 2 - 14, Y(py) - 8, 24, 8, "#ffffff", op=0.4))
                    landmarks.append((px, py, 45))
                    break
    else:
        for k in range(2, MAP_PICTURES):
            base = MAP_PICTURE_H * k
            for x0, hh in ((70, 170 + 30 * k), (560, 140 + 40 * k), (330, 110 + 20 * k)):
                top = Y(base + 60 + hh)
                bottom = Y(base - 40)
                rock = svg.lin([(0, "#7a869c"), (0.55, "#8b97ab", 0.9), (1, "#8b97ab", 0)], 0, top, 0, bottom,
                               units="userSpaceOnUse")
                out.append(path(f"M{x0 - 150} {bottom}L{x0} {top}L{x0 + 150} {bottom}Z", rock))
                out.append(path(f"M{x0} {top}L{x0 + 150} {bottom}", None, "#5f6a80", 3, 0.5))
                out.append(path(f"M{x0} {top}L{x0 - 150} {bottom}", None, "#ffffff", 3, 0.25))
                if k >= 3:
                    out.append(path(f"M{x0 - 34} {top + 52}L{x0} {top}L{x0 + 34} {top + 52}L{x0 + 12} {top + 42}"
                                    f"L{x0} {top + 58}L{x0 - 12} {top + 42}Z", "#ffffff", OUTLINE, 2))
        ly = MAP_PICTURE_H * 1 + 280
        for lx in (255, 60):
            if _far_from_trail(lx, ly, nodes, 80):
                out.append(ellipse(lx * 2, Y(ly), 100, 46, "#5fbde8", "#2f7fc4", 3))
                out.append(ellipse(lx * 2 - 20, Y(ly) - 10, 34, 10, "#ffffff", op=0.4))
                landmarks.append((lx, ly, 60))
                break
    # the trail
    pts = [(x * 2, Y(y)) for x, y in nodes]
    if pts:
        trail = _catmull([(pts[0][0], H + 20)] + pts + [(pts[-1][0], pts[-1][1] - 200)])
        out.append(path(trail, None, "#9b6a3a", 34, 0.5))
        out.append(path(trail, None, "#f3d9a4", 26))
        out.append(path(trail, None, "#ffffff", 4, 0.55, extra='stroke-dasharray="2 16"'))
    # scattered greenery, kept off the trail and the landmarks
    blocked = [(x, y, 46) for x, y in nodes] + landmarks
    count = 0
    tries = 0
    kinds = ("tree", "bush", "flower", "rock") if part == 1 else ("pine", "pine", "bush", "rock", "flower")
    items = []
    while count < 150 and tries < 4000:
        tries += 1
        x = rnd.uniform(14, 306)
        y = rnd.uniform(30, STRIP_H - 20)
        if part == 1 and y < 80:
            continue
        if any((x - bx) ** 2 + (y - by) ** 2 < br * br for bx, by, br in blocked):
            continue
        if not _far_from_trail(x, y, nodes, 34):
            continue
        blocked.append((x, y, 22))
        items.append((y, x, rnd.choice(kinds), rnd.uniform(0.8, 1.25)))
        count += 1
    for y, x, kind, s in sorted(items, reverse=True):
        px, py = x * 2, Y(y)
        if kind in ("tree", "pine"):
            items_svg = _tree(px, py, s * 1.3, "pine" if kind == "pine" else "round", rnd)
        elif kind == "bush":
            items_svg = _bush(px, py, s, rnd.choice(("#4cae43", "#5cbf4a", "#6fcf5a")))
        elif kind == "rock":
            items_svg = _rock(px, py, s)
        else:
            items_svg = "".join(flower(px + dx, py + dy, 7 * s, rnd.choice(("#ffffff", "#ff9fd2", "#ffe66b")),
                                       "#ff9f1a", OUTLINE, 1.2) for dx, dy in ((0, 0), (16, 6), (-14, 8)))
        out.append(items_svg)
    return "".join(out)


def _far_from_trail(x, y, nodes, d):
    for i in range(len(nodes) - 1):
        ax, ay = nodes[i]
        bx, by = nodes[i + 1]
        vx, vy = bx - ax, by - ay
        L = vx * vx + vy * vy
        t = 0 if L == 0 else max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / L))
        px, py = ax + vx * t, ay + vy * t
        if (x - px) ** 2 + (y - py) ** 2 < d * d:
            return False
    return True


def map_picture_doc(part, index, nodes):
    """SVG text of map picture `index` (0 = lowest) of a part: a window on the strip."""
    from art_common import Svg
    svg = Svg(640, int(round(MAP_PICTURE_H * 2)))
    body = strip_svg(svg, part, nodes)
    H = int(round(STRIP_H * 2))
    ph = int(round(MAP_PICTURE_H * 2))
    top = H - ph * (index + 1)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="640" height="{ph}" viewBox="0 {top} 640 {ph}">'
            + "<defs>" + "".join(svg.defs) + "</defs>" + body + "</svg>")
