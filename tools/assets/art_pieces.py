"""Board pieces and everything drawn like them: pigs (blink, run-off, flying),
obstacles, overlays, boosters, their icons and the particle textures.

Pieces are designed on an 84 px grid and scaled to the asked size.
"""

import math

from art_common import (OUTLINE, PIG_COLOURS, STONE_COLOURS, Svg, circle, ellipse, f, gloss,
                        group, line, mark, path, polygon, rect, rounded_star_path, shade,
                        soft_shadow, star_points, text)

GRID = 84.0


def _scaled(svg, w, h, content, grid_w=GRID, grid_h=GRID):
    k = min(w / grid_w, h / grid_h)
    dx = (w - grid_w * k) / 2
    dy = (h - grid_h * k) / 2
    svg.add(group(content, f"translate({f(dx)} {f(dy)}) scale({f(k)})"))


def pig_front(svg, colour, blink=1, show_mark=True, palette=None, feet=True, shadow=True,
              cracks=False, dizzy=False):
    """A round pig seen from the front on the 84 grid; blink 1 open, 2 half, 3 closed."""
    base, light, dark, snout, ear_in = palette or PIG_COLOURS[colour]
    out = []
    if shadow:
        out.append(soft_shadow(42, 78.5, 25, 3.8, 0.18))
    if feet:
        for x in (28, 56):
            out.append(ellipse(x, 72.5, 8.5, 6.2, dark, OUTLINE, 2.2))
    for side in (1, -1):
        def X(x):
            return x if side == 1 else 84 - x
        out.append(path(f"M{f(X(13))} 31Q{f(X(8))} 8 {f(X(19))} 5Q{f(X(30))} 5 {f(X(37))} 18Z",
                        shade(base, 0.93), OUTLINE, 2.4))
        out.append(path(f"M{f(X(16.5))} 25Q{f(X(14))} 11 {f(X(20))} 10Q{f(X(26.5))} 10 {f(X(30.5))} 17Z", ear_in))
    body = svg.rad([(0, light), (0.55, base), (1, dark)], cx=0.38, cy=0.3, r=0.85)
    out.append(ellipse(42, 45, 35, 30.5, body, OUTLINE, 2.6))
    out.append(ellipse(31, 29, 12, 6, "#ffffff", op=0.33, extra='transform="rotate(-24 31 29)"'))
    if cracks:
        out.append(path("M14 44L22 47L20 54M66 26L60 32L63 37M50 66L54 70", None, "#4a4d57", 1.6))
    if show_mark:
        out.append(mark(colour, 42, 24, 9.2))
    # eyes
    for ex in (28.5, 55.5):
        if dizzy:
            out.append(path(f"M{f(ex - 4)} 39L{f(ex + 4)} 46M{f(ex + 4)} 39L{f(ex - 4)} 46", None, OUTLINE, 2.4))
        elif blink == 1:
            out.append(ellipse(ex, 42.5, 4.3, 5.4, "#2b1b22"))
            out.append(circle(ex + 1.5, 40.3, 1.7, "#ffffff"))
        elif blink == 2:
            out.append(ellipse(ex, 43.5, 4.3, 2.6, "#2b1b22"))
            out.append(path(f"M{f(ex - 5.5)} 42Q{f(ex)} 39.5 {f(ex + 5.5)} 42", None, OUTLINE, 2.2))
        else:
            out.append(path(f"M{f(ex - 5)} 42.5Q{f(ex)} 47 {f(ex + 5)} 42.5", None, OUTLINE, 2.4))
    for cx in (17.5, 66.5):
        out.append(ellipse(cx, 52, 6, 3.6, "#ff5f86", op=0.4))
    out.append(ellipse(42, 55, 12.5, 8.8, snout, OUTLINE, 2.2))
    out.append(ellipse(39, 51.5, 5, 2, "#ffffff", op=0.45))
    for nx in (37.6, 46.4):
        out.append(ellipse(nx, 55.6, 2.3, 3.3, shade(dark, 0.55)))
    out.append(path("M37.5 67Q42 70.5 46.5 67", None, OUTLINE, 2))
    return "".join(out)


def draw_pig(svg, w, h, p):
    _scaled(svg, w, h, pig_front(svg, p["colour"], p.get("blink", 1)))


def draw_pig_head(svg, w, h, p):
    """A pig face without feet, for icons, the marker and the title."""
    colour = p.get("colour", 5)
    content = pig_front(svg, colour, p.get("blink", 1), show_mark=p.get("mark", True), feet=False,
                        shadow=False)
    extra = ""
    if p.get("scarf"):
        extra = (path("M16 64Q42 80 68 64L70 71Q42 88 14 71Z", "#ff5a4e", OUTLINE, 2.2)
                 + path("M56 73L66 86L58 86L52 76Z", "#ff5a4e", OUTLINE, 2))
    _scaled(svg, w, h, content + extra, GRID, 76)


def draw_pig_icon(svg, w, h, p):
    """A pig in a round badge: target icons and checklist rows."""
    colour = p["colour"]
    base = PIG_COLOURS[colour][0]
    bg = svg.rad([(0, "#ffffff"), (1, shade(base, 1.55))], r=0.6)
    ring = [circle(42, 42, 39, bg, OUTLINE, 2.6)] if p.get("badge", True) else []
    inner = pig_front(svg, colour, 1, feet=False, shadow=False)
    _scaled(svg, w, h, "".join(ring) + group(inner, "translate(8.4 10) scale(0.8)"))


def draw_stone_pig(svg, w, h, p):
    """The petrified count pig."""
    content = pig_front(svg, 0, 3, show_mark=False, palette=STONE_COLOURS, cracks=True)
    moss = "".join(circle(x, y, r, "#7fa35a", op=0.7) for x, y, r in ((20, 60, 3), (24, 63, 2.2), (63, 30, 2.4)))
    _scaled(svg, w, h, content + moss)


def draw_tumble_pig(svg, w, h, p):
    """Pigs tumbling in the wave that washes the board."""
    _scaled(svg, w, h, pig_front(svg, p["colour"], 3, dizzy=True))


def pig_side(svg, colour, frame):
    """A running pig seen from the side on the 84 grid, four leg phases."""
    base, light, dark, snout, ear_in = PIG_COLOURS[colour]
    ph = (frame - 1) * math.pi / 2
    bob = -2.5 * abs(math.sin(ph))
    out = [soft_shadow(42, 79, 26, 3.5, 0.16)]
    legs = []
    for i, (hx, off) in enumerate(((25, 0), (33, math.pi), (51, math.pi), (59, 0))):
        a = 28 * math.sin(ph + off)
        legs.append((hx, a, i))
    body_g = []
    for hx, a, i in legs:
        if i in (1, 2):
            body_g.append(group(rect(hx - 4, 56, 8, 17, 3.5, shade(dark, 0.9), OUTLINE, 2.2),
                                f"rotate({f(a)} {f(hx)} 58)"))
    body_g.append(path("M13 40q-9 -3 -6 -10q4 -5 7 1q2 5 -4 5", None, OUTLINE, 2.2))
    grad = svg.rad([(0, light), (0.6, base), (1, dark)], cx=0.4, cy=0.3, r=0.8)
    body_g.append(ellipse(38, 48, 27, 19.5, grad, OUTLINE, 2.6))
    body_g.append(path("M55 24Q57 8 67 10Q69 19 64 27Z", shade(base, 0.92), OUTLINE, 2.3))
    body_g.append(ellipse(60, 39, 17, 16, grad, OUTLINE, 2.6))
    body_g.append(ellipse(77, 43, 6.5, 7.5, snout, OUTLINE, 2.2))
    body_g.append(ellipse(78.5, 43, 1.7, 2.8, shade(dark, 0.55)))
    body_g.append(ellipse(64.5, 35, 3.4, 4.4, "#2b1b22"))
    body_g.append(circle(65.6, 33.4, 1.3, "#ffffff"))
    body_g.append(ellipse(63, 45, 4.5, 2.6, "#ff5f86", op=0.4))
    body_g.append(mark(colour, 35, 45, 7.5))
    for hx, a, i in legs:
        if i in (0, 3):
            body_g.append(group(rect(hx - 4, 56, 8, 17, 3.5, dark, OUTLINE, 2.2),
                                f"rotate({f(a)} {f(hx)} 58)"))
    out.append(group(body_g, f"translate(0 {f(bob)})"))
    if frame in (2, 4):
        out.append(path("M4 56q5 -3 9 0M2 64q5 -3 9 0", None, "#ffffff", 2.4, 0.8))
    return "".join(out)


def draw_pig_run(svg, w, h, p):
    _scaled(svg, w, h, pig_side(svg, p["colour"], p["frame"]))


def draw_pig_fly(svg, w, h, p):
    """The flying pig of a big clear: wings flap over four frames."""
    frame = p["frame"]
    angle = (-34, -10, 18, -10)[frame - 1]
    out = []
    wing = "M0 0C-8 -22 -30 -30 -44 -22C-36 -16 -40 -8 -30 -4C-34 2 -26 8 -16 6Z"
    for side, cx in ((1, 44), (-1, 96)):
        tr = f"translate({cx} 50) scale({f(side * 0.8)} 0.8) rotate({f(angle)})"
        out.append(group(path(wing, "#ffffff", OUTLINE, 2.4)
                         + path("M-10 -4C-18 -10 -26 -12 -34 -10", None, "#c9d6ea", 2), tr))
    out.append(group(pig_front(svg, p.get("colour", 5), 1, shadow=False), "translate(28 20)"))
    for i, y in enumerate((44, 62, 80)):
        out.append(line(118 + (i % 2) * 6, y, 136, y, "#ffffff", 3, 0.75))
    _scaled(svg, w, h, "".join(out), 140, 112)


def _rock_path(seed, cx=44, cy=45, r=40):
    pts = []
    n = 8
    for i in range(n):
        a = math.radians(-90 + 22.5 + i * 360 / n + 6 * math.sin(seed + i))
        rr = r * (0.93 + 0.07 * math.sin(seed * 3 + i * 1.7))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.95))
    d = []
    for i in range(n + 1):
        p0 = pts[i % n]
        p1 = pts[(i + 1) % n]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        d.append(f"M{f(mx)} {f(my)}" if i == 0 else f"Q{f(p0[0])} {f(p0[1])} {f(mx)} {f(my)}")
    return "".join(d) + "Z"


STONE_TONES = {3: ("#8791a6", "#bcc5d4", "#545c70"), 2: ("#a0a4ad", "#d2d4da", "#6a6e78"),
               1: ("#b3a99b", "#ddd5c8", "#7b7163")}
CRACKS = {
    3: [],
    2: ["M24 12L34 28L28 40", "M74 50L60 54L56 70"],
    1: ["M24 12L34 28L28 40L38 52", "M74 50L60 54L56 70L62 84", "M6 40L22 44L26 58",
        "M56 6L52 22L64 30", "M40 52L46 64L40 74"],
}


def draw_stone(svg, w, h, p):
    """A boulder that takes one, two or three more hits: cracks show the damage,
    engraved pips show the hits left."""
    hits = p["hits"]
    base, light, dark = STONE_TONES[hits]
    shape = _rock_path(hits)
    grad = svg.rad([(0, light), (0.6, base), (1, dark)], cx=0.38, cy=0.32, r=0.8)
    out = [soft_shadow(44, 84, 32, 3.5, 0.2), path(shape, grad, OUTLINE, 2.8)]
    facets = path("M20 30L36 20L58 22L70 38L62 60L38 66L22 54Z", None, "#ffffff", 1.5, 0.18)
    cracks = [facets]
    for d in CRACKS[hits]:
        cracks.append(path(d, None, "#ffffff", 4.4, 0.3))
        cracks.append(path(d, None, "#2f2a33", 2.4))
    clip = svg.clip(path(shape, "#000"))
    out.append(group(cracks, extra=f'clip-path="{clip}"'))
    out.append(ellipse(30, 24, 12, 6, "#ffffff", op=0.32, extra='transform="rotate(-20 30 24)"'))
    for i in range(hits):
        x = 44 + (i - (hits - 1) / 2) * 15
        out.append(circle(x, 44, 5, shade(base, 0.62), OUTLINE, 1.8))
        out.append(circle(x + 1, 45.2, 2.6, shade(base, 0.45)))
    _scaled(svg, w, h, "".join(out), 88, 88)


def draw_fence(svg, w, h, p):
    """A fixed fence that fills its cell."""
    wood = svg.lin([(0, "#e3a765"), (1, "#b27237")])
    out = [soft_shadow(44, 84, 36, 3.5, 0.2)]
    for y in (30, 54):
        out.append(rect(4, y, 80, 12, 4, wood, OUTLINE, 2.4))
        out.append(line(12, y + 4, 30, y + 4, "#8a5530", 1.4, 0.6))
        out.append(line(50, y + 8, 76, y + 8, "#8a5530", 1.4, 0.6))
    for x in (14, 60):
        out.append(path(f"M{x} 16L{x + 7} 6L{x + 14} 16V82H{x}Z", wood, OUTLINE, 2.4))
        out.append(line(x + 4, 22, x + 4, 74, "#ffffff", 1.6, 0.3))
        for y in (36, 60):
            out.append(circle(x + 7, y, 1.8, "#5e3a22"))
    _scaled(svg, w, h, "".join(out), 88, 88)


def draw_rope(svg, w, h, p):
    """Rope binding over a pig: two turns round the belly tied in a bow."""
    out = []
    for y in (57, 67):
        band = f"M6 {y}Q42 {y + 13} 78 {y}"
        out.append(path(band, None, OUTLINE, 10.5))
        out.append(path(band, None, "#e2b777", 7))
        for i in range(12):
            t = (i + 0.5) / 12
            x = 6 + 72 * t
            yy = y + 13 * 2 * t * (1 - t) + 0.5
            out.append(line(x - 2.2, yy - 2.8, x + 2.2, yy + 2.8, "#a9773e", 1.7))
    out.append(ellipse(59, 72, 8, 5, "#e2b777", OUTLINE, 2, extra='transform="rotate(25 59 72)"'))
    out.append(ellipse(72, 72, 8, 5, "#e2b777", OUTLINE, 2, extra='transform="rotate(-25 72 72)"'))
    out.append(path("M63 75L59 84M68 75L73 84", None, OUTLINE, 5))
    out.append(path("M63 75L59 84M68 75L73 84", None, "#e2b777", 2.6))
    out.append(circle(65.5, 71, 4.2, "#d4a25f", OUTLINE, 2))
    _scaled(svg, w, h, "".join(out))


def _chain_link(cx, cy, horizontal, a=0):
    rx, ry = (7.5, 4.6) if horizontal else (4.6, 7.5)
    return (ellipse(cx, cy, rx, ry, None, OUTLINE, 5.8, extra=f'transform="rotate({f(a)} {f(cx)} {f(cy)})"')
            + ellipse(cx, cy, rx, ry, None, "#c3c9d4", 3.4, extra=f'transform="rotate({f(a)} {f(cx)} {f(cy)})"')
            + ellipse(cx - 1, cy - 1, rx - 2, ry - 2, None, "#ffffff", 1, 0.6,
                      extra=f'transform="rotate({f(a)} {f(cx)} {f(cy)})"'))


def draw_chain(svg, w, h, p):
    """Chain binding: two rows of links round the belly, locked with a padlock."""
    out = []
    for y, n in ((55, 8), (67, 8)):
        for i in range(n):
            t = i / (n - 1)
            x = 8 + 68 * t
            yy = y + 12 * 4 * t * (1 - t) * 0.5
            slope = math.degrees(math.atan2(12 * 2 * (1 - 2 * t), 68))
            out.append(_chain_link(x, yy, i % 2 == 0, slope))
    lock = svg.lin([(0, "#ffe27a"), (1, "#d99a1e")])
    out.append(path("M35 72V66A7 7 0 0 1 49 66V72", None, OUTLINE, 5.5))
    out.append(path("M35 72V66A7 7 0 0 1 49 66V72", None, "#c3c9d4", 3))
    out.append(rect(31, 70, 22, 14, 4, lock, OUTLINE, 2.2))
    out.append(circle(42, 75.5, 2.2, OUTLINE))
    out.append(rect(41, 75.5, 2, 4.5, 0.8, OUTLINE))
    _scaled(svg, w, h, "".join(out))


def draw_nose(svg, w, h, p):
    """The count pig's nose with the moves it has left; drawn where a pig's snout sits."""
    n = p["number"]
    out = [ellipse(42, 55.5, 16.5, 11.5, "#fffaf0", "#e8731c", 3),
           ellipse(42, 55.5, 16.5, 11.5, None, OUTLINE, 1.2, 0.6)]
    size = 17 if n < 10 else 15.5
    out.append(text(42, 55.8, str(n), size, fill=OUTLINE))
    _scaled(svg, w, h, "".join(out))


# ---------------------------------------------------------------- boosters

BOOSTER_COLOURS = {1: ("#ffa23a", "#ffd08a", "#d86d0c"), 2: ("#a26bf0", "#d4b6ff", "#6d3cc2"),
                   3: ("#2fc1c9", "#93ecef", "#168a95")}


def booster_icon(svg, kind, tile=True):
    """Booster symbol on the 84 grid: 1 square (3x3 area), 2 magic (one colour), 3 cross."""
    base, light, dark = BOOSTER_COLOURS[kind]
    out = []
    if tile:
        grad = svg.lin([(0, light), (0.5, base), (1, dark)])
        out.append(rect(6, 8, 72, 72, 18, shade(dark, 0.8), OUTLINE, 2.6))
        out.append(rect(6, 6, 72, 70, 18, grad, OUTLINE, 2.6))
        out.append(gloss(svg, 12, 10, 60, 26, 12, 0.5))
    if kind == 1:
        for i in range(3):
            for j in range(3):
                c = "#ffffff" if (i, j) != (1, 1) else "#fff27a"
                out.append(rect(21 + 15 * i, 20 + 15 * j, 12, 12, 3, c, OUTLINE, 1.8))
        out.append(rect(17, 16, 50, 50, 8, None, "#ffffff", 2, 0.7))
    elif kind == 2:
        cols = ["#ff5a5a", "#ffcc2e", "#55c85a", "#4aa3ff", "#ff88cc"]
        for i, c in enumerate(cols):
            a = math.radians(-90 + i * 72)
            out.append(circle(42 + 21 * math.cos(a), 41 + 21 * math.sin(a), 6.5, c, OUTLINE, 1.8))
        out.append(path(rounded_star_path(42, 41, 16, 7.5), "#ffffff", OUTLINE, 2.2))
        out.append(circle(42, 41, 3.2, "#fff27a"))
    else:
        arm = "M36 14H48V34H68V48H48V68H36V48H16V34H36Z"
        out.append(path(arm, "#ffffff", OUTLINE, 2.4))
        for (x, y, a) in ((42, 10, 0), (72, 41, 90), (42, 72, 180), (12, 41, 270)):
            out.append(polygon([(x - 8, y + 7), (x + 8, y + 7), (x, y - 3)], "#fff27a", OUTLINE, 2,
                               extra=f'transform="rotate({a} {x} {y})"'))
        out.append(circle(42, 41, 4, dark))
    return "".join(out)


def draw_booster_piece(svg, w, h, p):
    _scaled(svg, w, h, soft_shadow(42, 81, 28, 3, 0.18) + booster_icon(svg, p["booster"]))


def draw_booster_icon(svg, w, h, p):
    content = booster_icon(svg, p["booster"])
    if p.get("price"):
        content += circle(70, 70, 13, "#ffd23f", OUTLINE, 2.4) + circle(70, 70, 9, None, "#e59a00", 1.8)
        content += text(70, 70.5, str(p["price"]), 13, fill=OUTLINE)
    _scaled(svg, w, h, content)


def draw_effect(svg, w, h, p):
    """The burst behind a cleared pig."""
    glow = svg.rad([(0, "#ffffff", 1), (0.35, "#fff3a6", 0.9), (1, "#ffd23f", 0)])
    out = [circle(60, 60, 58, glow)]
    out.append(polygon(star_points(60, 60, 56, 18, 8, -90), "#fff7c2", "#ffd23f", 2, 0.9))
    out.append(polygon(star_points(60, 60, 34, 12, 8, -67.5), "#ffffff", None, None, 0.95))
    for a, r, s in ((20, 46, 5), (140, 50, 4), (250, 44, 6), (320, 52, 3.5)):
        x = 60 + r * math.cos(math.radians(a))
        y = 60 + r * math.sin(math.radians(a))
        out.append(polygon(star_points(x, y, s * 1.8, s * 0.5, 4, 0), "#ffffff"))
    _scaled(svg, w, h, "".join(out), 120, 120)


def draw_particle(svg, w, h, p):
    """Small soft textures for the particle effects."""
    kind = p["shape"]
    c = w / 2
    if kind == "spark":
        g = svg.rad([(0, "#ffffff", 1), (0.4, "#ffffff", 0.8), (1, "#ffffff", 0)])
        svg.add(circle(c, c, c, g))
    elif kind == "star":
        g = svg.rad([(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
        svg.add(circle(c, c, c * 0.9, g))
        svg.add(path(rounded_star_path(c, c * 1.05, c * 0.95, c * 0.42), "#ffffff"))
    elif kind == "chip":
        svg.add(polygon([(c * 0.3, c * 0.5), (c * 1.5, c * 0.25), (c * 1.75, c * 1.3), (c * 0.6, c * 1.7)],
                        "#ffffff", "#bfbfbf", 2))
    else:
        svg.add(rect(w * 0.2, h * 0.35, w * 0.6, h * 0.3, h * 0.15, "#ffffff"))
