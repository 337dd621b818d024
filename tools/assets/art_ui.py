"""Interface art: icons, buttons (normal and pressed), panels, badges, text
pictures in English and Chinese, the digit font and small signs."""

import math

from art_common import (CREAM, GOLD, GOLD_DARK, INK, OUTLINE, PIG_COLOURS, WOOD, WOOD_DARK,
                        WOOD_LIGHT, circle, ellipse, f, fit_lines, gloss, group, line, mark,
                        path, polygon, rect, rounded_star_path, shade, soft_shadow,
                        star_points, text, text_lines, text_width)
from art_pieces import booster_icon, pig_front

BUTTON_COLOURS = {
    "green": "#5cc24a", "orange": "#ffa229", "red": "#f0564e", "blue": "#3d9df0",
    "purple": "#9b6cf0", "wood": "#c98b4a", "teal": "#25b8b5", "pink": "#ff7ab8",
    "grey": "#98a0ad", "yellow": "#ffc72c", "navy": "#3b5fc9", "sky": "#4cc3f2",
}


# ---------------------------------------------------------------- icons (100 grid)

def icon(name, fill="#ffffff", stroke=OUTLINE, sw=5):
    """A symbol on a 100 x 100 grid, white with a dark outline unless told otherwise."""
    o = []
    if name == "gear":
        pts = []
        for i in range(16):
            r = 40 if i % 2 == 0 else 30
            a = math.radians(i * 22.5 - 11.25 + (5 if i % 2 == 0 else -5))
            a2 = math.radians(i * 22.5 + 11.25 - (5 if i % 2 == 0 else -5))
            pts += [(50 + r * math.cos(a), 50 + r * math.sin(a)), (50 + r * math.cos(a2), 50 + r * math.sin(a2))]
        o.append(polygon(pts, fill, stroke, sw))
        o.append(circle(50, 50, 13, shade(fill, 0.0) if fill != "#ffffff" else "#8aa0b8", stroke, sw * 0.8))
    elif name == "question":
        o.append(text(50, 46, "?", 78, fill=fill, stroke=stroke, sw=sw * 2))
    elif name in ("sound_on", "sound_off"):
        o.append(path("M18 38H34L54 20V80L34 62H18Z", fill, stroke, sw))
        if name == "sound_on":
            o.append(path("M64 36Q72 50 64 64", None, stroke, sw * 2.2))
            o.append(path("M64 36Q72 50 64 64", None, fill, sw))
            o.append(path("M74 26Q88 50 74 74", None, stroke, sw * 2.2))
            o.append(path("M74 26Q88 50 74 74", None, fill, sw))
        else:
            o.append(path("M64 36L86 64M86 36L64 64", None, stroke, sw * 2.6))
            o.append(path("M64 36L86 64M86 36L64 64", None, "#ff6a5e", sw * 1.2))
    elif name in ("music_on", "music_off"):
        d = "M36 72V26L78 16V62"
        o.append(path(d, None, stroke, sw * 3.2))
        o.append(path(d, None, fill, sw * 1.4))
        o.append(ellipse(28, 74, 12, 9, fill, stroke, sw, extra='transform="rotate(-20 28 74)"'))
        o.append(ellipse(70, 64, 12, 9, fill, stroke, sw, extra='transform="rotate(-20 70 64)"'))
        if name == "music_off":
            o.append(path("M18 18L84 84", None, stroke, sw * 3))
            o.append(path("M18 18L84 84", None, "#ff6a5e", sw * 1.3))
    elif name == "back":
        d = "M40 22L14 46L40 70V56C60 54 74 62 84 80C84 54 68 36 40 36Z"
        o.append(path(d, fill, stroke, sw))
    elif name == "close":
        d = "M30 20L50 40L70 20L80 30L60 50L80 70L70 80L50 60L30 80L20 70L40 50L20 30Z"
        o.append(path(d, fill, stroke, sw))
    elif name == "share":
        for a, b in (((30, 50), (70, 28)), ((30, 50), (70, 72))):
            o.append(line(a[0], a[1], b[0], b[1], stroke, sw * 2.6))
            o.append(line(a[0], a[1], b[0], b[1], fill, sw * 1.1))
        for x, y in ((30, 50), (70, 28), (70, 72)):
            o.append(circle(x, y, 12, fill, stroke, sw))
    elif name == "home":
        o.append(path("M14 50L50 18L86 50H74V82H58V62H42V82H26V50Z", fill, stroke, sw))
    elif name == "retry":
        d = "M50 20A30 30 0 1 1 21 58"
        o.append(path(d, None, stroke, sw * 3.6))
        o.append(path(d, None, fill, sw * 1.6))
        o.append(polygon([(8, 50), (36, 50), (22, 72)], fill, stroke, sw,
                         extra='transform="rotate(-25 22 58)"'))
    elif name == "play":
        o.append(path("M32 18L80 50L32 82Z", fill, stroke, sw))
    elif name == "pause":
        o.append(rect(26, 20, 16, 60, 5, fill, stroke, sw))
        o.append(rect(58, 20, 16, 60, 5, fill, stroke, sw))
    elif name == "next":
        o.append(path("M14 38H52V20L88 50L52 80V62H14Z", fill, stroke, sw))
    elif name in ("sign_in", "sign_out"):
        o.append(circle(40, 32, 15, fill, stroke, sw))
        o.append(path("M12 84C12 60 24 52 40 52C56 52 68 60 68 84Z", fill, stroke, sw))
        if name == "sign_in":
            o.append(path("M66 50H88M80 42L88 50L80 58", None, stroke, sw * 2.4))
            o.append(path("M66 50H88M80 42L88 50L80 58", None, "#7df07a", sw))
        else:
            o.append(path("M90 50H68M76 42L68 50L76 58", None, stroke, sw * 2.4))
            o.append(path("M90 50H68M76 42L68 50L76 58", None, "#ff8a7e", sw))
    elif name == "gamepad":
        o.append(path("M22 34H78C90 34 94 50 92 64C90 78 78 80 72 70L66 62H34L28 70C22 80 10 78 8 64C6 50 10 34 22 34Z",
                      fill, stroke, sw))
        o.append(path("M26 44V60M18 52H34", None, stroke, sw * 1.2))
        o.append(circle(68, 48, 5, "#ff6a5e", stroke, sw * 0.6))
        o.append(circle(78, 57, 5, "#4aa3ff", stroke, sw * 0.6))
    elif name == "video":
        o.append(rect(12, 22, 76, 56, 16, fill, stroke, sw))
        o.append(path("M42 36L64 50L42 64Z", stroke))
    elif name == "people":
        o.append(circle(62, 34, 12, fill, stroke, sw))
        o.append(path("M42 80C42 60 52 52 62 52C72 52 82 60 82 80Z", fill, stroke, sw))
        o.append(circle(36, 38, 14, fill, stroke, sw))
        o.append(path("M12 84C12 62 24 56 36 56C48 56 60 62 60 84Z", fill, stroke, sw))
    elif name in ("bubble", "bubble_star"):
        o.append(path("M20 22H80C86 22 90 26 90 32V62C90 68 86 72 80 72H44L26 86V72H20C14 72 10 68 10 62V32C10 26 14 22 20 22Z",
                      fill, stroke, sw))
        if name == "bubble":
            for x in (32, 50, 68):
                o.append(circle(x, 47, 5, stroke))
        else:
            o.append(path(rounded_star_path(50, 47, 17, 8), "#ffc933", stroke, sw * 0.6))
    elif name == "clock":
        o.append(circle(50, 54, 34, fill, stroke, sw))
        o.append(rect(42, 10, 16, 10, 3, fill, stroke, sw * 0.8))
        o.append(path("M50 54V32M50 54L64 62", None, stroke, sw * 1.2))
        o.append(circle(50, 54, 4, stroke))
    elif name == "moves":
        arrow = "M50 8L64 24H56V44H44V24H36Z"
        for a in (0, 90, 180, 270):
            o.append(path(arrow, fill, stroke, sw * 0.8, extra=f'transform="rotate({a} 50 50)"'))
        o.append(circle(50, 50, 8, fill, stroke, sw * 0.8))
    elif name == "coin":
        o.append(circle(50, 50, 40, GOLD, stroke, sw))
        o.append(circle(50, 50, 29, None, GOLD_DARK, sw * 0.8))
        o.append(path(rounded_star_path(50, 51, 18, 8.5), "#fff1a8", GOLD_DARK, sw * 0.5))
    elif name == "star":
        o.append(path(rounded_star_path(50, 54, 44, 21), GOLD, stroke, sw))
        o.append(path(rounded_star_path(46, 46, 18, 8), "#fff6b8", None, None, 0.7))
    elif name == "flag":
        o.append(line(26, 14, 26, 88, stroke, sw * 2.2))
        o.append(line(26, 14, 26, 88, "#e7b57a", sw))
        o.append(path("M28 16C44 10 56 24 80 16V52C56 60 44 46 28 52Z", "#ff5a4e", stroke, sw))
    elif name == "lock":
        o.append(path("M30 46V34A20 20 0 0 1 70 34V46", None, stroke, sw * 3.2))
        o.append(path("M30 46V34A20 20 0 0 1 70 34V46", None, "#c3c9d4", sw * 1.4))
        o.append(rect(20, 44, 60, 44, 10, GOLD, stroke, sw))
        o.append(circle(50, 62, 6, stroke))
        o.append(rect(47, 62, 6, 14, 2, stroke))
    elif name == "check":
        o.append(path("M14 52L40 76L86 24", None, stroke, sw * 4))
        o.append(path("M14 52L40 76L86 24", None, fill, sw * 2))
    elif name == "map":
        o.append(path("M12 24L36 16L64 26L88 18V76L64 84L36 74L12 82Z", "#fff2c8", stroke, sw))
        o.append(path("M36 16V74M64 26V84", None, stroke, sw * 0.6))
        o.append(path("M22 60Q36 40 50 52T78 36", None, "#ff5a4e", sw * 0.9, extra='stroke-dasharray="5 5"'))
    return "".join(o)


def icon_at(name, cx, cy, size, **kw):
    k = size / 100
    return group(icon(name, **kw), f"translate({f(cx - size / 2)} {f(cy - size / 2)}) scale({f(k)})")


def draw_icon(svg, w, h, p):
    s = min(w, h)
    svg.add(icon_at(p["icon"], w / 2, h / 2, s * p.get("scale", 0.92),
                    **({"fill": p["fill"]} if "fill" in p else {})))


# ---------------------------------------------------------------- buttons

def button_face(svg, x, y, w, h, colour, pressed, shape="round", radius=None):
    """A raised button: a darker lip below a lit face; pressed buttons sink onto the lip."""
    lip = max(4, round(h * 0.09))
    base = shade(colour, 0.84) if pressed else colour
    if shape == "circle":
        radius = (w) / 2
    elif radius is None:
        radius = min(h * 0.32, 26) if shape == "round" else h / 2
    out = [rect(x, y + lip, w, h - lip, radius, shade(base, 0.62), OUTLINE, 3)]
    fy = y + (lip if pressed else 0)
    fh = h - lip
    grad = svg.lin([(0, shade(base, 1.35)), (0.55, base), (1, shade(base, 0.86))])
    out.append(rect(x, fy, w, fh, radius, grad, OUTLINE, 3))
    out.append(gloss(svg, x + 6, fy + 4, w - 12, fh * 0.42, min(radius, fh * 0.2), 0.55 if not pressed else 0.3))
    return "".join(out), fy, fh


def draw_button(svg, w, h, p):
    """Text and/or icon on a raised button; 'pressed' draws the pushed state."""
    colour = BUTTON_COLOURS.get(p.get("colour", "green"), p.get("colour", "#5cc24a"))
    pressed = p.get("pressed", False)
    shape = p.get("shape", "round")
    m = 3
    face, fy, fh = button_face(svg, m, m, w - 2 * m, h - 2 * m, colour, pressed, shape)
    svg.add(soft_shadow(w / 2, h - 4, w * 0.42, 3, 0.15))
    svg.add(face)
    label = p.get("text")
    ic = p.get("icon")
    cy = fy + fh / 2 + (2 if not pressed else 1)
    tint = shade(colour, 0.5)
    badge = 34 if p.get("coins") else 0
    if ic and label and w / fh < 2.4:
        isz = fh * 0.56
        svg.add(icon_at(ic, w / 2, cy - fh * 0.17, isz))
        size = min(fh * 0.3, 30)
        svg.add(text(w / 2, cy + fh * 0.28, label, size, fill="#ffffff", stroke=tint, sw=size * 0.24,
                     max_w=w - 24))
    elif ic and label:
        isz = fh * 0.56
        size = min(fh * 0.5, 44)
        avail = w - 36 - isz - 8 - badge
        tw = min(text_width(label, size), avail)
        x0 = (w - badge) / 2 - (isz + 8 + tw) / 2
        svg.add(icon_at(ic, x0 + isz / 2, cy, isz))
        svg.add(text(x0 + isz + 8 + tw / 2, cy, label, size, fill="#ffffff", stroke=tint, sw=size * 0.22,
                     max_w=tw))
    elif ic:
        isz = min(fh, w) * p.get("icon_scale", 0.8 if shape == "circle" else 0.7)
        svg.add(icon_at(ic, w / 2, cy, isz))
    elif label:
        lines = label.split("\n")
        size = fit_lines(lines, min(fh * 0.52, 46), w - 36 - badge, fh * 0.9)
        svg.add(text_lines((w - badge) / 2 + (4 if badge else 0), cy, lines, size, fill="#ffffff", stroke=tint,
                           sw=size * 0.22))
    if badge:
        bx, by = w - 30, cy
        svg.add(icon_at("coin", bx, by - 2, 34, sw=6))
        svg.add(text(bx, by + 16, "x" + str(p["coins"]), 15, fill="#ffffff", stroke=OUTLINE, sw=4))


def draw_plank(svg, w, h, p):
    """A wooden signpost plank pointing right, with an icon and a caption."""
    pressed = p.get("pressed", False)
    dy = 4 if pressed else 0
    tone = shade(p.get("tint", WOOD), 0.82 if pressed else 1.0)
    grad = svg.lin([(0, shade(tone, 1.3)), (1, shade(tone, 0.85))])
    body = f"M10 {8 + dy}H{w - 34}L{w - 6} {h / 2 + dy}L{w - 34} {h - 8 + dy - 4}H10Z"
    svg.add(soft_shadow(w / 2, h - 5, w * 0.4, 4, 0.2))
    if not pressed:
        svg.add(path(f"M10 14H{w - 34}L{w - 6} {h / 2 + 6}L{w - 34} {h - 6}H10Z", shade(tone, 0.6), OUTLINE, 3))
    svg.add(path(body, grad, OUTLINE, 3))
    for yy in (h * 0.32, h * 0.62):
        svg.add(line(22, yy + dy, w * 0.45, yy + dy + 2, shade(tone, 0.7), 2, 0.5))
    for x in (22,):
        svg.add(circle(x, h / 2 + dy - 2, 3.2, shade(tone, 0.5)))
    cy = h / 2 + dy - 2
    isz = h * 0.56
    svg.add(icon_at(p["icon"], 30 + isz / 2, cy, isz))
    size = min(h * 0.42, 38)
    avail = w - 30 - isz - 50
    svg.add(text(30 + isz + 8 + avail / 2, cy, p["text"], size, fill="#ffffff", stroke=WOOD_DARK,
                 sw=size * 0.24, max_w=avail))


# ---------------------------------------------------------------- panels and frames

def draw_panel(svg, w, h, p):
    """A dialog board: a wooden frame round a cream field, corners rounded."""
    style = p.get("style", "wood")
    r = p.get("radius", 40)
    svg.add(rect(6, 14, w - 12, h - 16, r, "#000000", op=0.18))
    if style == "wood":
        border = svg.lin([(0, "#e7ad6a"), (1, "#a8672f")])
        svg.add(rect(4, 4, w - 8, h - 12, r, border, OUTLINE, 4))
        inset = 20
        svg.add(rect(4 + 8, 4 + 8, w - 24, h - 28, r - 8, None, "#ffffff", 2, 0.35))
        field = svg.lin([(0, "#fffaf0"), (1, "#ffeccc")])
        svg.add(rect(inset, inset, w - 2 * inset, h - 2 * inset - 8, r - 16, field, shade(WOOD, 0.7), 3))
        for (x, y) in ((14, 14), (w - 14, 14), (14, h - 22), (w - 14, h - 22)):
            svg.add(circle(x, y, 4, "#6f4224"))
        dots = []
        for j in range(int((h - 60) / 40)):
            for i in range(int((w - 60) / 40)):
                if (i + j) % 2 == 0:
                    dots.append(circle(40 + i * 40, 40 + j * 40, 3, "#f6dcb0", op=0.7))
        svg.add("".join(dots))
    else:
        border = svg.lin([(0, "#8fd6ff"), (1, "#3c95e0")])
        svg.add(rect(4, 4, w - 8, h - 12, r, border, OUTLINE, 4))
        field = svg.lin([(0, "#ffffff"), (1, "#eef7ff")])
        svg.add(rect(18, 18, w - 36, h - 44, r - 14, field, "#2f7cc4", 3))
        svg.add(rect(10, 10, w - 20, 30, 14, "#ffffff", op=0.25))


def draw_tip_board(svg, w, h, p):
    """The board on which the end-of-level sign pops up."""
    svg.add(rect(10, 18, w - 20, h - 22, 34, "#000000", op=0.2))
    g = svg.lin([(0, "#ffe9a8"), (1, "#ffbf47")])
    svg.add(rect(8, 8, w - 16, h - 20, 34, g, OUTLINE, 4))
    svg.add(rect(22, 22, w - 44, h - 48, 24, "#fff7dc", shade(GOLD_DARK, 0.9), 3))
    for x in (40, w - 40):
        svg.add(circle(x, 16, 6, "#c97b14", OUTLINE, 2))
    svg.add(gloss(svg, 30, 26, w - 60, 40, 18, 0.6))


def draw_notice(svg, w, h, p):
    """A short notice on the end sign's board: a coin, then the words in the titles' lettering."""
    svg.add(rect(6, 10, w - 12, h - 12, h * 0.3, "#000000", op=0.2))
    g = svg.lin([(0, "#ffe9a8"), (1, "#ffbf47")])
    svg.add(rect(4, 4, w - 8, h - 12, h * 0.3, g, OUTLINE, 4))
    svg.add(rect(14, 14, w - 28, h - 32, h * 0.22, "#fff7dc", shade(GOLD_DARK, 0.9), 3))
    icon_size = h * 0.5
    svg.add(icon_at("coin", 14 + icon_size * 0.75, h / 2 - 4, icon_size, sw=5))
    left = 14 + icon_size * 1.5
    svg.add(title_text(svg, (left + w - 20) / 2, h / 2 - 4, p["text"], h * 0.36, style="red",
                       max_w=w - 20 - left - 8))


def draw_star_frame(svg, w, h, p):
    """The plate with three empty star sockets (left, middle raised, right)."""
    g = svg.lin([(0, "#ffe7b5"), (1, "#f3b864")])
    svg.add(path(f"M20 {h * 0.42}Q{w / 2} {-h * 0.05} {w - 20} {h * 0.42}L{w - 30} {h - 14}Q{w / 2} {h * 0.62} 30 {h - 14}Z",
                 g, OUTLINE, 3.5))
    cx, cy = w / 2, h / 2
    sockets = ((cx - 139, cy + 34, 50, -14), (cx + 144, cy + 36, 50, 14), (cx + 4, cy - 6, 58, 0))
    for sx, sy, r, rot in sockets:
        svg.add(group(path(rounded_star_path(0, 0, r, r * 0.48), "#c98f4a", shade(WOOD, 0.6), 3)
                      + path(rounded_star_path(0, 3, r * 0.8, r * 0.38), "#b57a3a", None),
                      f"translate({f(sx)} {f(sy)}) rotate({rot})"))


def draw_star(svg, w, h, p):
    """A filled gold star, optionally tilted."""
    rot = p.get("rot", 0)
    c = min(w, h) / 2
    body = svg.lin([(0, "#fff27a"), (0.5, "#ffc933"), (1, "#f08c00")])
    s = path(rounded_star_path(0, 0, c * 0.94, c * 0.46), body, OUTLINE, c * 0.07)
    s += path(rounded_star_path(-c * 0.08, -c * 0.1, c * 0.45, c * 0.22), "#ffffff", None, None, 0.45)
    svg.add(group(s, f"translate({f(w / 2)} {f(h / 2 + c * 0.05)}) rotate({rot})"))


def draw_star_row(svg, w, h, p):
    """1, 2 or 3 small stars under a map node (n filled of 3)."""
    n = p["count"]
    r = h * 0.46
    for i in range(3):
        x = w / 2 + (i - 1) * (r * 2.05)
        y = h / 2 + (0 if i == 1 else r * 0.15)
        fill = "#ffc933" if i < n else "#8c7a66"
        op = 1 if i < n else 0.55
        svg.add(path(rounded_star_path(x, y, r, r * 0.48), fill, OUTLINE, 2, op))


def draw_star_badge(svg, w, h, p):
    """The HUD star that shows which star the player is working towards (1, 2, 3)."""
    n = p["count"]
    c = h * 0.42
    body = svg.lin([(0, "#fff27a"), (1, "#f59a00")])
    svg.add(path(rounded_star_path(w / 2, h * 0.42, c, c * 0.48), body, OUTLINE, 3))
    r = h * 0.12
    for i in range(n):
        x = w / 2 + (i - (n - 1) / 2) * r * 2.3
        svg.add(circle(x, h - r - 2, r, "#ffffff", OUTLINE, 2))
        svg.add(path(rounded_star_path(x, h - r - 2, r * 0.75, r * 0.35), "#ffc933"))


def field_fields(w, h, p):
    """The recessed field holds its number anywhere inside its rim."""
    return [(6, 6, w - 12, h - 14)]


def draw_field(svg, w, h, p):
    """A recessed field that numbers are drawn into."""
    r = h / 2
    svg.add(rect(3, 5, w - 6, h - 6, r, "#000000", op=0.15))
    g = svg.lin([(0, "#7a4a2a"), (1, "#9b653a")])
    svg.add(rect(3, 3, w - 6, h - 8, r, g, OUTLINE, 3))
    svg.add(rect(8, 8, w - 16, (h - 16) * 0.35, r * 0.5, "#000000", op=0.15))


def draw_plate(svg, w, h, p):
    """A small header plate with an icon (HUD time, moves, score); the number
    label sits under it. 'centred' puts the icon in the middle of the plate."""
    r = h / 2
    colour = BUTTON_COLOURS.get(p.get("colour", "blue"))
    g = svg.lin([(0, shade(colour, 1.35)), (1, shade(colour, 0.85))])
    cx = w / 2 if p.get("centred") else h / 2
    x0 = 4 if p.get("centred") else h * 0.5
    svg.add(rect(x0, 6, w - x0 - 4, h - 12, r - 6, g, OUTLINE, 3))
    svg.add(gloss(svg, x0 + 6, 9, w - x0 - 16, (h - 18) * 0.45, 6, 0.5))
    svg.add(circle(cx, h / 2, h / 2 - 2, "#ffffff", OUTLINE, 3))
    svg.add(icon_at(p["icon"], cx, h / 2, h * 0.72))


def draw_medal(svg, w, h, p):
    """The score medal (checklist score row, won screen)."""
    s = min(w, h)
    cx, cy = w / 2, h / 2
    svg.add(polygon([(cx - s * 0.3, cy), (cx - s * 0.42, cy + s * 0.48), (cx - s * 0.22, cy + s * 0.38),
                     (cx - s * 0.1, cy + s * 0.5), (cx, cy)], "#ff5a4e", OUTLINE, 2.5))
    svg.add(polygon([(cx + s * 0.3, cy), (cx + s * 0.42, cy + s * 0.48), (cx + s * 0.22, cy + s * 0.38),
                     (cx + s * 0.1, cy + s * 0.5), (cx, cy)], "#3d9df0", OUTLINE, 2.5))
    g = svg.lin([(0, "#fff27a"), (1, "#f59a00")])
    svg.add(circle(cx, cy - s * 0.06, s * 0.36, g, OUTLINE, 3))
    svg.add(circle(cx, cy - s * 0.06, s * 0.27, None, "#ffffff", 2, 0.7))
    svg.add(path(rounded_star_path(cx, cy - s * 0.05, s * 0.2, s * 0.09), "#ffffff", OUTLINE, 2))


def draw_radio(svg, w, h, p):
    c = w / 2
    svg.add(circle(c, c, c - 3, "#ffffff", OUTLINE, 3))
    svg.add(circle(c, c, c - 8, None, "#d8c3a5", 2))
    if p.get("filled"):
        svg.add(circle(c, c, c - 3, "#5cc24a", OUTLINE, 3))
        svg.add(icon_at("check", c, c, w * 0.72, sw=4))


def draw_glyph(svg, w, h, p):
    """Small signs placed between icons and numbers: dot, times, colon, dash."""
    kind = p["glyph"]
    if kind == "colon":
        # Two small solid dots, well apart: bigger rings would read as an 8.
        r = w * 0.2
        for cy in (h * 0.36, h * 0.7):
            svg.add(circle(w / 2, cy, r, OUTLINE, "#ffffff", 1.5))
    elif kind == "dot":
        svg.add(circle(w / 2, h / 2, w / 2 - 2, "#ffffff", OUTLINE, 2.4))
    elif kind == "times":
        d = f"M{w * 0.2} {h * 0.2}L{w * 0.8} {h * 0.8}M{w * 0.8} {h * 0.2}L{w * 0.2} {h * 0.8}"
        svg.add(path(d, None, OUTLINE, w * 0.3))
        svg.add(path(d, None, "#ffffff", w * 0.14))
    else:
        svg.add(rect(3, 2, w - 6, h - 4, (h - 4) / 2, "#ffffff", OUTLINE, 2.4))


def digit_glyph(svg, x, y, w, h, ch, size=None):
    """One character of the number font: warm yellow fill, thick dark outline."""
    size = size or h * 0.84
    g = svg.lin([(0, "#ffffff"), (0.45, "#fff27a"), (1, "#ffab1f")], 0, y + h * 0.18, 0, y + h * 0.85,
                units="userSpaceOnUse")
    return (text(x + w / 2, y + h * 0.5 + 1.5, ch, size, fill="#5a2a18", stroke="#5a2a18", sw=size * 0.2,
                 op=0.5, extra='transform="translate(0 2)"')
            + text(x + w / 2, y + h * 0.5, ch, size, fill=g, stroke=OUTLINE, sw=size * 0.17))


def draw_number_font(svg, w, h, p):
    """The character map: one cell per character from '0', clipped to its cell."""
    chars = p["chars"]
    cw = w // len(chars)
    for i, ch in enumerate(chars):
        inner = Svg_cell(svg, cw, h, ch)
        svg.add(f'<svg x="{i * cw}" y="0" width="{cw}" height="{h}" viewBox="0 0 {cw} {h}">{inner}</svg>')


def Svg_cell(svg, w, h, ch):
    return digit_glyph(svg, 0, 0, w, h, ch, size=h * 0.82)


def draw_digit(svg, w, h, p):
    svg.add(digit_glyph(svg, 0, 0, w, h, p["char"], size=h * 0.82))


def draw_coin(svg, w, h, p):
    svg.add(icon_at("coin", w / 2, h / 2, min(w, h) * 0.98, sw=5))


# ---------------------------------------------------------------- text pictures

TITLE_STYLES = {
    "gold": (("#ffffff", "#fff27a", "#ffab1f"), OUTLINE, "#ffffff"),
    "red": (("#ffd2c8", "#ff7a66", "#d83a2e"), OUTLINE, "#ffffff"),
    "blue": (("#cfeaff", "#4aa3ff", "#1d5fc0"), OUTLINE, "#ffffff"),
    "green": (("#efffd8", "#9be36a", "#3ea33a"), OUTLINE, "#ffffff"),
    "grey": (("#ffffff", "#c7ced9", "#7d8696"), OUTLINE, "#ffffff"),
    "purple": (("#f5e8ff", "#c59bff", "#7a48d6"), OUTLINE, "#ffffff"),
}


def title_text(svg, cx, cy, s, size, style="gold", max_w=None):
    """Bold cartoon lettering: white rim, dark outline, vertical gradient fill."""
    stops, dark, rim = TITLE_STYLES[style]
    if max_w:
        from art_common import fit_size
        size = fit_size(s, size, max_w)
    g = svg.lin([(0, stops[0]), (0.45, stops[1]), (1, stops[2])], 0, cy - size * 0.45, 0, cy + size * 0.4,
                units="userSpaceOnUse")
    return (text(cx, cy + size * 0.06, s, size, fill=dark, stroke=dark, sw=size * 0.34, op=0.35)
            + text(cx, cy, s, size, fill=rim, stroke=rim, sw=size * 0.3)
            + text(cx, cy, s, size, fill=g, stroke=dark, sw=size * 0.13))


def draw_title(svg, w, h, p):
    """A word or two in cartoon lettering, optionally with an icon before it."""
    s = p["text"]
    lines = s.split("\n")
    ic = p.get("icon")
    left = 0
    if ic:
        left = h * 0.8
        svg.add(icon_at(ic, left / 2 + 4, h / 2, h * 0.72))
    avail = w - left - 16
    size = fit_lines(lines, p.get("font_size", h * 0.62), avail * 0.88, h * 0.9, gap=1.15)
    for i, ln in enumerate(lines):
        yy = h / 2 + (i - (len(lines) - 1) / 2) * size * 1.15
        svg.add(title_text(svg, left + 8 + avail / 2, yy, ln, size, p.get("style", "gold")))


def draw_ribbon(svg, w, h, p):
    """A ribbon banner carrying a title."""
    colour = BUTTON_COLOURS.get(p.get("colour", "red"), p.get("colour"))
    tail = h * 0.5
    dark = shade(colour, 0.62)
    for side in (1, -1):
        x0 = 4 if side == 1 else w - 4
        pts = [(x0, h * 0.3), (x0 + side * tail * 1.4, h * 0.3), (x0 + side * tail * 1.4, h - 6),
               (x0, h - 6), (x0 + side * tail * 0.5, h * 0.64)]
        svg.add(polygon(pts, dark, OUTLINE, 3))
    g = svg.lin([(0, shade(colour, 1.3)), (1, shade(colour, 0.88))])
    svg.add(path(f"M{tail} 6Q{w / 2} {h * 0.02} {w - tail} 6V{h * 0.78}Q{w / 2} {h * 0.7} {tail} {h * 0.78}Z",
                 g, OUTLINE, 3))
    svg.add(gloss(svg, tail + 6, 10, w - 2 * tail - 12, h * 0.25, 6, 0.4))
    lines = p["text"].split("\n")
    size = fit_lines(lines, h * 0.45, (w - 2 * tail) * 0.86, h * 0.66)
    svg.add(text_lines(w / 2, h * 0.42, lines, size, fill="#ffffff", stroke=shade(colour, 0.45), sw=size * 0.22))


def draw_caption(svg, w, h, p):
    """Explanatory text in dark ink, centred, on a soft cream card."""
    if p.get("card", True):
        svg.add(rect(4, 4, w - 8, h - 8, min(24, h * 0.3), "#fffaf0", shade(WOOD, 0.8), 3, 0.95))
    lines = p["text"].split("\n")
    size = fit_lines(lines, p.get("font_size", h * 0.34), w - 40, h - 20, gap=1.3)
    svg.add(text_lines(w / 2, h / 2, lines, size, gap=1.3, fill=p.get("ink", INK)))


def draw_continue_offer(svg, w, h, p):
    """What a continue gives: an icon, a big '+N' and the unit."""
    svg.add(icon_at(p["icon"], h * 0.45, h / 2, h * 0.8))
    size = h * 0.56
    unit_size = h * 0.32
    aw = text_width(p["amount"], size) * 1.08
    uw = text_width(p["text"], unit_size)
    avail = w - h * 0.95 - 10
    k = min(1.0, avail / (aw + 14 + uw))
    x0 = h * 0.95 + (avail - (aw + 14 + uw) * k) / 2
    svg.add(title_text(svg, x0 + aw * k / 2, h * 0.5, p["amount"], size * k, "green"))
    svg.add(text(x0 + (aw + 14) * k + uw * k / 2, h * 0.54, p["text"], unit_size * k, fill=INK))


def draw_bonus(svg, w, h, p):
    """The level bonus banner: ribbon text and a pile of coins."""
    draw_ribbon(svg, w, int(h * 0.62), {"text": p["text"], "colour": "orange"})
    for i, (x, y) in enumerate(((w * 0.42, h * 0.8), (w * 0.5, h * 0.76), (w * 0.58, h * 0.8))):
        svg.add(icon_at("coin", x, y, h * 0.34))
    svg.add(title_text(svg, w * 0.77, h * 0.8, p["amount"], h * 0.3, "gold"))


# ---------------------------------------------------------------- map and lobby signs

def draw_level_node(svg, w, h, p):
    """A stepping stone on the map: locked, current or passed. The stone is drawn
    80 pixels high in the middle of its picture: the clear margin above keeps the
    level's number, which the map writes two thirds of the picture's height above
    its centre, off the stone's box."""
    state = p["state"]
    stone_h = 80
    parts = []
    add = parts.append
    top = (h - stone_h) / 2
    h = stone_h
    tones = {"locked": ("#a6abb5", "#d3d6dc", "#6f7480"), "current": ("#ffcf4a", "#fff1a6", "#e08a00"),
             "passed": ("#6fcf5a", "#bff0a4", "#3a9a3e")}
    base, light, dark = tones[state]
    g = svg.rad([(0, light), (0.6, base), (1, dark)], cx=0.4, cy=0.3, r=0.8)
    add(ellipse(w / 2, h * 0.72, w * 0.46, h * 0.2, "#000000", op=0.2))
    add(ellipse(w / 2, h * 0.62, w * 0.46, h * 0.28, shade(base, 0.7), OUTLINE, 3))
    add(ellipse(w / 2, h * 0.5, w * 0.46, h * 0.3, g, OUTLINE, 3))
    add(ellipse(w * 0.4, h * 0.4, w * 0.16, h * 0.07, "#ffffff", op=0.5))
    if state == "locked":
        add(icon_at("lock", w / 2, h * 0.5, h * 0.48, sw=6))
    elif state == "current":
        add(ellipse(w / 2, h * 0.5, w * 0.46, h * 0.3, None, "#ffffff", 3, 0.8))
    svg.add(group(parts, f"translate(0 {f(top)})"))


def banner_layout(w, h):
    """Where the banner's values go, in pixels from its top left: each field as
    (x, y, width, height). The game writes its labels 18 points high from the
    left of each field (the star total centred in its pill), so the fields are
    as wide as the longest value: three digits for passed levels, rank and
    stars, seven for the total score, "100.00%" for the share beaten."""
    rows = (h / 6, h / 2)
    fh = 46

    def at(x0, x1, row):
        return (x0, rows[row] - fh / 2, x1 - x0, fh)

    # In points the labels start at 74 (passed, rank), 153.6 (score), 151.6 (share)
    # and centre the stars on 268.8; 18-point digits are about 12.5 points wide.
    return {"passed": at(142, 230, 0), "score": at(298, 492, 0), "stars": at(496, 634, 0),
            "rank": at(142, 230, 1), "percent": at(294, 492, 1)}


def banner_fields(w, h, p):
    return list(banner_layout(w, h).values())


def draw_banner(svg, w, h, p):
    """The progress banner at the top of the map: a cloud holding captioned fields."""
    t = p["labels"]
    g = svg.lin([(0, "#ffffff"), (1, "#e3f2ff")])
    puffs = [(w * i / 8, h * (0.7 + 0.12 * ((i * 37) % 3) / 2), h * 0.26) for i in range(9)]
    svg.add(rect(0, 0, w, h * 0.74, 0, "#b9d8f2"))
    for x, y, r in puffs:
        svg.add(circle(x, y + 2, r + 3, "#b9d8f2"))
    svg.add(rect(0, 0, w, h * 0.72, 0, g))
    for x, y, r in puffs:
        svg.add(circle(x, y, r, "#f2f8ff"))
    fields = banner_layout(w, h)
    for key in ("passed", "score", "rank", "percent"):
        x, y, fw, fh = fields[key]
        svg.add(rect(x, y, fw, fh, fh / 2, "#e6f3ff", "#9cc4e8", 2))
    x, y, fw, fh = fields["stars"]
    svg.add(rect(x, y, fw, fh, fh / 2, "#2f5fae", OUTLINE, 2.5))
    # The star stands right of the centred total, clear of three digits.
    svg.add(icon_at("star", x + fw - fh * 0.62, y + fh / 2, fh * 0.8, sw=6))
    # Each caption stands in the room left of its field.
    size = h * 0.15
    caps = ((t[0], 4, fields["passed"]), (t[1], fields["passed"][0] + fields["passed"][2] + 4, fields["score"]),
            (t[2], 4, fields["rank"]), (t[3], fields["rank"][0] + fields["rank"][2] + 4, fields["percent"]))
    for s, left, (x, y, fw, fh) in caps:
        room = x - 4 - left
        sz = min(size, room / max(0.1, text_width(s, 1)))
        svg.add(text(x - 4, y + fh / 2, s, sz, fill="#2f5f9e", anchor="end"))


def part_sign_layout(w, h):
    """The sign's two pills in pixels from its top left. The game writes the
    passed and the star counts 15 points high from (w/2 - 3, h/2 - 3) and
    (w/2 - 3, h/5 + 8) points above the bottom; the pills reach the sign's rim
    so that "180/180" fits."""
    pill_h = h * 0.19  # the two pills meet without overlapping
    left = w / 2 - 14
    right = w - 10

    def pill(points_above_bottom):
        cy = h - 2 * points_above_bottom
        return (left, cy - pill_h / 2, right - left, pill_h)

    return {"passed": pill(h / 4 - 3), "stars": pill(h / 10 + 8)}


def part_sign_fields(w, h, p):
    return list(part_sign_layout(w, h).values())


def draw_part_sign(svg, w, h, p):
    """Sign on a map-part card: the part's name, then the passed and star counts."""
    svg.add(rect(6, 10, w - 12, h - 12, 18, "#000000", op=0.2))
    g = svg.lin([(0, "#d89a58"), (1, "#a4662f")])
    svg.add(rect(4, 4, w - 8, h - 12, 18, g, OUTLINE, 3))
    svg.add(rect(12, 10, w - 24, h * 0.3, 12, shade(WOOD, 0.75), None))
    svg.add(text(w / 2, 10 + h * 0.15, p["text"], h * 0.17, fill="#ffffff", stroke=WOOD_DARK, sw=4,
                 max_w=w - 36))
    pills = part_sign_layout(w, h)
    for key, fill, sign in (("passed", "#fff6e3", "flag"), ("stars", "#5a3a22", "star")):
        x, y, pw, ph = pills[key]
        svg.add(rect(x, y, pw, ph, ph / 2, fill, OUTLINE, 2))
        svg.add(icon_at(sign, x - ph * 0.55, y + ph / 2, ph * 0.95, sw=7))


LEADERBOARD_HEADER = (16, 22, 52)  # the countdown band: left, top and height in pixels


def leaderboard_fields(w, h, p):
    """The countdown's digits stay in the header band."""
    x, y, bh = LEADERBOARD_HEADER
    return [(x, y, w - 2 * x, bh)]


def draw_leaderboard(svg, w, h, p):
    """The weekly board: countdown header, the table's well and the player's row.
    The game writes the countdown's hours, minutes and seconds centred 22, 55
    and 88 points right of the middle, two digits each; the day's digit starts
    18 points left of the middle."""
    t = p["labels"]
    svg.add(rect(4, 10, w - 8, h - 12, 30, "#000000", op=0.15))
    g = svg.lin([(0, "#7cc8ff"), (1, "#3d8fe0")])
    svg.add(rect(4, 4, w - 8, h - 12, 30, g, OUTLINE, 4))
    hx, hy, hh = LEADERBOARD_HEADER
    svg.add(rect(hx, hy, w - 2 * hx, hh, 22, "#2b5fa8", OUTLINE, 2.5))
    cx = w / 2
    mid = hy + hh / 2
    svg.add(icon_at("clock", 44, mid, 40))
    svg.add(text(cx - 42, mid, t["ends"], 22, fill="#ffffff", anchor="end", max_w=cx - 110))
    svg.add(text(cx + 12, mid + 4, t["day"], 17, fill="#ffe27a"))
    # The colons stand halfway between the units' centres.
    for x in (cx + 77, cx + 143):
        svg.add(text(x, mid - 2, ":", 24, fill="#ffe27a"))
    svg.add(rect(46, 76, w - 52, 424, 18, "#eef7ff", OUTLINE, 2.5))
    svg.add(rect(52, 82, w - 64, 20, 10, "#ffffff", op=0.6))
    svg.add(text(w / 2, 520, t["title"], 20, fill="#ffffff", stroke="#2b5fa8", sw=4, max_w=w - 80))


def my_row_layout(w, h):
    """The player's row: the rank written from 55 points, the best score from
    150 points, 12 points high; each in a light pill of its own after its
    caption. The best's pill holds five digits."""
    ph = h - 16
    return {"rank": (106, 8, 124, ph), "best": (294, 8, w - 6 - 294, ph)}


def my_row_fields(w, h, p):
    return list(my_row_layout(w, h).values())


def draw_my_row(svg, w, h, p):
    """The player's own row under the table: captions before rank and best."""
    t = p["labels"]
    g = svg.lin([(0, "#fff2b3"), (1, "#ffd24d")])
    svg.add(rect(3, 3, w - 6, h - 6, h / 2 - 3, g, OUTLINE, 3))
    fields = my_row_layout(w, h)
    for key in ("rank", "best"):
        x, y, fw, fh = fields[key]
        svg.add(rect(x, y, fw, fh, fh / 2, "#fffbea", "#d8a93a", 2))
        svg.add(text(x - 4, h / 2, t[key], h * 0.38, fill=INK, anchor="end", max_w=x - 4 - (52 if key == "rank" else 240)))
    svg.add(group(pig_front(svg, 5, 1, feet=False, shadow=False), f"translate(6 {f(h / 2 - 16)}) scale(0.38)"))


def draw_avatar(svg, w, h, p):
    svg.add(circle(w / 2, h / 2, w / 2 - 3, "#fff6e3", OUTLINE, 3))
    k = (w - 14) / 84
    svg.add(group(pig_front(svg, p.get("colour", 5), 1, feet=False, shadow=False),
                  f"translate(7 {f(h / 2 - 42 * k)}) scale({f(k)})"))


def draw_separator(svg, w, h, p):
    for i in range(int(w / 12)):
        svg.add(circle(6 + i * 12, h / 2, h / 2, "#9cc4e8"))


def draw_corner_flower(svg, w, h, p):
    from art_common import flower
    svg.add(path(f"M{w * 0.2} {h * 0.9}Q{w * 0.3} {h * 0.6} {w * 0.5} {h * 0.5}", None, "#3e9b3a", 4))
    svg.add(path(f"M{w * 0.3} {h * 0.75}q{w * 0.15} {-h * 0.05} {w * 0.2} {h * 0.1}q{-w * 0.15} {h * 0.05} {-w * 0.2} {-h * 0.1}Z",
                 "#6fcf5a", OUTLINE, 2))
    svg.add(flower(w * 0.5, h * 0.45, w * 0.26, "#ff88cc", "#ffd23f", OUTLINE, 2.2))


def draw_finger(svg, w, h, p):
    """A pointing glove; its fingertip is at 20% of the width, at the top."""
    k = w / 80
    d = ("M12 4C8 4 6 7 6 11V52C2 48 -2 50 2 56L16 78C20 86 28 92 40 92H52C66 92 74 82 74 68V46"
         "C74 40 66 38 62 44V40C62 34 54 32 50 38V36C50 30 42 28 38 34V11C38 7 36 4 32 4Z")
    d = ("M16 4C12 4 10 7 10 11V54C6 50 1 52 4 58L18 80C22 88 30 94 42 94H52C66 94 74 84 74 70V48"
         "C74 42 66 40 62 46V42C62 36 54 34 50 40V38C50 32 42 30 38 36V11C38 7 35 4 31 4Z")
    body = (path(d, "#ffffff", OUTLINE, 3.4) + path("M38 38V56M50 40V56M62 46V58", None, "#c9d3e0", 2.5)
            + rect(26, 84, 44, 14, 5, "#4aa3ff", OUTLINE, 3))
    svg.add(group(body, f"scale({f(k)}) translate(-0.5 -2)"))


def draw_info_page(svg, w, h, p):
    """Tutorial pages 5 and 6: a title and rows of icon + explanation."""
    svg.add(rect(4, 4, w - 8, h - 8, 28, "#fffaf0", shade(WOOD, 0.8), 3))
    svg.add(title_text(svg, w / 2, 40, p["title"], 38, "gold", max_w=w - 60))
    rows = p["rows"]
    top = 80
    rh = (h - top - 14) / len(rows)
    for i, row in enumerate(rows):
        cy = top + rh * (i + 0.5)
        svg.add(group(_info_icon(svg, row["icon"]), f"translate(18 {f(cy - 34)}) scale(0.81)"))
        lines = row["text"].split("\n")
        size = fit_lines(lines, 24, w - 120, rh - 8)
        svg.add(text_lines(100 + (w - 116) / 2, cy, lines, size, fill=INK))
        if i:
            svg.add(line(24, top + rh * i, w - 24, top + rh * i, "#ead6b4", 2))


def _info_icon(svg, name):
    if name.startswith("booster"):
        return booster_icon(svg, int(name[-1]))
    if name == "pigs":
        return (group(pig_front(svg, 1, 1, feet=False, shadow=False), "translate(0 10) scale(0.6)")
                + group(pig_front(svg, 3, 1, feet=False, shadow=False), "translate(34 30) scale(0.6)"))
    if name == "white":
        return pig_front(svg, 6, 1)
    if name == "combo":
        return combo_symbol(svg)
    if name == "score":
        return group(icon("star"), "scale(0.84)")
    return ""


def combo_symbol(svg):
    """Chained lightning: the combo sign on the 84 grid."""
    g = svg.lin([(0, "#fff27a"), (1, "#ff7a1f")])
    burst = polygon(star_points(42, 42, 40, 28, 12, -90), "#ff5a4e", OUTLINE, 2.6)
    bolt = path("M48 8L22 46H40L32 78L62 34H44Z", g, OUTLINE, 2.8)
    return burst + circle(42, 42, 27, "#ffe9b0", OUTLINE, 2) + bolt


def draw_combo(svg, w, h, p):
    k = min(w, h) / 84
    svg.add(group(combo_symbol(svg), f"translate({f((w - 84 * k) / 2)} {f((h - 84 * k) / 2)}) scale({f(k)})"))


def draw_new_best(svg, w, h, p):
    """New-best badge; nine frames turn its rays and twinkle its sparkles. Drawn
    on a 180 x 150 grid and scaled to the picture."""
    frame = p["frame"]
    parts = []
    add = parts.append
    grid_w, grid_h = 180, 150
    scale = min(w / grid_w, h / grid_h)
    w, h = grid_w, grid_h
    cx, cy = w / 2, h / 2 + 4
    rays = svg.rad([(0, "#fff7c2", 0.95), (1, "#ffd23f", 0)])
    rot = frame * 10
    add(group(polygon(star_points(0, 0, h * 0.5, h * 0.2, 12, -90), rays), f"translate({f(cx)} {f(cy)}) rotate({rot})"))
    g = svg.lin([(0, "#fff27a"), (1, "#f08c00")])
    crown = f"M{cx - 44} {cy + 18}L{cx - 50} {cy - 22}L{cx - 22} {cy - 2}L{cx} {cy - 34}L{cx + 22} {cy - 2}L{cx + 50} {cy - 22}L{cx + 44} {cy + 18}Z"
    add(path(crown, g, OUTLINE, 3.5))
    add(rect(cx - 46, cy + 14, 92, 16, 6, "#ff5a4e", OUTLINE, 3))
    for x, c in ((cx - 22, "#4aa3ff"), (cx, "#55c85a"), (cx + 22, "#ff88cc")):
        add(circle(x, cy + 22, 4.5, c, OUTLINE, 1.8))
    for i, (sx, sy) in enumerate(((cx - 62, cy - 40), (cx + 60, cy - 34), (cx + 52, cy + 40), (cx - 58, cy + 36))):
        tw = 0.5 + 0.5 * math.sin((frame + i * 2) * math.pi / 4.5)
        s = 6 + 8 * tw
        add(polygon(star_points(sx, sy, s, s * 0.3, 4, 0), "#ffffff", OUTLINE, 1.5, 0.4 + 0.6 * tw))
    svg.add(group(parts, f"scale({f(scale)})"))


def draw_map_lock(svg, w, h, p):
    svg.add(rect(0, 0, w, h, 28, "#33394a", op=0.55))
    svg.add(icon_at("lock", w / 2, h * 0.42, h * 0.42, sw=5))


def draw_slot(svg, w, h, p):
    """The round plate a booster toggle sits on."""
    c = w / 2
    svg.add(circle(c, c + 4, c - 6, "#000000", op=0.18))
    g = svg.rad([(0, "#fffaf0"), (0.7, "#ffe2b0"), (1, "#e9b46c")], r=0.55)
    svg.add(circle(c, c, c - 6, g, OUTLINE, 3.5))
    svg.add(circle(c, c, c - 16, None, "#d49a55", 3, 0.7))
    for i in range(12):
        a = math.radians(i * 30)
        svg.add(circle(c + (c - 11) * math.cos(a), c + (c - 11) * math.sin(a), 2.2, "#b97a3c", op=0.7))


def draw_selection(svg, w, h, p):
    """Shown over a booster toggle once it is chosen: a glowing ring and a tick."""
    c = w / 2
    glow = svg.rad([(0, "#ffffff", 0), (0.7, "#fff27a", 0), (0.85, "#fff27a", 0.8), (1, "#ffc933", 0)])
    svg.add(circle(c, c, c, glow))
    svg.add(circle(c, c, c - 10, None, "#ffc933", 6))
    svg.add(circle(c, c, c - 10, None, OUTLINE, 1.5, 0.6))
    svg.add(circle(w - 24, h - 24, 18, "#5cc24a", OUTLINE, 3))
    svg.add(icon_at("check", w - 24, h - 24, 26, sw=5))
