#!/usr/bin/env python3
"""Writes the weekly leaderboards of the two score modes into Resources/.

"BoardList.plist" (60-second mode) and "BoardList2.plist" (100-move mode) are
rosters of invented players, best first, with English and Chinese names.
"BoardWeek.plist" picks for each day of the week (Monday first) ten 1-based
roster indices, listed best first, so that every day shows another board of
the same week. The scores follow what careful play reaches in each mode: a
beginner's game lands well below the tenth row, a strong game can reach the
table. Run it again after editing; the output is deterministic.
"""
import plistlib
import random
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "Resources"

NAMES = [
    "Mia", "小明", "Oliver", "花花", "Lucas", "Ava", "阿强", "Noah", "Sophie", "小雨",
    "Ethan", "Chloe", "大熊", "Liam", "Emma", "猪猪侠", "Jack", "Lily", "小飞", "Leo",
    "Grace", "豆豆", "Henry", "Zoe", "阿杰", "Oscar", "Ruby", "甜甜", "Max", "Ella",
    "小龙", "Finn", "Isla", "果果", "Theo", "Ivy", "阿福", "Sam", "Nora", "乐乐",
    "Ben", "Luna", "小胖", "Alfie", "Maya", "星星", "Jonah", "Hazel",
]

# (highest, lowest) roster score of each mode, and the seed of its names' order.
# Set from whole games played by a bot through the real game (score_bot_test's
# calibration, 30 seeded games each): a careful 60-second game scores 7400 to
# 24050 (median 13400, 9 in 10 below 19000), a beginner's 150 to 5850 (median
# 1800); a careful 100-move game 24350 to 58200 (median 41000, 9 in 10 below
# 52000), a beginner's 1800 to 10900 (median 4500). So the lowest roster score
# stays well above any beginner's game, a strong game reaches every day's
# table, and the top rows ask for about the bot's very best.
MODES = {
    "BoardList.plist": (24000, 8500, 101),
    "BoardList2.plist": (70000, 26000, 202),
}
DAYS = 7
ROWS = 10


def roster(top, bottom, seed):
    """Every name once, scores falling from top to bottom in uneven whole-50 steps."""
    rng = random.Random(seed)
    names = NAMES[:]
    rng.shuffle(names)
    count = len(names)
    scores = []
    for i in range(count):
        share = (i / (count - 1)) ** 1.3
        score = top - (top - bottom) * share + rng.uniform(-0.01, 0.01) * top
        scores.append(int(score) // 50 * 50)
    scores.sort(reverse=True)
    return [{"name": n, "score": str(s)} for n, s in zip(names, scores)]


def week(size, seed):
    """Seven boards of ten distinct indices, best first; no two days alike."""
    rng = random.Random(seed)
    days = []
    while len(days) < DAYS:
        # Most of a board comes from the upper half of the roster, so the tenth row stays a real goal.
        picks = sorted(rng.sample(range(1, size // 2 + 1), ROWS - 2) + rng.sample(range(size // 2 + 1, size + 1), 2))
        if picks not in days:
            days.append(picks)
    return [[str(i) for i in day] for day in days]


def main():
    sizes = set()
    for name, (top, bottom, seed) in MODES.items():
        rows = roster(top, bottom, seed)
        sizes.add(len(rows))
        with open(RESOURCES / name, "wb") as f:
            plistlib.dump(rows, f, sort_keys=True)
    assert len(sizes) == 1, "both rosters must have the same size: they share the week file"
    with open(RESOURCES / "BoardWeek.plist", "wb") as f:
        plistlib.dump(week(sizes.pop(), 7), f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
