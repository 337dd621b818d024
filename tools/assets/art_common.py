"""Shared drawing vocabulary for the generated art: an SVG document builder,
the palette, text measurement and small shape helpers.

Everything here returns SVG text; rsvg-convert turns it into pixels. All
coordinates are pixels of the picture being drawn (the game shows pictures at
half their pixel size, so 2 px make one point).
"""

import math
import os
import struct

OUTLINE = "#4b2e39"
INK = "#4b2e39"
CREAM = "#fff6e3"
WOOD = "#c98b4a"
WOOD_DARK = "#8a5530"
WOOD_LIGHT = "#e7b57a"
GOLD = "#ffc933"
GOLD_DARK = "#d98a00"
SKY_TOP = "#74c6f5"
SKY_BOTTOM = "#dff3ff"

# Body colours of the pieces by colour code: base, light, shade, snout, inner ear.
PIG_COLOURS = {
    1: ("#f25c54", "#ff9d92", "#c73a3b", "#ff8f84", "#ffc0b6"),
    2: ("#ffcc2e", "#fff08f", "#dc9c00", "#ffe37e", "#fff2b8"),
    3: ("#4aa3ff", "#a3d3ff", "#2a74d3", "#8fc7ff", "#c8e4ff"),
    4: ("#55c85a", "#a8ee92", "#2f9c42", "#9be48c", "#cdf5c0"),
    5: ("#ff88cc", "#ffc6e8", "#de5aa6", "#ffb8de", "#ffdcef"),
    6: ("#f3f3f1", "#ffffff", "#c4c7d1", "#ffd4de", "#ffe6ec"),
}
STONE_COLOURS = ("#a3a8b3", "#d0d3da", "#6d7280", "#b7bbc4", "#c8cbd2")
COLOUR_NAMES = {1: "red", 2: "yellow", 3: "blue", 4: "green", 5: "pink", 6: "white"}

FONT_FAMILY = "DejaVu Sans, Noto Sans CJK SC, WenQuanYi Micro Hei, sans-serif"


def f(v):
    """Compact number formatting for SVG attributes."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def hex_rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02x%02x%02x" % (clamp(r), clamp(g), clamp(b))


def shade(c, k):
    """Darkens (k < 1) or lightens towards white (k > 1) a colour."""
    r, g, b = hex_rgb(c)
    if k <= 1:
        return rgb_hex(r * k, g * k, b * k)
    t = k - 1
    return rgb_hex(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def mix(a, b, t):
    ra, ga, ba = hex_rgb(a)
    rb, gb, bb = hex_rgb(b)
    return rgb_hex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


class Svg:
    """One SVG document: definitions with unique ids and a list of elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.count = 0

    def uid(self, prefix="g"):
        self.count += 1
        return f"{prefix}{self.count}"

    def add(self, *parts):
        self.body.extend(p for p in parts if p)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.uid("l")
        u = f' gradientUnits="{units}"' if units else ""
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{u}>'
            + _stops(stops) + "</linearGradient>")
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.uid("r")
        u = f' gradientUnits="{units}"' if units else ""
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}>'
            + _stops(stops) + "</radialGradient>")
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, content):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{content}</clipPath>')
        return f"url(#{cid})"

    def doc(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
                + "<defs>" + "".join(self.defs) + "</defs>" + "".join(self.body) + "</svg>")


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            off, col = s
            op = 1
        else:
            off, col, op = s
        o = "" if op == 1 else f' stop-opacity="{f(op)}"'
        out.append(f'<stop offset="{f(off)}" stop-color="{col}"{o}/>')
    return "".join(out)


def attrs(fill=None, stroke=None, sw=None, op=None, extra=""):
    a = []
    a.append(f'fill="{fill}"' if fill is not None else 'fill="none"')
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{f(sw if sw is not None else 2)}" '
                 'stroke-linejoin="round" stroke-linecap="round"')
    if op is not None and op != 1:
        a.append(f'opacity="{f(op)}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def rect(x, y, w, h, rx=0, fill=None, stroke=None, sw=None, op=None, extra=""):
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} {attrs(fill, stroke, sw, op, extra)}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {attrs(fill, stroke, sw, op, extra)}/>'


def circle(cx, cy, r, fill=None, stroke=None, sw=None, op=None, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(fill, stroke, sw, op, extra)}/>'


def path(d, fill=None, stroke=None, sw=None, op=None, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, sw, op, extra)}/>'


def line(x1, y1, x2, y2, stroke, sw=2, op=None):
    o = f' opacity="{f(op)}"' if op is not None and op != 1 else ""
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round"{o}/>')


def group(content, transform=None, op=None, extra=""):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{f(op)}"' if op is not None and op != 1 else ""
    e = f" {extra}" if extra else ""
    if isinstance(content, (list, tuple)):
        content = "".join(c for c in content if c)
    return f"<g{t}{o}{e}>{content}</g>"


def poly_points(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def polygon(points, fill=None, stroke=None, sw=None, op=None, extra=""):
    return f'<polygon points="{poly_points(points)}" {attrs(fill, stroke, sw, op, extra)}/>'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star_path(cx, cy, r_out, r_in, n=5, rot=-90, round_k=0.18):
    """A star with softened tips (quadratic corners), friendlier than a sharp one."""
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_k, p1[1] + (p0[1] - p1[1]) * round_k)
        b = (p1[0] + (p2[0] - p1[0]) * round_k, p1[1] + (p2[1] - p1[1]) * round_k)
        d.append(("M" if i == 0 else "L") + f"{f(a[0])} {f(a[1])}")
        d.append(f"Q{f(p1[0])} {f(p1[1])} {f(b[0])} {f(b[1])}")
    return "".join(d) + "Z"


def heart_path(cx, cy, s):
    """Heart of width about 2s centred at (cx, cy)."""
    return (f"M{f(cx)} {f(cy + s * 0.95)}"
            f"C{f(cx - s * 1.25)} {f(cy + s * 0.15)} {f(cx - s * 1.05)} {f(cy - s * 0.95)} {f(cx)} {f(cy - s * 0.35)}"
            f"C{f(cx + s * 1.05)} {f(cy - s * 0.95)} {f(cx + s * 1.25)} {f(cy + s * 0.15)} {f(cx)} {f(cy + s * 0.95)}Z")


def drop_path(cx, cy, s):
    return (f"M{f(cx)} {f(cy - s * 1.1)}"
            f"C{f(cx + s * 0.35)} {f(cy - s * 0.55)} {f(cx + s * 0.85)} {f(cy - s * 0.1)} {f(cx + s * 0.85)} {f(cy + s * 0.35)}"
            f"A{f(s * 0.85)} {f(s * 0.85)} 0 0 1 {f(cx - s * 0.85)} {f(cy + s * 0.35)}"
            f"C{f(cx - s * 0.85)} {f(cy - s * 0.1)} {f(cx - s * 0.35)} {f(cy - s * 0.55)} {f(cx)} {f(cy - s * 1.1)}Z")


def leaf_path(cx, cy, s):
    return (f"M{f(cx - s)} {f(cy + s * 0.8)}"
            f"C{f(cx - s * 1.05)} {f(cy - s * 0.4)} {f(cx - s * 0.1)} {f(cy - s * 1.05)} {f(cx + s)} {f(cy - s * 0.95)}"
            f"C{f(cx + s * 1.05)} {f(cy + s * 0.1)} {f(cx + s * 0.2)} {f(cy + s * 0.95)} {f(cx - s)} {f(cy + s * 0.8)}Z")


def arrow_down_path(cx, cy, s):
    return (f"M{f(cx - s * 0.42)} {f(cy - s)}H{f(cx + s * 0.42)}V{f(cy - s * 0.1)}H{f(cx + s * 0.95)}"
            f"L{f(cx)} {f(cy + s)}L{f(cx - s * 0.95)} {f(cy - s * 0.1)}H{f(cx - s * 0.42)}Z")


def flower(cx, cy, s, petal="#ffffff", centre="#ffd23f", stroke=OUTLINE, sw=1.6, petals=5):
    parts = []
    pr = s * 0.5
    for i in range(petals):
        a = math.radians(-90 + i * 360 / petals)
        parts.append(circle(cx + math.cos(a) * s * 0.58, cy + math.sin(a) * s * 0.58, pr, petal, stroke, sw))
    parts.append(circle(cx, cy, s * 0.42, centre, stroke, sw))
    return "".join(parts)


def mark(kind, cx, cy, s, fill="#fffdf5", stroke=OUTLINE, sw=1.8):
    """The shape that tells a colour apart without its hue."""
    if kind == 1:
        return path(heart_path(cx, cy, s), fill, stroke, sw)
    if kind == 2:
        return path(rounded_star_path(cx, cy, s * 1.15, s * 0.5), fill, stroke, sw)
    if kind == 3:
        return path(drop_path(cx, cy, s), fill, stroke, sw)
    if kind == 4:
        return (path(leaf_path(cx, cy, s), fill, stroke, sw)
                + path(f"M{f(cx - s * 0.75)} {f(cy + s * 0.6)}Q{f(cx)} {f(cy)} {f(cx + s * 0.7)} {f(cy - s * 0.65)}",
                       None, stroke, sw * 0.7))
    if kind == 5:
        return flower(cx, cy, s * 1.05, fill, "#ffd23f", stroke, sw * 0.85)
    return path(arrow_down_path(cx, cy, s), "#6a7de0", stroke, sw)


# ---------------------------------------------------------------- text metrics

_METRICS = {}
LATIN_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def _load_metrics(path):
    """Advance widths per code point (in em) from a TrueType font's cmap and hmtx."""
    with open(path, "rb") as fh:
        data = fh.read()
    num = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num):
        tag, _, off, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = (off, length)
    head = tables["head"][0]
    units = struct.unpack(">H", data[head + 18:head + 20])[0]
    hhea = tables["hhea"][0]
    n_hmetrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
    hmtx = tables["hmtx"][0]
    advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(n_hmetrics)]
    cmap = tables["cmap"][0]
    n_sub = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
    sub = None
    for i in range(n_sub):
        pid, eid, off = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        if pid == 3 and eid == 1:
            sub = cmap + off
    widths = {}
    if sub is not None and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
        seg2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
        seg = seg2 // 2
        ends = struct.unpack(f">{seg}H", data[sub + 14:sub + 14 + seg2])
        starts = struct.unpack(f">{seg}H", data[sub + 16 + seg2:sub + 16 + 2 * seg2])
        deltas = struct.unpack(f">{seg}h", data[sub + 16 + 2 * seg2:sub + 16 + 3 * seg2])
        ro_base = sub + 16 + 3 * seg2
        offsets = struct.unpack(f">{seg}H", data[ro_base:ro_base + seg2])
        for s in range(seg):
            for c in range(starts[s], min(ends[s], 0x24FF) + 1):
                if c == 0xFFFF:
                    continue
                if offsets[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    addr = ro_base + 2 * s + offsets[s] + 2 * (c - starts[s])
                    g = struct.unpack(">H", data[addr:addr + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                if g:
                    adv = advances[min(g, n_hmetrics - 1)]
                    widths[c] = adv / units
    return widths


def char_width(ch):
    if "latin" not in _METRICS:
        _METRICS["latin"] = _load_metrics(LATIN_BOLD_FONT) if os.path.exists(LATIN_BOLD_FONT) else {}
    cp = ord(ch)
    w = _METRICS["latin"].get(cp)
    if w is not None:
        return w
    if cp >= 0x2E80:
        return 1.0
    return 0.62


def text_width(text, size):
    return sum(char_width(c) for c in text) * size


def fit_size(text, size, max_w):
    w = text_width(text, size)
    if w > max_w and w > 0:
        return size * max_w / w
    return size


def text(x, y, s, size, fill="#ffffff", stroke=None, sw=0, anchor="middle", weight="bold",
         extra="", max_w=None, family=FONT_FAMILY, op=None):
    """Text centred vertically on y (the baseline is placed from the cap height)."""
    if max_w:
        size = fit_size(s, size, max_w)
    base = y + size * 0.36
    common = (f'x="{f(x)}" y="{f(base)}" font-family="{family}" font-size="{f(size)}" '
              f'font-weight="{weight}" text-anchor="{anchor}"')
    o = f' opacity="{f(op)}"' if op is not None and op != 1 else ""
    out = ""
    if stroke and sw:
        out += (f'<text {common} fill="{stroke}" stroke="{stroke}" stroke-width="{f(sw)}" '
                f'stroke-linejoin="round"{o} {extra}>{esc(s)}</text>')
    out += f'<text {common} fill="{fill}"{o} {extra}>{esc(s)}</text>'
    return out


def text_lines(x, y, lines, size, gap=1.25, **kw):
    """Several centred lines around y."""
    n = len(lines)
    out = ""
    for i, ln in enumerate(lines):
        yy = y + (i - (n - 1) / 2) * size * gap
        out += text(x, yy, ln, size, **kw)
    return out


def fit_lines(lines, size, max_w, max_h, gap=1.25):
    """The largest size (up to size) at which every line fits the box."""
    s = size
    for ln in lines:
        s = min(s, fit_size(ln, size, max_w))
    if len(lines) * s * gap > max_h:
        s = max_h / (len(lines) * gap)
    return s


def soft_shadow(cx, cy, rx, ry, op=0.2):
    return ellipse(cx, cy, rx, ry, "#000000", op=op)


def gloss(svg, x, y, w, h, rx, op=0.45):
    """A top highlight band for buttons and tiles."""
    g = svg.lin([(0, "#ffffff", op), (1, "#ffffff", 0)])
    return rect(x, y, w, h, rx, g)
