"""Tests of the content generator that need no rasterisation: packing, property
lists, the manifest's consistency, SVG well-formedness, sounds and the check."""

import io
import os
import struct
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import audio  # noqa: E402
import generate  # noqa: E402
import manifest  # noqa: E402
import art_shapes  # noqa: E402  (after manifest, which applies it)


class PackTest(unittest.TestCase):
    def assert_valid(self, sizes, tw, th, pos):
        rects = []
        for name, w, h in sizes:
            x, y = pos[name]
            self.assertGreaterEqual(x, generate.PAD, name)
            self.assertGreaterEqual(y, generate.PAD, name)
            self.assertLessEqual(x + w + generate.PAD, tw, name)
            self.assertLessEqual(y + h + generate.PAD, th, name)
            rects.append((x - generate.PAD, y - generate.PAD, x + w + generate.PAD, y + h + generate.PAD, name))
        for i, a in enumerate(rects):
            for b in rects[i + 1:]:
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, f"{a[4]} overlaps {b[4]}")

    def test_rectangles_stay_apart_and_inside(self):
        cases = {
            "one": [("a", 10, 10)],
            "mixed": [("big", 400, 300), ("tall", 40, 500), ("wide", 600, 20)] + [(f"s{i}", 84, 84) for i in range(30)],
            "equal": [(f"p{i}", 88, 88) for i in range(41)],
        }
        for label, sizes in cases.items():
            with self.subTest(label):
                tw, th, pos = generate.pack(sizes)
                self.assertEqual(set(pos), {n for n, _, _ in sizes})
                self.assert_valid(sizes, tw, th, pos)
                self.assertEqual(generate.pack(list(reversed(sizes))), (tw, th, pos))

    def test_too_large_is_refused(self):
        with self.assertRaises(ValueError):
            generate.pack([("huge", 3000, 10)])

    def test_every_sheet_fits(self):
        for name in manifest.SHEETS:
            with self.subTest(name):
                tw, th, pos = generate.sheet_layout(name)
                entry = manifest.SHEETS[name]
                sizes = [(fr, *manifest.DRAWINGS[generate.resolve_frame(fr, entry["lang"])]["size"])
                         for fr in entry["frames"]]
                self.assert_valid(sizes, tw, th, pos)


class PlistTest(unittest.TestCase):
    def test_round_trip(self):
        value = {"frames": {"a&b.png": {"frame": "{{2,2},{84,84}}", "rotated": False}},
                 "list": [1, 2.5, True, "x<y"], "metadata": {"format": 2}}
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "v.plist")
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(generate.plist_xml(value))
            self.assertEqual(generate.read_plist(path), value)

    def test_sheet_plist_describes_its_frames(self):
        tw, th, pos = generate.sheet_layout("AnimtNode1.plist")
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "s.plist")
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(generate.sheet_plist("AnimtNode1.plist", tw, th, pos))
            data = generate.read_plist(path)
        self.assertEqual(data["metadata"]["format"], 2)
        self.assertEqual(data["metadata"]["textureFileName"], "AnimtNode1.png")
        self.assertEqual(data["metadata"]["size"], f"{{{tw},{th}}}")
        x, y = pos["pig_animt1_1.png"]
        entry = data["frames"]["pig_animt1_1.png"]
        self.assertEqual(entry["frame"], f"{{{{{x},{y}}},{{84,84}}}}")
        self.assertEqual(entry["sourceSize"], "{84,84}")
        self.assertEqual(entry["offset"], "{0,0}")
        self.assertIs(entry["rotated"], False)

    def test_particle_files_carry_the_emitter_keys(self):
        required = ["duration", "maxParticles", "particleLifespan", "particleLifespanVariance", "angle",
                    "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "startParticleSize",
                    "finishParticleSize", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                    "finishColorRed", "finishColorAlpha", "emitterType", "textureFileName"]
        with tempfile.TemporaryDirectory() as tmp:
            for name in manifest.PARTICLES:
                path = os.path.join(tmp, name)
                with open(path, "w", encoding="utf-8") as fh:
                    fh.write(generate.particle_plist(name))
                data = generate.read_plist(path)
                with self.subTest(name):
                    for key in required:
                        self.assertIn(key, data)
                    self.assertEqual(data["emitterType"], 0)
                    self.assertIn(data["textureFileName"], manifest.FILES)
                    self.assertGreater(data["duration"], 0)


class ManifestTest(unittest.TestCase):
    def test_every_frame_has_a_drawing_of_its_language(self):
        for name, entry in manifest.SHEETS.items():
            for frame in entry["frames"]:
                did = generate.resolve_frame(frame, entry["lang"])
                with self.subTest(sheet=name, frame=frame):
                    self.assertIn(did, manifest.DRAWINGS)
                    if "@" in did:
                        self.assertEqual(manifest.DRAWINGS[did]["lang"], entry["lang"])

    def test_language_dependent_names_live_only_in_language_sheets(self):
        shared = {d.split("@")[0] for d in manifest.DRAWINGS if "@" in d}
        for name, entry in manifest.SHEETS.items():
            if entry["lang"] is None:
                self.assertFalse(shared & set(entry["frames"]), name)
        self.assertFalse(shared & set(manifest.FILES))

    def test_variants_carry_different_text(self):
        for did, recipe in manifest.DRAWINGS.items():
            if did.endswith("@en"):
                other = manifest.DRAWINGS[did[:-3] + "@zh"]
                self.assertNotEqual(recipe.get("text"), other.get("text"), did)
        pairs = [("_en.png", "_cn.png"), ("_EN.png", "_CH.png")]
        for name in manifest.FILES:
            for en, zh in pairs:
                if name.endswith(en):
                    twin = name[:-len(en)] + zh
                    self.assertIn(twin, manifest.DRAWINGS, name)
                    self.assertEqual(manifest.DRAWINGS[name]["lang"], "en")
                    self.assertEqual(manifest.DRAWINGS[twin]["lang"], "zh")

    def test_character_map_cells(self):
        font = manifest.DRAWINGS["number.png"]
        cw, ch = font["cell"]
        self.assertEqual((cw, ch), (46, 64))
        self.assertEqual(font["size"], [cw * len(font["chars"]), ch])
        self.assertEqual(font["chars"][0], "0")

    def test_every_drawing_makes_well_formed_svg(self):
        known = generate.kinds()
        nodes = generate.map_nodes(None)
        for did, recipe in manifest.DRAWINGS.items():
            with self.subTest(did):
                if recipe["kind"] != "map":
                    self.assertIn(recipe["kind"], known)
                root = ET.fromstring(generate.drawing_svg(recipe, nodes))
                w, h = recipe["size"]
                self.assertEqual((root.get("width"), root.get("height")), (str(w), str(h)))


class PhoneShapeTest(unittest.TestCase):
    """Pictures shown whole-screen fit every portrait shape from 2:3 to 9:20."""
    FLATTEST, TALLEST = 480, 320 * 20 / 9  # design heights in points, 320 wide

    def test_backdrops_cover_the_tallest_phone(self):
        for name, scale in (("choose_bg.png", 1.0), ("bg.png", 1.0), ("load.png", art_shapes.SPLASH_SCALE)):
            with self.subTest(name):
                w, h = manifest.DRAWINGS[name]["size"]
                self.assertGreaterEqual(w / 2 * scale, 320)
                self.assertGreaterEqual(h / 2 * scale, self.TALLEST)

    def test_the_splash_title_stays_on_the_flattest_screen(self):
        recipe = manifest.DRAWINGS["load.png"]
        w, h = recipe["size"]
        scale = art_shapes.SPLASH_SCALE
        # The title is as wide as its share of the picture, centred; on screen
        # the picture is scaled and centred, so only the middle of it shows.
        title_points = recipe["title_share"] * w / 2 * scale
        self.assertLessEqual(title_points, 320 * 0.95)
        visible_rows = self.FLATTEST / scale * 2  # picture pixels shown on a 320 x 480 screen
        top_shown = (h - visible_rows) / 2
        title_row = h * 0.36
        self.assertGreater(title_row - top_shown, 0.1 * visible_rows)


class PictureFieldsTest(unittest.TestCase):
    """The fields that labels are written into lie inside their pictures and apart."""

    def test_fields_lie_inside_their_pictures_and_apart(self):
        fields = generate.picture_fields()
        for name in ("cloud_en.png", "sailup_cn.png", "mytop_en.png", "paihangbangdiban_cn.png", "score_frame.png"):
            self.assertIn(name, fields)
        for name, rects in fields.items():
            w, h = manifest.DRAWINGS[name]["size"]
            boxes = [(r["x"], r["y"], r["x"] + r["width"], r["y"] + r["height"]) for r in rects]
            for x0, y0, x1, y1 in boxes:
                with self.subTest(name):
                    self.assertTrue(0 <= x0 < x1 <= w / 2 and 0 <= y0 < y1 <= h / 2, (x0, y0, x1, y1))
            for i, a in enumerate(boxes):
                for b in boxes[i + 1:]:
                    self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3], f"{name}: {a} {b}")

    def test_the_banner_holds_seven_digits_of_score(self):
        # 18-point bold digits are about 12.5 points wide; the score is written from 12/25 of the width.
        score = generate.picture_fields()["cloud_en.png"][1]
        self.assertGreaterEqual(score["x"] + score["width"] - 320 * 12 / 25, 7 * 12.5 + 2)


class MapNodesTest(unittest.TestCase):
    def test_positions_file_is_used_and_a_broken_one_ignored(self):
        with tempfile.TemporaryDirectory() as tmp:
            table = {str(i): {"x": "100", "y": str(50.0 * i)} for i in range(1, 61)}
            with open(os.path.join(tmp, "MapList.plist"), "w", encoding="utf-8") as fh:
                fh.write(generate.plist_xml(table))
            with open(os.path.join(tmp, "MapList1.plist"), "w", encoding="utf-8") as fh:
                fh.write("<plist><dict><key>61</key>")
            stderr = sys.stderr
            sys.stderr = io.StringIO()
            try:
                nodes = generate.map_nodes(tmp)
                logged = sys.stderr.getvalue()
            finally:
                sys.stderr = stderr
        self.assertEqual(nodes[1][0], (100.0, 50.0))
        self.assertEqual(len(nodes[1]), 60)
        self.assertEqual(nodes[2], generate.map_nodes(None)[2])
        self.assertIn("MapList1.plist", logged)


class SoundTest(unittest.TestCase):
    def test_sounds_are_wav_and_repeatable(self):
        rate = manifest.SAMPLE_RATE
        for name, entry in manifest.SOUNDS.items():
            with self.subTest(name):
                data = audio.make(entry, rate)
                self.assertEqual(data, audio.make(entry, rate))
                with wave.open(io.BytesIO(data)) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, rate))
                    seconds = w.getnframes() / rate
                if entry["recipe"] == "music":
                    self.assertAlmostEqual(seconds, entry["seconds"], places=3)
                else:
                    self.assertLess(seconds, 3.0)


class CheckTest(unittest.TestCase):
    def test_empty_folder_lists_everything_missing(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = io.StringIO()
            stdout = sys.stdout
            sys.stdout = out
            try:
                rc = generate.check(tmp)
            finally:
                sys.stdout = stdout
        lines = out.getvalue().splitlines()
        self.assertEqual(rc, 1)
        self.assertIn("missing: number.png", lines)
        self.assertIn("missing: AnimtNode1.plist", lines)
        self.assertIn("missing: StarEmit1.plist", lines)
        self.assertIn("missing: 20thbold.ttf", lines)
        self.assertIn("missing: timeup.wav", lines)

    def test_frame_outside_its_texture_is_reported(self):
        tw, th, pos = generate.sheet_layout("TipNode.plist")
        moved = dict(pos)
        moved["tip1.png"] = (tw - 10, 2)
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "TipNode.plist"), "w", encoding="utf-8") as fh:
                fh.write(generate.sheet_plist("TipNode.plist", tw, th, moved))
            with open(os.path.join(tmp, "TipNode.png"), "wb") as fh:
                fh.write(b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", tw, th) + bytes(9))
            out = io.StringIO()
            stdout = sys.stdout
            sys.stdout = out
            try:
                generate.check(tmp)
            finally:
                sys.stdout = stdout
        report = out.getvalue()
        self.assertIn("frame outside its texture: TipNode.plist: tip1.png", report)
        self.assertNotIn("TipNode.plist: tip2.png", report)
        self.assertNotIn("missing: TipNode.plist", report)


if __name__ == "__main__":
    unittest.main()
