#!/usr/bin/env python3
"""Writes the property-list fixtures of the data-layer tests with Python's
standard plistlib, so that the reader is checked against files it did not write.

Run from anywhere: python3 tests/data/plist/make_fixtures.py
"""
import datetime
import pathlib
import plistlib

HERE = pathlib.Path(__file__).resolve().parent


def write(name, value):
    with open(HERE / name, "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML)


sample = {
    "name": "Snoutdash",
    "unicode": "我的小猪 — ünïcödé",
    "markup": "a < b && c > d",
    "spaces": "  padded  ",
    "empty": "",
    "count": 42,
    "negative": -7,
    "big": 9007199254740993,
    "ratio": 0.1,
    "scale": -2.5,
    "whole": 3.0,
    "on": True,
    "off": False,
    "when": datetime.datetime(2024, 3, 1, 12, 30, 0),
    "blob": bytes(range(40)),
    "list": [1, "two", 3.5, False, [], {}],
    "nested": {
        "levels": [{"id": 1, "targets": {"score": 1500, "red": 10}}, {"id": 2, "targets": {}}],
        "grid": [[1, 2, 3], [4, 5, 6]],
    },
}
write("sample.plist", sample)
write("array_root.plist", ["first", 2, {"third": True}])
write("string_root.plist", "just text")

# A file cut off halfway, and an empty one.
whole = plistlib.dumps(sample, fmt=plistlib.FMT_XML)
(HERE / "truncated.plist").write_bytes(whole[: len(whole) // 2])
(HERE / "empty.plist").write_bytes(b"")

# Sprite sheets in the common texture-atlas formats.
write("sheet_format0.plist", {
    "frames": {
        "pig_red.png": {"x": 2, "y": 4, "width": 40, "height": 42, "offsetX": 1.5, "offsetY": -1,
                        "originalWidth": 44, "originalHeight": -46},
        "pig_blue.png": {"x": 50, "y": 4, "width": 30, "height": 30, "offsetX": 0, "offsetY": 0},
    },
    "metadata": {"format": 0, "textureFileName": "pigs0.png"},
})
write("sheet_format2.plist", {
    "frames": {
        "fence.png": {"frame": "{{10,20},{30,40}}", "offset": "{-2,3}", "rotated": True,
                      "sourceColorRect": "{{1,1},{30,40}}", "sourceSize": "{34,46}"},
        "stone.png": {"frame": "{ { 64 , 0 } , { 16.5 , 8 } }", "offset": "{0,0}", "rotated": False,
                      "sourceColorRect": "{{0,0},{16.5,8}}", "sourceSize": "{16.5,8}"},
    },
    "metadata": {"format": 2, "realTextureFileName": "board.png", "textureFileName": "board.png",
                 "size": "{128,64}"},
})
write("sheet_format3.plist", {
    "frames": {
        "star.png": {"aliases": ["star_copy.png"], "spriteOffset": "{1,-1}", "spriteSize": "{20,22}",
                     "spriteSourceSize": "{24,24}", "textureRect": "{{5,6},{22,20}}", "textureRotated": True},
        "coin.png": {"aliases": [], "spriteOffset": "{0,0}", "spriteSize": "{16,16}",
                     "spriteSourceSize": "{16,16}", "textureRect": "{{40,0},{16,16}}", "textureRotated": False},
    },
    "metadata": {"format": 3, "size": "{64,32}"},
})

# A particle emitter without an emission rate, which then follows from the count and lifespan.
write("sparkle.plist", {
    "duration": -1.0, "maxParticles": 60, "particleLifespan": 1.5, "particleLifespanVariance": 0.25,
    "angle": 90.0, "angleVariance": 20.0, "speed": 80.0, "speedVariance": 10.0,
    "gravityx": 0.0, "gravityy": -40.0, "sourcePositionx": 160.0, "sourcePositiony": 240.0,
    "sourcePositionVariancex": 5.0, "sourcePositionVariancey": 6.0,
    "startParticleSize": 12.0, "startParticleSizeVariance": 2.0,
    "finishParticleSize": 4.0, "finishParticleSizeVariance": 1.0,
    "startColorRed": 1.0, "startColorGreen": 0.5, "startColorBlue": 0.25, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.1, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 30.0, "rotationEnd": 180.0, "rotationEndVariance": 0.0,
    "emitterType": 0, "radialAcceleration": -10.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 15.0, "tangentialAccelVariance": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 1,
    "textureFileName": "spark.png", "textureImageData": "H4sIAAAAAAAAA2NgYGAAAAAA//8DAA==",
})
