#!/usr/bin/env python3
"""Builds the game's content tree (pictures, sprite sheets, particle files,
fonts and sounds) from manifest.py.

    generate.py --out DIR [--contact-sheet FILE] [--fields FILE] [--data-src DIR]
    generate.py --check DIR
    generate.py --dump-manifest

Pictures are drawn as SVG and rasterised with rsvg-convert (librsvg2-bin);
everything else uses the Python standard library only. The output is the same
byte for byte on every run with the same fonts installed.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source folder clean when run from the build
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402

PAD = 2
MAX_TEXTURE = 2048


# ---------------------------------------------------------------- drawing

def kinds():
    import art_pieces as P
    import art_scenes as S
    import art_shapes
    import art_ui as U
    return {
        "pig": P.draw_pig, "pig_head": P.draw_pig_head, "pig_icon": P.draw_pig_icon,
        "stone_pig": P.draw_stone_pig, "tumble_pig": P.draw_tumble_pig, "pig_run": P.draw_pig_run,
        "pig_fly": P.draw_pig_fly, "stone": P.draw_stone, "fence": P.draw_fence, "rope": P.draw_rope,
        "chain": P.draw_chain, "nose": P.draw_nose, "booster_piece": P.draw_booster_piece,
        "booster_icon": P.draw_booster_icon, "effect": P.draw_effect, "particle": P.draw_particle,
        "button": U.draw_button, "plank": U.draw_plank, "panel": U.draw_panel, "tip_board": U.draw_tip_board,
        "star_frame": U.draw_star_frame, "notice": U.draw_notice, "star": U.draw_star, "star_row": U.draw_star_row,
        "star_badge": U.draw_star_badge, "field": U.draw_field, "plate": U.draw_plate, "medal": U.draw_medal,
        "radio": U.draw_radio, "glyph": U.draw_glyph, "number_font": U.draw_number_font, "digit": U.draw_digit,
        "coin": U.draw_coin, "title": U.draw_title, "ribbon": U.draw_ribbon, "caption": U.draw_caption,
        "continue_offer": U.draw_continue_offer, "bonus": U.draw_bonus, "level_node": U.draw_level_node,
        "banner": U.draw_banner, "part_sign": U.draw_part_sign, "leaderboard": U.draw_leaderboard,
        "my_row": U.draw_my_row, "avatar": U.draw_avatar, "separator": U.draw_separator,
        "corner_flower": U.draw_corner_flower, "finger": U.draw_finger, "info_page": U.draw_info_page,
        "combo": U.draw_combo, "new_best": U.draw_new_best, "map_lock": U.draw_map_lock, "slot": U.draw_slot,
        "selection": U.draw_selection, "background": S.draw_background, "game_board": S.draw_game_board,
        "cloud": S.draw_cloud, "big_cloud": S.draw_big_cloud, "cover": S.draw_cover, "grass": S.draw_grass,
        "wave": S.draw_wave, "windmill": S.draw_windmill, "smoke": S.draw_smoke, "signpost": S.draw_signpost,
        "demo_fence": S.draw_demo_fence, "part_card": S.draw_part_card, "title_logo": S.draw_title_logo,
        **art_shapes.KINDS,
    }


def field_kinds():
    """The drawing kinds that hold fields for labels, with the function that says where."""
    import art_scenes as S
    import art_ui as U
    return {"banner": U.banner_fields, "part_sign": U.part_sign_fields, "my_row": U.my_row_fields,
            "leaderboard": U.leaderboard_fields, "field": U.field_fields, "game_board": S.game_board_fields}


def picture_fields():
    """Each picture's fields in points, origin at its bottom left, keyed by drawing id
    ("name@en" and "name@zh" for pictures that differ by language)."""
    out = {}
    for did, recipe in sorted(manifest.DRAWINGS.items()):
        make = field_kinds().get(recipe["kind"])
        if not make:
            continue
        w, h = recipe["size"]
        out[did] = [dict(x=x / 2, y=(h - y - fh) / 2, width=fw / 2, height=fh / 2)
                    for x, y, fw, fh in make(w, h, recipe)]
    return out


def drawing_svg(recipe, map_nodes):
    """SVG text for one drawing recipe."""
    from art_common import Svg
    import art_scenes
    w, h = recipe["size"]
    if recipe["kind"] == "map":
        return art_scenes.map_picture_doc(recipe["part"], recipe["index"], map_nodes[recipe["part"]])
    svg = Svg(w, h)
    kinds()[recipe["kind"]](svg, w, h, recipe)
    return svg.doc()


def safe_name(drawing_id):
    return drawing_id.replace("@", "__").replace("/", "_")


def rasterise(svg_path, png_path):
    subprocess.run(["rsvg-convert", "-f", "png", "-o", png_path, svg_path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


# ---------------------------------------------------------------- map positions

def read_plist(path):
    """The value tree of an XML property list (dict, array, string, number, bool)."""
    root = ET.parse(path).getroot()
    node = root[0] if root.tag == "plist" else root
    return _plist_value(node)


def _plist_value(node):
    tag = node.tag
    if tag == "dict":
        out = {}
        it = iter(node)
        for key in it:
            out[key.text or ""] = _plist_value(next(it))
        return out
    if tag == "array":
        return [_plist_value(c) for c in node]
    if tag in ("string", "key"):
        return node.text or ""
    if tag == "integer":
        return int(node.text)
    if tag == "real":
        return float(node.text)
    if tag == "true":
        return True
    if tag == "false":
        return False
    return node.text


def map_nodes(data_src):
    """Node centres of both map parts: from the position files when the data
    folder has them, else the art's own trail."""
    import art_scenes
    nodes = {1: art_scenes.default_node_positions(), 2: art_scenes.default_node_positions()}
    if not data_src:
        return nodes
    for part, fname, first in ((1, "MapList.plist", 1), (2, "MapList1.plist", 61)):
        path = os.path.join(data_src, fname)
        if not os.path.exists(path):
            continue
        try:
            table = read_plist(path)
            pts = []
            for level in range(first, first + 60):
                entry = table.get(str(level))
                if isinstance(entry, dict):
                    pts.append((float(entry.get("x", 0)), float(entry.get("y", 0))))
            if len(pts) >= 2:
                nodes[part] = pts
        except (ET.ParseError, ValueError, TypeError, AttributeError) as err:
            print(f"generate.py: {path}: unreadable node positions ({err}); using the default trail",
                  file=sys.stderr)
    return nodes


# ---------------------------------------------------------------- sheets

def resolve_frame(frame, lang):
    if lang and f"{frame}@{lang}" in manifest.DRAWINGS:
        return f"{frame}@{lang}"
    return frame


def pack(sizes):
    """Shelf packing of (name, w, h) rectangles; returns (W, H, {name: (x, y)})."""
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    widest = max(w for _, w, _ in order) + 2 * PAD
    area = sum((w + 2 * PAD) * (h + 2 * PAD) for _, w, h in order)
    best = None
    for tw in (128, 256, 512, 1024, 2048):
        if tw < widest:
            continue
        x = y = shelf = 0
        pos = {}
        for name, w, h in order:
            if x + w + 2 * PAD > tw:
                x = 0
                y += shelf
                shelf = 0
            pos[name] = (x + PAD, y + PAD)
            x += w + 2 * PAD
            shelf = max(shelf, h + 2 * PAD)
        th = y + shelf
        th = (th + 3) // 4 * 4
        if th > MAX_TEXTURE:
            continue
        score = (max(tw, th) * max(tw, th), tw * th)
        if best is None or score < best[0]:
            best = (score, tw, th, pos)
        if tw * tw >= area * 2:
            break
    if best is None:
        raise ValueError("sheet does not fit a 2048 x 2048 texture")
    return best[1], best[2], best[3]


def sheet_layout(name):
    entry = manifest.SHEETS[name]
    sizes = []
    for frame in entry["frames"]:
        did = resolve_frame(frame, entry["lang"])
        w, h = manifest.DRAWINGS[did]["size"]
        sizes.append((frame, w, h))
    return pack(sizes)


def plist_xml(value):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">']
    _plist_emit(value, lines, 0)
    lines.append("</plist>")
    return "\n".join(lines) + "\n"


def _plist_emit(v, lines, depth):
    ind = "    " * depth
    from art_common import esc
    if isinstance(v, dict):
        lines.append(f"{ind}<dict>")
        for k in sorted(v):
            lines.append(f"{ind}    <key>{esc(k)}</key>")
            _plist_emit(v[k], lines, depth + 1)
        lines.append(f"{ind}</dict>")
    elif isinstance(v, (list, tuple)):
        lines.append(f"{ind}<array>")
        for item in v:
            _plist_emit(item, lines, depth + 1)
        lines.append(f"{ind}</array>")
    elif isinstance(v, bool):
        lines.append(f"{ind}<{'true' if v else 'false'}/>")
    elif isinstance(v, int):
        lines.append(f"{ind}<integer>{v}</integer>")
    elif isinstance(v, float):
        lines.append(f"{ind}<real>{repr(v)}</real>")
    else:
        lines.append(f"{ind}<string>{esc(str(v))}</string>")


def sheet_plist(name, tw, th, pos):
    entry = manifest.SHEETS[name]
    frames = {}
    for frame in entry["frames"]:
        w, h = manifest.DRAWINGS[resolve_frame(frame, entry["lang"])]["size"]
        x, y = pos[frame]
        frames[frame] = {"frame": f"{{{{{x},{y}}},{{{w},{h}}}}}", "offset": "{0,0}", "rotated": False,
                         "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}", "sourceSize": f"{{{w},{h}}}"}
    meta = {"format": 2, "textureFileName": entry["texture"], "realTextureFileName": entry["texture"],
            "size": f"{{{tw},{th}}}"}
    return plist_xml({"frames": frames, "metadata": meta})


def sheet_svg(name, tw, th, pos):
    entry = manifest.SHEETS[name]
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{tw}" height="{th}" viewBox="0 0 {tw} {th}">']
    for frame in entry["frames"]:
        did = resolve_frame(frame, entry["lang"])
        w, h = manifest.DRAWINGS[did]["size"]
        x, y = pos[frame]
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" image-rendering="optimizeSpeed" '
                     f'xlink:href="png/{safe_name(did)}.png"/>')
    parts.append("</svg>")
    return "".join(parts)


# ---------------------------------------------------------------- particles, fonts, sounds

def particle_plist(name):
    keys = dict(manifest.PARTICLES[name])
    defaults = {"sourcePositionx": 0.0, "sourcePositiony": 0.0, "speedVariance": 0.0, "maxRadius": 0.0,
                "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0, "rotatePerSecond": 0.0,
                "rotatePerSecondVariance": 0.0, "configName": name.replace(".plist", "")}
    for k, v in defaults.items():
        keys.setdefault(k, v)
    return plist_xml(keys)


def licence_text():
    out = ["Fonts shipped with the game\n", "===========================\n\n"]
    for name, entry in sorted(manifest.FONTS.items()):
        out.append(f"{name}: a copy of {entry['family']} from the Debian package {entry['package']}.\n")
        out.append(f"Licence: {entry['licence']}.\n\n")
    seen = set()
    for name, entry in sorted(manifest.FONTS.items()):
        cp = entry["copyright"]
        if cp in seen or not os.path.exists(cp):
            continue
        seen.add(cp)
        out.append(f"----- {entry['package']} ({cp}) -----\n\n")
        with open(cp, encoding="utf-8", errors="replace") as fh:
            out.append(fh.read())
        out.append("\n")
    return "".join(out)


def font_source(entry):
    for src in entry["source"]:
        if os.path.exists(src):
            return src
    raise FileNotFoundError(f"font not found: {entry['source']} (install the Debian package {entry['package']})")


def write_if_changed(path, data):
    """Writes bytes only when they differ, so unchanged files keep their times."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as fh:
            if fh.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as fh:
        fh.write(data)
    os.replace(tmp, path)


def copy_if_changed(src, dst):
    with open(src, "rb") as fh:
        write_if_changed(dst, fh.read())


# ---------------------------------------------------------------- contact sheet

TILE_W, TILE_H, TILE_IMG = 200, 236, 184


def contact_sheet(work, out_file, textures):
    from art_common import esc
    entries = []
    for did in sorted(manifest.DRAWINGS):
        w, h = manifest.DRAWINGS[did]["size"]
        label = did.replace("@", "  [") + ("]" if "@" in did else "")
        entries.append((label, f"png/{safe_name(did)}.png", w, h))
    for name, (tex, w, h) in sorted(textures.items()):
        entries.append((f"{name} ({w}x{h})", f"tex/{tex}", w, h))
    cols = 20
    rows = (len(entries) + cols - 1) // cols
    W, H = cols * TILE_W, rows * TILE_H + 60
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
             f'<rect width="{W}" height="{H}" fill="#f4f1ea"/>',
             '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#ffffff"/><rect width="8" height="8" fill="#e3e3e3"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#e3e3e3"/></pattern></defs>',
             f'<text x="16" y="40" font-family="DejaVu Sans" font-weight="bold" font-size="28" fill="#333">'
             f'Snoutdash content: {len(manifest.DRAWINGS)} pictures, {len(textures)} sheet textures</text>']
    for i, (label, href, w, h) in enumerate(entries):
        cx = (i % cols) * TILE_W
        cy = 60 + (i // cols) * TILE_H
        k = min(1.0, TILE_IMG / w, TILE_IMG / h)
        iw, ih = w * k, h * k
        ix = cx + (TILE_W - iw) / 2
        iy = cy + 8 + (TILE_IMG - ih) / 2
        parts.append(f'<rect x="{cx + 4}" y="{cy + 4}" width="{TILE_W - 8}" height="{TILE_H - 8}" rx="8" '
                     f'fill="url(#chk)" stroke="#c9c2b4"/>')
        parts.append(f'<image x="{ix:.1f}" y="{iy:.1f}" width="{iw:.1f}" height="{ih:.1f}" xlink:href="{href}"/>')
        size = 12 if len(label) < 30 else max(8, 12 * 30 / len(label))
        parts.append(f'<text x="{cx + TILE_W / 2}" y="{cy + TILE_H - 14}" font-family="DejaVu Sans" '
                     f'font-size="{size:.1f}" text-anchor="middle" fill="#222">{esc(label)}</text>')
    parts.append("</svg>")
    path = os.path.join(work, "contact_sheet.svg")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("".join(parts))
    tmp = os.path.join(work, "contact_sheet.png")
    rasterise(path, tmp)
    os.makedirs(os.path.dirname(os.path.abspath(out_file)), exist_ok=True)
    copy_if_changed(tmp, out_file)


# ---------------------------------------------------------------- build

def build(out, contact, data_src, work, jobs, fields=None):
    started = time.time()
    if shutil.which("rsvg-convert") is None:
        sys.exit("generate.py: rsvg-convert not found (install the Debian package librsvg2-bin)")
    os.makedirs(out, exist_ok=True)
    own_work = work is None
    work = work or tempfile.mkdtemp(prefix="snoutdash-assets-")
    os.makedirs(os.path.join(work, "png"), exist_ok=True)
    os.makedirs(os.path.join(work, "svg"), exist_ok=True)
    os.makedirs(os.path.join(work, "tex"), exist_ok=True)
    nodes = map_nodes(data_src)
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)

    def render(did):
        recipe = manifest.DRAWINGS[did]
        svg_path = os.path.join(work, "svg", safe_name(did) + ".svg")
        with open(svg_path, "w", encoding="utf-8") as fh:
            fh.write(drawing_svg(recipe, nodes))
        rasterise(svg_path, os.path.join(work, "png", safe_name(did) + ".png"))
        return did

    order = sorted(manifest.DRAWINGS, key=lambda d: -manifest.DRAWINGS[d]["size"][0] * manifest.DRAWINGS[d]["size"][1])
    futures = [pool.submit(render, did) for did in order]

    # Sounds, fonts and particle files while the pictures render.
    for name, entry in sorted(manifest.SOUNDS.items()):
        import audio
        write_if_changed(os.path.join(out, name), audio.make(entry, manifest.SAMPLE_RATE))
    for name, entry in sorted(manifest.FONTS.items()):
        copy_if_changed(font_source(entry), os.path.join(out, name))
    write_if_changed(os.path.join(out, "FONTS-LICENSE.txt"), licence_text())
    for name in sorted(manifest.PARTICLES):
        write_if_changed(os.path.join(out, name), particle_plist(name))

    for fut in futures:
        fut.result()
    for name in manifest.FILES:
        copy_if_changed(os.path.join(work, "png", safe_name(name) + ".png"), os.path.join(out, name))

    def make_sheet(name):
        tw, th, pos = sheet_layout(name)
        entry = manifest.SHEETS[name]
        svg_path = os.path.join(work, safe_name(name) + ".svg")
        with open(svg_path, "w", encoding="utf-8") as fh:
            fh.write(sheet_svg(name, tw, th, pos))
        tex = os.path.join(work, "tex", entry["texture"])
        rasterise(svg_path, tex)
        copy_if_changed(tex, os.path.join(out, entry["texture"]))
        write_if_changed(os.path.join(out, name), sheet_plist(name, tw, th, pos))
        return name, (entry["texture"], tw, th)

    textures = dict(f.result() for f in [pool.submit(make_sheet, n) for n in sorted(manifest.SHEETS)])
    pool.shutdown()
    if contact:
        contact_sheet(work, contact, textures)
    if fields:
        write_if_changed(fields, plist_xml(picture_fields()).encode("utf-8"))
    if own_work:
        shutil.rmtree(work, ignore_errors=True)
    counts = (len(manifest.FILES), len(manifest.SHEETS), sum(len(s["frames"]) for s in manifest.SHEETS.values()),
              len(manifest.PARTICLES), len(manifest.FONTS), len(manifest.SOUNDS))
    print("generate.py: %d pictures, %d sheets (%d frames), %d particle files, %d fonts, %d sounds in %.1f s"
          % (counts + (time.time() - started,)))


# ---------------------------------------------------------------- check

def check(out):
    """Lists everything of the manifest that is missing or wrong in DIR."""
    problems = []

    def need(name):
        path = os.path.join(out, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            problems.append(f"missing: {name}")
            return None
        return path

    for name in manifest.FILES:
        path = need(name)
        if path:
            try:
                size = list(png_size(path))
                if size != manifest.DRAWINGS[name]["size"]:
                    problems.append(f"wrong size: {name} is {size}, expected {manifest.DRAWINGS[name]['size']}")
            except ValueError as err:
                problems.append(str(err))
    for name, entry in sorted(manifest.SHEETS.items()):
        path = need(name)
        tex = need(entry["texture"])
        if not path or not tex:
            continue
        try:
            tw, th = png_size(tex)
            data = read_plist(path)
            frames = data.get("frames", {})
            meta = data.get("metadata", {})
        except (ValueError, ET.ParseError, AttributeError) as err:
            problems.append(f"unreadable sheet {name}: {err}")
            continue
        if meta.get("textureFileName") != entry["texture"]:
            problems.append(f"{name}: texture is {meta.get('textureFileName')!r}, expected {entry['texture']!r}")
        for frame in entry["frames"]:
            rect = frames.get(frame)
            if not isinstance(rect, dict):
                problems.append(f"missing frame: {name}: {frame}")
                continue
            try:
                nums = [int(v) for v in rect["frame"].replace("{", " ").replace("}", " ").replace(",", " ").split()]
                x, y, w, h = nums
            except (KeyError, ValueError):
                problems.append(f"bad frame rectangle: {name}: {frame}")
                continue
            if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > tw or y + h > th:
                problems.append(f"frame outside its texture: {name}: {frame} {rect['frame']} in {tw}x{th}")
    for name in sorted(manifest.PARTICLES):
        path = need(name)
        if path:
            try:
                tex = read_plist(path).get("textureFileName")
            except (ET.ParseError, AttributeError) as err:
                problems.append(f"unreadable particle file {name}: {err}")
                continue
            if not tex or not os.path.isfile(os.path.join(out, tex)):
                problems.append(f"{name}: texture {tex!r} missing")
    for name in sorted(manifest.FONTS):
        need(name)
    for name in sorted(manifest.SOUNDS):
        path = need(name)
        if path:
            with open(path, "rb") as fh:
                head = fh.read(12)
            if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
                problems.append(f"not a WAV file: {name}")
    for p in problems:
        print(p)
    if problems:
        print(f"generate.py --check: {len(problems)} problem(s) in {out}")
        return 1
    total = len(manifest.FILES) + 2 * len(manifest.SHEETS) + len(manifest.PARTICLES) + len(manifest.FONTS) \
        + len(manifest.SOUNDS)
    print(f"generate.py --check: all {total} files present in {out}")
    return 0


def dump():
    data = {"drawings": manifest.DRAWINGS, "files": manifest.FILES, "sheets": manifest.SHEETS,
            "particles": manifest.PARTICLES, "fonts": manifest.FONTS, "sounds": manifest.SOUNDS}
    json.dump(data, sys.stdout, indent=1, sort_keys=True, ensure_ascii=False)
    sys.stdout.write("\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", help="write the whole content tree into this folder")
    ap.add_argument("--contact-sheet", help="also write one PNG showing every picture with its name")
    ap.add_argument("--fields", help="also write where the pictures hold fields for labels (a property list)")
    ap.add_argument("--data-src", help="folder of the committed data files (map node positions are read from it)")
    ap.add_argument("--work", help="keep the intermediate SVG and PNG files in this folder")
    ap.add_argument("--jobs", type=int, default=max(2, os.cpu_count() or 2), help="parallel rasterisations")
    ap.add_argument("--check", metavar="DIR", help="verify that DIR holds everything of the manifest")
    ap.add_argument("--dump-manifest", action="store_true", help="print the manifest as JSON")
    args = ap.parse_args(argv)
    if args.dump_manifest:
        dump()
        return 0
    if args.check:
        return check(args.check)
    if not args.out:
        ap.error("one of --out, --check or --dump-manifest is required")
    build(args.out, args.contact_sheet, args.data_src, args.work, args.jobs, args.fields)
    return 0


if __name__ == "__main__":
    sys.exit(main())
