#!/usr/bin/env python3
"""Writes the first twenty level files and the HUD's target layout into Resources/.

Each level brings in one new kind of board or target, in the order a player
meets them; the later ones mix what came before. Run it again after editing:
the output is deterministic.

Star thresholds follow the scores of careful play (tests/game/level_bot.h plays
every level): the third star ("score2") at about four fifths of its median
score, the second ("score1") at about half of it. The first ("score") is also a
target and stays low, so that each level is decided by its own kind of target.
A level's moves or seconds and its targets leave careful play a win on most
boards.
"""
import plistlib
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parents[2] / "Resources"


def cells(*pairs):
    return [{"x": x, "y": y} for x, y in pairs]


def level(move=0, time=0, alpha=(5, 0), target=None, **board):
    data = {"mode": {"move": move, "time": time}, "alpha": {"x": alpha[0], "y": alpha[1]}, "target": target}
    data.update(board)
    return data


def target(score, score1, score2, **goals):
    t = {"score": score, "score1": score1, "score2": score2}
    t.update(goals)
    return t


LEVELS = [
    # 1: score only.
    level(move=20, target=target(1400, 4500, 7500)),
    # 2: one colour.
    level(move=20, target=target(1300, 4500, 7000, red=9)),
    # 3: two colours.
    level(move=22, target=target(1300, 4500, 7000, blue=9, green=9)),
    # 4: stones of one hit.
    level(move=22, target=target(1500, 5000, 8000), stone_1=cells((1, 2), (4, 2), (2, 4), (3, 4))),
    # 5: stones of two hits, some placed at random.
    level(move=24, target=target(1100, 4000, 6000, yellow=8),
          stone_2=cells((0, 3), (5, 3), (-1, 0), (-1, 0))),
    # 6: stones of three hits among easier ones.
    level(move=25, target=target(1100, 3500, 6000),
          stone_1=cells((1, 1), (4, 1)), stone_3=cells((2, 3), (3, 3))),
    # 7: fences.
    level(move=24, alpha=(0, 0), target=target(900, 3000, 4500, pink=9),
          fence=cells((2, 5), (3, 5), (0, 3), (5, 3))),
    # 8: roped pigs.
    level(move=24, target=target(1300, 4500, 7000, red=8), rope_pig=[{}, {}, {}]),
    # 9: chained pigs.
    level(move=26, target=target(1500, 5000, 8000, blue=8), chain_pig=[{}, {}], rope_pig=[{}]),
    # 10: a white pig to bring down.
    level(move=25, target=target(1400, 4500, 7500, white=1), white_pig=1),
    # 11: count pigs.
    level(move=25, target=target(1600, 5500, 8500, green=8), count_pig=2),
    # 12: a combo target.
    level(move=25, target=target(1600, 5000, 8500, combo=3)),
    # 13: one-colour amount in a single clear.
    level(move=30, target=target(1600, 5500, 8500, amount_number=4, amount_color=2)),
    # 14: a booster target, reachable with the free booster of a big clear.
    level(move=35, target=target(2900, 10000, 15500, props1=1)),
    # 15: the first timed level.
    level(time=60, target=target(1700, 5500, 9000)),
    # 16: timed, with colours.
    level(time=75, alpha=(2, 0), target=target(1900, 6500, 10000, yellow=8, pink=8)),
    # 17: stones behind fences.
    level(move=28, target=target(1400, 4500, 7000, red=8),
          fence=cells((0, 4), (5, 4)), stone_2=cells((1, 4), (4, 4)), stone_1=cells((2, 1), (3, 1))),
    # 18: bound pigs with two colours.
    level(move=30, target=target(1600, 5500, 8500, blue=8, green=8), chain_pig=[{}, {}], rope_pig=[{}, {}]),
    # 19: white pigs and count pigs.
    level(move=36, target=target(1500, 5000, 8000, white=2), white_pig=1, count_pig=3),
    # 20: a timed mix.
    level(time=90, alpha=(3, 0), target=target(2300, 7500, 12000, amount_number=4, amount_color=1, combo=3),
          stone_1=cells((1, 2), (4, 2)), stone_3=cells((-1, 0),), fence=cells((0, 6), (5, 6))),
]

# Places in the HUD's target row (points, relative to the row): one per target, left to right.
TIP_POSITIONS = [{"x": 30 + 50 * i, "y": 0} for i in range(6)]


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else RESOURCES
    out.mkdir(parents=True, exist_ok=True)
    for number, data in enumerate(LEVELS, start=1):
        with open(out / f"level{number}.plist", "wb") as f:
            plistlib.dump(data, f, sort_keys=True)
    with open(out / "Tip_Position.plist", "wb") as f:
        plistlib.dump(TIP_POSITIONS, f)


if __name__ == "__main__":
    main()
