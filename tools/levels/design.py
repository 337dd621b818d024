"""The design table of the 120 levels: what each level brings, its kind of
limit, the casual player's win rate it aims for, and the board it starts from.

The moves (or seconds) and the score thresholds are not written here: the
tuner measures them (tuning.json). Everything here is deterministic.
"""
import random

LEVELS = 120
GROUP = 10

# The casual player's win rate aimed for at each place of a group of ten, from
# level 21 on: a fall from an easy opener to the hardest level at the tenth,
# with a breather after the fifth.
GROUP_CURVE = [0.80, 0.75, 0.67, 0.58, 0.50, 0.74, 0.47, 0.38, 0.30, 0.25]
# Levels 1-10 teach the game: nearly always won.
BEGINNER_LEVELS = range(1, 11)
BEGINNER_AIM = 0.93
BEGINNER_FLOOR = 0.80
# Levels 11-20: the same fall as later, milder.
SECOND_GROUP_CURVE = [0.80, 0.80, 0.80, 0.80, 0.80, 0.80, 0.62, 0.55, 0.48, 0.40]
# The casual player's win rate at least where something new first appears.
INTRO_AIM = 0.83
INTRO_FLOOR = 0.75
# Allowed distance between the casual player's measured win rate and its aim.
BAND = 0.10
# The expert wins every level at least this often (every tenth level a little less),
# and from level 11 on at least this much more often than the casual player.
EXPERT_FLOOR = 0.85
EXPERT_FLOOR_TENTH = 0.65
SKILL_GAP = 0.15
SKILL_FROM = 11
# The first levels are short.
SHORT_LEVELS = range(1, 6)
SHORT_MOVES = 20

# The mechanics, with the name the report marks them by.
MECHANICS = {
    "score": "score only",
    "colour": "colours",
    "stone1": "stones (1 hit)",
    "stone2": "stones (2 hits)",
    "stone3": "stones (3 hits)",
    "fence": "fences",
    "rope": "roped pigs",
    "chain": "chained pigs",
    "white": "white pigs",
    "count": "count pigs",
    "combo": "combo",
    "amount": "one-colour amount",
    "props1": "booster uses",
    "timed": "timed",
}

COLOURS = ["red", "yellow", "blue", "green", "pink"]


def aim(level):
    """The casual player's win rate aimed for."""
    if level in BEGINNER_LEVELS:
        return BEGINNER_AIM
    place = (level - 1) % GROUP
    return (SECOND_GROUP_CURVE if level <= 2 * GROUP else GROUP_CURVE)[place]


def expert_floor(level):
    floor = EXPERT_FLOOR_TENTH if level % GROUP == 0 else EXPERT_FLOOR
    return floor


def cells(*pairs):
    return [{"x": x, "y": y} for x, y in pairs]


# The first twenty levels: one new thing each, then small mixes. Boards as they
# were first written, the first targets smaller for beginners; "fixed_limit"
# where other tools rely on the length.
FIRST = {
    1: dict(mechanics=["score"], alpha=(5, 0), fixed_limit=20),
    2: dict(mechanics=["colour"], alpha=(5, 0), target=dict(red=3)),
    3: dict(mechanics=["colour"], alpha=(5, 0), target=dict(blue=3, green=3)),
    4: dict(mechanics=["stone1"], alpha=(5, 0), board=dict(stone_1=cells((1, 2), (4, 2), (2, 4), (3, 4)))),
    5: dict(mechanics=["stone2"], alpha=(5, 0), board=dict(stone_2=cells((0, 3), (5, 3), (-1, 0), (-1, 0)))),
    6: dict(mechanics=["white"], alpha=(5, 0), target=dict(white=1), board=dict(white_pig=1)),
    7: dict(mechanics=["fence", "colour"], alpha=(0, 0), target=dict(pink=9),
            board=dict(fence=cells((2, 5), (3, 5), (0, 3), (5, 3)))),
    8: dict(mechanics=["rope", "colour"], alpha=(5, 0), target=dict(red=8), board=dict(rope_pig=[{}, {}, {}])),
    9: dict(mechanics=["colour", "stone1", "fence"], alpha=(5, 0), target=dict(blue=8, yellow=8),
            board=dict(stone_1=cells((1, 1), (4, 1)), fence=cells((2, 5), (3, 5)))),
    10: dict(mechanics=["white"], alpha=(5, 0), target=dict(white=1), board=dict(white_pig=1)),
    11: dict(mechanics=["count", "colour"], alpha=(5, 0), target=dict(green=8), board=dict(count_pig=2)),
    12: dict(mechanics=["chain", "colour"], alpha=(5, 0), target=dict(blue=8), board=dict(chain_pig=[{}, {}], rope_pig=[{}])),
    13: dict(mechanics=["combo"], alpha=(5, 0), target=dict(combo=3)),
    14: dict(mechanics=["props1"], alpha=(5, 0), target=dict(props1=1)),
    15: dict(mechanics=["amount"], alpha=(5, 0), target=dict(amount_number=4, amount_color=2)),
    16: dict(mechanics=["timed"], alpha=(2, 0), timed=True),
    17: dict(mechanics=["fence", "stone2", "stone1", "colour"], alpha=(5, 0), target=dict(red=8),
             board=dict(fence=cells((0, 4), (5, 4)), stone_2=cells((1, 4), (4, 4)), stone_1=cells((2, 1), (3, 1)))),
    18: dict(mechanics=["chain", "rope", "colour"], alpha=(5, 0), target=dict(blue=8, green=8),
             board=dict(chain_pig=[{}, {}], rope_pig=[{}, {}])),
    19: dict(mechanics=["white", "count"], alpha=(5, 0), target=dict(white=2), board=dict(white_pig=1, count_pig=3)),
    20: dict(mechanics=["timed", "amount", "combo", "stone1", "stone2", "fence"], alpha=(3, 0), timed=True,
             target=dict(amount_number=4, amount_color=1, combo=3),
             board=dict(stone_1=cells((1, 2), (4, 2)), stone_2=cells((-1, 0),), fence=cells((0, 6), (5, 6)))),
}

# Openers of the later groups: something new (or a new size of something
# known) shown alone on an easy level.
OPENERS = {
    21: ["stone3"],
    31: ["props1"],
    41: ["stone2"],
    51: ["chain"],
    61: ["white"],
    71: ["count"],
    81: ["amount"],
    91: ["fence"],
    101: ["props1"],
    111: ["timed", "combo"],
}

# What the later levels mix, drawn in turn so that each comes back often.
MIX_POOL = ["colour", "stone1", "stone2", "fence", "rope", "chain", "white", "count", "combo", "amount",
            "stone3", "props1", "colour", "timed"]


# Later levels whose drawn obstacles left too little of the board to play with: at most this
# many of each list (the lab's casual player and expert met their targets too seldom).
OBSTACLE_CAPS = {
    36: {"stone_2": 3},
    58: {"stone_3": 3, "stone_2": 2},
    96: {"stone_3": 2},
    99: {"stone_1": 3},
    118: {"stone_2": 3},
}


def later_mechanics(level):
    if level in OPENERS:
        return list(OPENERS[level])
    place = (level - 1) % GROUP
    group = (level - 1) // GROUP
    rng = random.Random(level * 7919)
    # More things at once further into a group and further into the game.
    count = 1 + (place >= 3) + (place >= 7) + (group >= 6 and place >= 5)
    start = (level * 5) % len(MIX_POOL)
    chosen = []
    offset = 0
    while len(chosen) < count:
        name = MIX_POOL[(start + offset * 3 + rng.randrange(2)) % len(MIX_POOL)]
        offset += 1
        # A white pig needs time and a clear way down: no timed levels, no fences with it.
        clashes = {"timed": {"white"}, "white": {"timed", "fence"}, "fence": {"white"}}
        if name not in chosen and not clashes.get(name, set()) & set(chosen):
            chosen.append(name)
    return chosen


def free_cells(alpha, taken):
    return [(x, y) for x in range(6) for y in range(1, 7) if (x, y) != tuple(alpha) and (x, y) not in taken]


def later_board(level, mechanics):
    """Board keys and targets of a later level, drawn from the level's own seed."""
    rng = random.Random(level)
    group = (level - 1) // GROUP
    opener = level in OPENERS
    size = 0 if opener else (level - 1) % GROUP  # 0..9, how far into the group
    alpha = rng.choice([(5, 0), (0, 0), (2, 0), (3, 0), (5, 7), (0, 7)])
    board, target, taken = {}, {}, set()

    def place(n, symmetric=True):
        spots = []
        while len(spots) < n:
            options = free_cells(alpha, taken)
            x, y = rng.choice(options)
            pair = (5 - x, y)
            spots.append((x, y))
            taken.add((x, y))
            if symmetric and len(spots) < n and pair not in taken and pair != tuple(alpha) and pair[0] != x:
                spots.append(pair)
                taken.add(pair)
        return cells(*spots)

    for name in mechanics:
        if name == "colour":
            for colour in rng.sample(COLOURS, 1 + (size >= 4) + (group >= 8 and size >= 7)):
                target[colour] = 9 + group + size // 2
        elif name in ("stone1", "stone2", "stone3"):
            hits = int(name[-1])
            n = 2 + (size + group) // 4
            key = "stone_%d" % hits
            board[key] = place(min(n, 6))
            if rng.random() < 0.5:
                board[key].append({"x": -1, "y": 0})
        elif name == "fence":
            board["fence"] = place(2 + 2 * (size >= 5))
        elif name == "rope":
            board["rope_pig"] = [{} for _ in range(2 + size // 3)]
            target.setdefault(rng.choice(COLOURS), 9 + group + size // 2)
        elif name == "chain":
            board["chain_pig"] = [{} for _ in range(1 + size // 3 + (opener and group >= 5))]
            target.setdefault(rng.choice(COLOURS), 9 + group + size // 2)
        elif name == "white":
            board["white_pig"] = 1
            # A second white pig only where nothing stands in its way down.
            target["white"] = 1 + ((opener and group >= 6) or (group >= 8 and size <= 6 and "fence" not in mechanics
                                                                and not any(m.startswith("stone") for m in mechanics)))
        elif name == "count":
            board["count_pig"] = 2 + size // 3 + (opener and group >= 6) * 2
        elif name == "combo":
            target["combo"] = 4 + (group >= 3) + (size >= 6 and group >= 7)
        elif name == "amount":
            target["amount_number"] = 5 if (group >= 9 and size >= 6 and "timed" not in mechanics) else 4
            target["amount_color"] = rng.randint(1, 5)
        elif name == "props1":
            # Boosters come from big clears only: more than one use is a long wait.
            target[name] = 1
    for key, cap in OBSTACLE_CAPS.get(level, {}).items():
        board[key] = board[key][:cap]
    # An obstacle next to the alpha piece boxes it in at once: such a cell moves elsewhere.
    near = {(alpha[0] + dx, alpha[1] + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    moves = random.Random(level * 31 + 1)
    used = {(c["x"], c["y"]) for key in ("fence", "stone_1", "stone_2", "stone_3") for c in board.get(key, [])}
    for key in ("fence", "stone_1", "stone_2", "stone_3"):
        for c in board.get(key, []):
            if (c["x"], c["y"]) in near:
                spots = [cell for cell in free_cells(alpha, used) if cell not in near]
                c["x"], c["y"] = moves.choice(spots)
                used.add((c["x"], c["y"]))
    # The game places the obstacle lists in this order, a random cell as it comes: a random
    # element before a later list's own cells could take one of them.
    order = [key for key in ("fence", "stone_1", "stone_2", "stone_3") if key in board]
    for key in order[:-1]:
        board[key] = [c for c in board[key] if c["x"] != -1]
    return dict(alpha=alpha, board=board, target=target)


def design(level):
    """The design of one level: mechanics, limit kind, aim, alpha, board and non-score targets."""
    if level in FIRST:
        entry = dict(FIRST[level])
        entry.setdefault("target", {})
        entry.setdefault("board", {})
        entry["timed"] = entry.get("timed", False)
    else:
        mechanics = later_mechanics(level)
        entry = dict(mechanics=mechanics, timed="timed" in mechanics, **later_board(level, mechanics))
    entry["level"] = level
    entry["aim"] = aim(level)
    if not any(m != "timed" for m in entry["mechanics"]):
        entry["mechanics"] = entry["mechanics"] + ["score"]
    return entry


def all_designs():
    designs = [design(level) for level in range(1, LEVELS + 1)]
    # A level that brings something for the first time is an easy one.
    seen = set()
    for entry in designs:
        new = set(entry["mechanics"]) - seen - {"score"}
        if new:
            entry["aim"] = max(entry["aim"], INTRO_AIM)
            entry["introduces"] = sorted(new)
        seen |= set(entry["mechanics"])
    return designs
