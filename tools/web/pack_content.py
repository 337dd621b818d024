#!/usr/bin/env python3
"""Packs the game's content for the browser build.

Writes into OUT:
  content.bin   every content file but the fonts, one after another
  content.json  where each file lies in content.bin, and the fonts: each
                subset to the characters the game's texts use, with the list
                of characters each subset covers
  fonts/        the subset fonts, and the full Chinese font, which the page
                loads only when a text (a player's name) needs a character
                the subsets lack

The characters come from the content's data files and the game's sources:
every text the game shows is in one of them.
"""

import argparse
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# The fonts the desktop sets text in, and where the desktop finds them: the
# content's own fonts, the system font for labels naming a system font, and
# the Chinese system font for texts the named font lacks.
CONTENT_FONTS = {"20thbold.ttf": "sd-20thbold", "Verdana.ttf": "sd-verdana"}
DEFAULT_FONT = ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, "sd-default")
CJK_FONT = ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, "sd-cjk")  # face 2: simplified Chinese
FULL_FONT = ("Verdana.ttf", "sd-full")
TEXT_SOURCES = ("*.plist", "*.txt")
CODE_SOURCES = ("*.cpp", "*.h")


def game_characters(resources, classes):
    text = "".join(chr(c) for c in range(0x20, 0x7F))
    for pattern in TEXT_SOURCES:
        for path in sorted(resources.glob(pattern)):
            text += path.read_text(encoding="utf-8", errors="ignore")
    for pattern in CODE_SOURCES:
        for path in sorted(classes.glob(pattern)):
            # Only what is inside string literals is ever shown.
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', path.read_text(encoding="utf-8", errors="ignore")):
                text += literal
    return sorted({ord(c) for c in text if ord(c) >= 0x20 and not 0xD800 <= ord(c) <= 0xDFFF})


def open_font(path, face):
    # A collection may hide behind a .ttf name (the content's Chinese font is one).
    with open(path, "rb") as file:
        is_collection = file.read(4) == b"ttcf"
    if is_collection:
        return TTCollection(str(path)).fonts[face]
    return TTFont(str(path))


def subset_font(path, face, characters, out_path):
    font = open_font(path, face)
    cmap = font.getBestCmap()
    covered = [c for c in characters if c in cmap]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=covered)
    subsetter.subset(font)
    font.save(str(out_path))
    return covered


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", required=True, type=pathlib.Path, help="the built content folder")
    parser.add_argument("--classes", required=True, type=pathlib.Path, help="the game's source folder")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    fonts_dir = args.out / "fonts"
    fonts_dir.mkdir(parents=True, exist_ok=True)
    characters = game_characters(args.resources, args.classes)

    files = []
    with open(args.out / "content.bin", "wb") as pack:
        offset = 0
        for path in sorted(args.resources.iterdir()):
            if not path.is_file() or path.suffix.lower() in (".ttf", ".otf", ".ttc"):
                continue
            data = path.read_bytes()
            pack.write(data)
            files.append({"name": path.name, "offset": offset, "size": len(data)})
            offset += len(data)

    fonts = []
    names = {}
    for name, family in CONTENT_FONTS.items():
        source = args.resources / name
        if not source.is_file():
            sys.exit(f"pack_content: the content lacks the font {name}")
        out_name = f"{family}.ttf"
        covered = subset_font(source, 0, characters, fonts_dir / out_name)
        fonts.append({"family": family, "file": f"fonts/{out_name}", "covers": covered})
        names[name] = family
        names[pathlib.Path(name).stem] = family
    for path, face, family in (DEFAULT_FONT, CJK_FONT):
        if not pathlib.Path(path).is_file():
            sys.exit(f"pack_content: {path} is missing (scripts/setup.sh installs it)")
        out_name = f"{family}.otf" if path.endswith(".ttc") else f"{family}.ttf"
        covered = subset_font(path, face, characters, fonts_dir / out_name)
        fonts.append({"family": family, "file": f"fonts/{out_name}", "covers": covered})

    full_name, full_family = FULL_FONT
    full_file = f"fonts/{full_family}.ttf"
    # Browsers read single fonts, not collections: the first face, whole.
    open_font(args.resources / full_name, 0).save(str(args.out / full_file))

    for font in fonts:
        font["size"] = (args.out / font["file"]).stat().st_size
    index = {
        "pack": "content.bin",
        "packSize": offset,
        "files": files,
        "fonts": fonts,
        "fontNames": names,
        "defaultFont": DEFAULT_FONT[2],
        "cjkFont": CJK_FONT[2],
        "fullFont": {"family": full_family, "file": full_file},
        "characters": len(characters),
    }
    (args.out / "content.json").write_text(json.dumps(index, separators=(",", ":")), encoding="utf-8")
    font_bytes = sum(f["size"] for f in fonts)
    print(f"pack_content: {len(files)} files, {offset} bytes; {len(fonts)} fonts subset to "
          f"{len(characters)} characters, {font_bytes} bytes")


if __name__ == "__main__":
    main()
