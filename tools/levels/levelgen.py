#!/usr/bin/env python3
"""Designs, measures and proves the 120 levels.

  levelgen.py write                  level files from the design table and tuning.json
  levelgen.py tune   --lab LAB       search each level's moves or seconds and its
                                     score thresholds so that the measured win
                                     rates hit the aims; writes tuning.json and the files
  levelgen.py report --lab LAB       measure every level, write docs/levels.md with its
                                     table (CSV, Markdown) and pictures
  levelgen.py record --lab LAB       record one winning game per level for the tests
  levelgen.py check  [FILES]         name every level file the game would refuse

LAB is the level lab program (build/level_lab). Runs are deterministic: the
games' seeds are fixed, and so is the output.
"""
import argparse
import csv
import io
import json
import math
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import design

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "Resources"
TUNING = Path(__file__).resolve().parent / "tuning.json"
DOCS = ROOT / "docs"
RECORDINGS = ROOT / "tests" / "data" / "level_games.txt"
# Every game of a report, too many rows to keep: beside the build.
GAMES = ROOT / "build" / "level_lab_games.csv"

# The search for each level's limit: a coarse grid of limits, then the
# neighbours of the best one with more games, then the chosen limit with the
# most games for the score thresholds. Tuning seeds are not the report's.
GRID_SEEDS = 40
REFINE_SEEDS = 100
FINAL_SEEDS = 200
TUNE_FIRST_INDEX = 500
FINAL_FIRST_INDEX = 700
FINAL_ROUNDS = 4
# How far below its aim the casual player's fresh games may fall before the level grows a step.
FINAL_SLACK = 0.04
MOVES_GRID = [8, 10, 13, 17, 22, 28, 36, 46, 60]
SECONDS_GRID = [30, 45, 60, 80, 105, 135, 180]
# Where the design's targets ask too much of the casual player, they are made smaller.
TARGET_SCALES = [1.0, 0.7, 0.5, 0.35]
MOVES_RANGE = (8, 60)
SECONDS_RANGE = (30, 180)
SECONDS_STEP = 5
# Safety the tuner keeps above the hard floors: the report's seeds are not the tuner's.
FLOOR_MARGIN = 0.02
SCORE_STEP = 50
MIN_SCORE = 100
# No two star thresholds closer than this ratio.
STAR_RATIO = 1.1

REPORT_SEEDS = 200
PLAYERS = ("casual", "expert", "novice")
TUNED_PLAYERS = ["casual", "expert"]

def log(*parts):
    print("levelgen:", *parts, file=sys.stderr, flush=True)


# ------------------------------------------------------------------ files

COLOUR_TARGETS = ("red", "yellow", "blue", "green", "pink")
# Scaled targets never ask for less than this.
MIN_COLOUR_TARGET = 3
MIN_COMBO_TARGET = 3
MIN_AMOUNT_TARGET = 3


def scaled_targets(target, scale):
    """The design's targets made smaller by `scale`: colour counts and combos; a second white pig
    goes first, and the one-colour amount loses a pig."""
    if scale >= 1.0:
        return dict(target)
    scaled = dict(target)
    for key in COLOUR_TARGETS:
        if key in scaled:
            scaled[key] = max(min(MIN_COLOUR_TARGET, scaled[key]), int(round(scaled[key] * scale)))
    if "combo" in scaled:
        scaled["combo"] = max(min(MIN_COMBO_TARGET, scaled["combo"]), int(round(scaled["combo"] * scale)))
    if scaled.get("white", 0) > 1 and scale < 0.75:
        scaled["white"] = 1
    # One clear of this many of a colour: a little fewer when much smaller targets are asked for.
    if scaled.get("amount_number", 0) > MIN_AMOUNT_TARGET and scale <= 0.5:
        scaled["amount_number"] -= 1
    return scaled


def level_data(entry, tuned):
    limit = tuned["limit"]
    target = scaled_targets(entry["target"], tuned.get("scale", 1.0))
    data = {
        "mode": {"move": 0 if entry["timed"] else limit, "time": limit if entry["timed"] else 0},
        "alpha": {"x": entry["alpha"][0], "y": entry["alpha"][1]},
        "target": dict(target, score=tuned["score"], score1=tuned["score1"], score2=tuned["score2"]),
    }
    data.update(entry["board"])
    return data


def write_level(folder, level, data):
    with open(Path(folder) / f"level{level}.plist", "wb") as f:
        plistlib.dump(data, f, sort_keys=True)


def level_file_problem(path):
    """Why the game would refuse the level file, or None."""
    name = Path(path).name
    try:
        with open(path, "rb") as f:
            data = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as error:
        return f"{name}: cannot be read ({error})"
    if not isinstance(data, dict):
        return f"{name}: not a dictionary"
    for key in ("mode", "alpha", "target"):
        if key not in data:
            return f'{name}: no "{key}"'
        if not isinstance(data[key], dict):
            return f'{name}: "{key}" is not a dictionary'
    try:
        x, y = int(data["alpha"].get("x", 0)), int(data["alpha"].get("y", 0))
    except (TypeError, ValueError):
        return f'{name}: "alpha" is not a cell'
    if not (0 <= x < 6 and 0 <= y < 8):
        return f'{name}: "alpha" ({x}, {y}) is off the board'
    return None


def check_files(paths):
    """The level numbers of the files that can be played; the others are named and skipped."""
    good = []
    for path in paths:
        problem = level_file_problem(path)
        if problem:
            log(problem + "; skipped")
        else:
            good.append(int(Path(path).stem[len("level"):]))
    return good


def load_tuning():
    if TUNING.exists():
        return {int(k): v for k, v in json.loads(TUNING.read_text()).items()}
    return {}


def save_tuning(tuning):
    TUNING.write_text(json.dumps({str(k): tuning[k] for k in sorted(tuning)}, indent=1, sort_keys=True) + "\n")


def write_all(tuning, folder=RESOURCES):
    """The level files, and nothing else: the other content is not the generator's."""
    for entry in design.all_designs():
        write_level(folder, entry["level"], level_data(entry, tuning[entry["level"]]))


# ------------------------------------------------------------------ the lab

def run_lab(lab, levels, seeds, players, levels_dir=None, jobs=6, first_index=0):
    """Rows of the lab's CSV for every level, player and seed, from `jobs` processes."""
    levels = sorted(levels)
    chunks = [chunk for chunk in (levels[i::jobs] for i in range(jobs)) if chunk]
    rows = []
    with tempfile.TemporaryDirectory(prefix="levelgen-lab-") as folder:
        procs = []
        for i, chunk in enumerate(chunks):
            out = Path(folder) / f"games{i}.csv"
            cmd = [str(lab), "--levels", ",".join(map(str, chunk)), "--seeds", str(seeds),
                   "--first-index", str(first_index), "--players", ",".join(players), "--csv", str(out)]
            if levels_dir:
                cmd += ["--levels-dir", str(levels_dir)]
            procs.append((subprocess.Popen(cmd, stderr=subprocess.PIPE, text=True), out))
        for proc, out in procs:
            _, err = proc.communicate()
            for line in err.splitlines():
                log(line)
            if out.exists():
                with open(out, newline="") as f:
                    rows += list(csv.DictReader(f))
    for row in rows:
        for key in ("level", "seed", "won", "judged", "others_met", "score", "stars", "limit", "swipes", "taps"):
            row[key] = int(row[key])
        row["seconds"] = float(row["seconds"])
    # A game that never ended is a fault of the game, not a loss: no rate or threshold may rest on it.
    never_ended = [row for row in rows if not row["judged"]]
    if never_ended:
        for row in never_ended:
            log(f"level {row['level']} seed {row['seed']} ({row['player']}): the game never ended")
        sys.exit(f"levelgen: {len(never_ended)} games never ended, a fault of the game; mend it and run again")
    return rows


def by_level(rows, player):
    games = {}
    for row in rows:
        if row["player"] == player:
            games.setdefault(row["level"], []).append(row)
    return games


def quantile(values, q):
    values = sorted(values)
    if not values:
        return 0
    at = q * (len(values) - 1)
    low = math.floor(at)
    high = min(low + 1, len(values) - 1)
    return values[low] + (values[high] - values[low]) * (at - low)


def round_to(value, step):
    return int(step * math.floor(value / step))


# ------------------------------------------------------------------ tuning

def round_up_to(value, step):
    return int(step * math.ceil(value / step))


def rate(games, score):
    return sum(g["others_met"] and g["score"] >= score for g in games) / max(1, len(games))


def score_cut(games, share):
    """The highest score target (a multiple of SCORE_STEP, at least MIN_SCORE) that leaves `share` of the games won."""
    need = math.ceil(share * len(games) - 1e-9)
    winners = sorted((g["score"] for g in games if g["others_met"]), reverse=True)
    if need <= 0:
        return round_to(winners[0], SCORE_STEP) if winners else MIN_SCORE
    if len(winners) < need:
        return MIN_SCORE
    return max(MIN_SCORE, round_to(winners[need - 1], SCORE_STEP))


def expert_needs(entry, casual_rate):
    """The expert's win rate a level needs: its floor, and from SKILL_FROM on the skill gap over the casual player."""
    need = design.expert_floor(entry["level"])
    if entry["level"] >= design.SKILL_FROM:
        need = max(need, casual_rate + design.SKILL_GAP)
    return min(1.0, need)


def casual_floor(entry):
    """The casual player's hard lower bound, where the design has one."""
    floor = 0.0
    if entry["level"] in design.BEGINNER_LEVELS:
        floor = design.BEGINNER_FLOOR
    if entry.get("introduces"):
        floor = max(floor, design.INTRO_FLOOR)
    return floor


def judge(entry, casual, expert):
    """The score target for the casual player's aim at one limit, the rates it gives and how far they miss."""
    score = score_cut(casual, entry["aim"])
    c, e = rate(casual, score), rate(expert, score)
    miss = max(0.0, abs(c - entry["aim"]) - 0.02)
    miss += 3 * max(0.0, casual_floor(entry) + FLOOR_MARGIN - c)
    miss += 4 * max(0.0, expert_needs(entry, c) + FLOOR_MARGIN - e)
    return dict(score=score, casual=c, expert=e, miss=miss)


def limit_range(entry):
    low, high = SECONDS_RANGE if entry["timed"] else MOVES_RANGE
    if entry["level"] in design.SHORT_LEVELS and not entry["timed"]:
        high = min(high, design.SHORT_MOVES)
    return low, high


def measure(args, designs, limits, seeds, workdir, first_index=TUNE_FIRST_INDEX):
    """Games of the tuned players for every level at the (limit, target scale) given for it: {level: (casual, expert)}."""
    folder = Path(tempfile.mkdtemp(prefix="limits-", dir=workdir))
    for level, (limit, scale) in limits.items():
        write_level(folder, level, level_data(designs[level], dict(limit=limit, scale=scale, score=0, score1=1, score2=2)))
    rows = run_lab(args.lab, list(limits), seeds, TUNED_PLAYERS, folder, args.jobs, first_index)
    casual, expert = by_level(rows, "casual"), by_level(rows, "expert")
    return {level: (casual.get(level, []), expert.get(level, [])) for level in limits}


def measure_many(args, designs, candidates, seeds, workdir):
    """Measures every level at each of its candidates (limit, scale): {level: {candidate: judgement}}."""
    results = {level: {} for level in candidates}
    rounds = max(len(c) for c in candidates.values())
    for i in range(rounds):
        limits = {level: c[i] for level, c in candidates.items() if i < len(c)}
        for level, (casual, expert) in measure(args, designs, limits, seeds, workdir).items():
            results[level][limits[level]] = judge(designs[level], casual, expert)
    return results


def best_limit(entry, judged):
    """The candidate (limit, scale) that misses least; of those about equal, the one that keeps
    most of the design's targets in the shortest level."""
    low, high = limit_range(entry)

    def cost(candidate):
        limit, scale = candidate
        return (round(judged[candidate]["miss"] / 0.02), 0.5 * (1 - scale) + 0.5 * (limit - low) / max(1, high - low))
    return min(judged, key=cost)


def thresholds(entry, casual, expert):
    """Score target (one star: a win), two stars about the casual player's median winning score,
    three about the expert's; each at least STAR_RATIO above the one before."""
    score = score_cut(casual, entry["aim"])
    casual_wins = [g["score"] for g in casual if g["others_met"] and g["score"] >= score]
    expert_wins = [g["score"] for g in expert if g["others_met"] and g["score"] >= score]
    score1 = max(round_to(quantile(casual_wins, 0.5), SCORE_STEP), round_up_to(score * STAR_RATIO + 1, SCORE_STEP))
    score2 = max(round_to(quantile(expert_wins, 0.5), SCORE_STEP), round_up_to(score1 * STAR_RATIO + 1, SCORE_STEP))
    return score, score1, score2


def tune(args):
    designs = {e["level"]: e for e in design.all_designs()}
    levels = sorted(designs) if not args.levels else parse_levels(args.levels)
    tuning = load_tuning()
    workdir = Path(tempfile.mkdtemp(prefix="levelgen-"))
    began = time.time()

    def fixed_or(level, options):
        return [designs[level]["fixed_limit"]] if designs[level].get("fixed_limit") else options

    # A coarse grid of limits and target scales.
    grid = {}
    for level in levels:
        entry = designs[level]
        low, high = limit_range(entry)
        steps = SECONDS_GRID if entry["timed"] else MOVES_GRID
        limits = fixed_or(level, [lim for lim in steps if low <= lim <= high] or [high])
        # A scale that changes none of the level's targets is not worth a game.
        scales = [sc for sc in TARGET_SCALES if sc == 1.0 or scaled_targets(entry["target"], sc) != entry["target"]]
        grid[level] = [(lim, scale) for scale in scales for lim in limits]
    results = measure_many(args, designs, grid, GRID_SEEDS, workdir)
    log(f"grid: {sum(map(len, grid.values()))} limits measured, {time.time() - began:.0f} s")

    # The limits between the best one's neighbours, at its scale, with more games.
    near = {}
    for level in levels:
        entry = designs[level]
        best, scale = best_limit(entry, results[level])
        step = SECONDS_STEP if entry["timed"] else 1
        low, high = limit_range(entry)
        around = sorted(lim for lim, sc in results[level] if sc == scale)
        at = around.index(best)
        lower = around[at - 1] if at > 0 else max(low, best - 2 * step)
        upper = around[at + 1] if at + 1 < len(around) else min(high, best + 2 * step)
        options = list(range(lower, upper + 1, step))
        # At most seven, evenly spread, the best among them.
        if len(options) > 7:
            options = sorted({options[round(i * (len(options) - 1) / 6)] for i in range(7)} | {best})
        near[level] = [(lim, scale) for lim in fixed_or(level, options)]
    results = measure_many(args, designs, near, REFINE_SEEDS, workdir)
    chosen = {level: best_limit(designs[level], results[level]) for level in levels}
    log(f"refined: {sum(map(len, near.values()))} limits measured, {time.time() - began:.0f} s")

    # The chosen limits once more, with the most games and seeds the choice has not seen (the best
    # of many candidates on the same games looks better than it is). A level whose other targets
    # the casual player now meets too seldom, or where the expert falls short, gets a step longer.
    final = {}
    pending = list(levels)
    for _ in range(FINAL_ROUNDS):
        measured = measure(args, designs, {lv: chosen[lv] for lv in pending}, FINAL_SEEDS, workdir, FINAL_FIRST_INDEX)
        final.update(measured)
        still = []
        for level in pending:
            entry, (limit, scale) = designs[level], chosen[level]
            j = judge(entry, *measured[level])
            step = SECONDS_STEP if entry["timed"] else 1
            short = j["casual"] < entry["aim"] - FINAL_SLACK or j["expert"] < expert_needs(entry, j["casual"])
            if short and not entry.get("fixed_limit") and limit + step <= limit_range(entry)[1]:
                chosen[level] = (limit + step, scale)
                still.append(level)
        pending = still
        if not pending:
            break
    for level in levels:
        casual, expert = final[level]
        score, score1, score2 = thresholds(designs[level], casual, expert)
        limit, scale = chosen[level]
        tuning[level] = dict(limit=limit, scale=scale, score=score, score1=score1, score2=score2)
        j = judge(designs[level], casual, expert)
        log(f"level {level}: {limit} {'s' if designs[level]['timed'] else 'moves'}, targets x{scale}, "
            f"casual {j['casual']:.2f} (aim {designs[level]['aim']:.2f}), expert {j['expert']:.2f}, miss {j['miss']:.2f}")
    shutil.rmtree(workdir, ignore_errors=True)
    save_tuning(tuning)
    write_all(tuning)
    log(f"tuned {len(levels)} levels in {time.time() - began:.0f} s")


# ------------------------------------------------------------------ report

# The suite's quick check: the first seeds of every level, judged against the report's rates.
CHECK_SEEDS = 16
CHECK_TAIL = 1e-4
CHECK_SIGMAS = 3.5
RATES = ROOT / "tests" / "data" / "level_rates.csv"
# The economy: a player starts with these coins, pays this much for a continue
# (5 more moves or 10 more seconds) and earns a bonus on the first win of every tenth level.
START_COINS = 10
CONTINUE_COINS = 5
CONTINUE_MOVES = 5
CONTINUE_SECONDS = 10
BONUS_COINS = 2
ECONOMY_LEVELS = range(1, 41)

COLOUR_KEYS = ("red", "yellow", "blue", "green", "pink")


def mechanics_of(data):
    """What a level file asks for and puts on the board, read from the file itself."""
    target, found = data.get("target", {}), []
    if any(target.get(k, 0) > 0 for k in COLOUR_KEYS):
        found.append("colour")
    for n in (1, 2, 3):
        if data.get(f"stone_{n}"):
            found.append(f"stone{n}")
    for key, name in (("fence", "fence"), ("rope_pig", "rope"), ("chain_pig", "chain")):
        if data.get(key):
            found.append(name)
    if data.get("white_pig", 0) > 0 or target.get("white", 0) > 0:
        found.append("white")
    if data.get("count_pig", 0) > 0:
        found.append("count")
    if target.get("combo", 0) > 0:
        found.append("combo")
    if target.get("amount_number", 0) > 0:
        found.append("amount")
    if any(target.get(f"props{n}", 0) > 0 for n in (1, 2, 3)):
        found.append("props1")
    if data.get("mode", {}).get("time", 0) > 0:
        found.append("timed")
    if not [m for m in found if m != "timed"]:
        found.append("score")
    return found


def read_level(level, folder=RESOURCES):
    with open(Path(folder) / f"level{level}.plist", "rb") as f:
        return plistlib.load(f)


def wilson(wins, n, z=1.96):
    """The 95% Wilson interval of a rate of `wins` in `n`."""
    if n == 0:
        return 0.0, 1.0
    p = wins / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return max(0.0, centre - half), min(1.0, centre + half)


def bands(level, entry, line):
    """What the level misses of the design's goals, in words; empty when it meets them all."""
    misses = []
    c, e = line.get("casual_win", 0), line.get("expert_win", 0)
    if abs(c - entry["aim"]) > design.BAND:
        misses.append(f"casual {c:.2f} not within {design.BAND:.2f} of {entry['aim']:.2f}")
    floor = casual_floor(entry)
    if floor and c < floor:
        misses.append(f"casual {c:.2f} below {floor:.2f}")
    if e < design.expert_floor(level):
        misses.append(f"expert {e:.2f} below {design.expert_floor(level):.2f}")
    if level >= design.SKILL_FROM and round(e - c, 3) < design.SKILL_GAP:
        misses.append(f"expert − casual {e - c:.3f} below {design.SKILL_GAP:.2f}")
    if line.get("expert_score_p10", 1) <= 0:
        misses.append("expert score p10 is 0")
    if line.get("unended", 0):
        misses.append(f"{line['unended']} games did not end")
    if level in design.SHORT_LEVELS and line["limit_kind"] == "move" and line["limit"] > design.SHORT_MOVES:
        misses.append(f"{line['limit']} moves, more than {design.SHORT_MOVES}")
    return misses


def summarise(rows, entry_of):
    summary = []
    games_of = {}
    for row in rows:
        games_of.setdefault((row["level"], row["player"]), []).append(row)
    for level in sorted({r["level"] for r in rows}):
        entry = entry_of[level]
        data = read_level(level)
        target = data["target"]
        line = dict(level=level, mechanics="+".join(mechanics_of(data)),
                    limit_kind="time" if data["mode"].get("time", 0) > 0 else "move",
                    aim=entry["aim"], score=target.get("score", 0), score1=target.get("score1", 0),
                    score2=target.get("score2", 0), unended=0)
        line["limit"] = data["mode"]["time"] if line["limit_kind"] == "time" else data["mode"]["move"]
        for player in PLAYERS:
            games = games_of.get((level, player), [])
            if not games:
                continue
            won = sum(g["won"] for g in games)
            scores = [g["score"] for g in games]
            line[f"{player}_games"] = len(games)
            line[f"{player}_wins"] = won
            line[f"{player}_win"] = round(won / len(games), 3)
            low, high = wilson(won, len(games))
            line[f"{player}_low"], line[f"{player}_high"] = round(low, 3), round(high, 3)
            line[f"{player}_used"] = round(sum(g["swipes"] if g["limit_kind"] == "move" else g["seconds"]
                                               for g in games) / len(games), 1)
            for q in (10, 50, 90):
                line[f"{player}_score_p{q}"] = int(quantile(scores, q / 100))
            for stars in (1, 2, 3):
                line[f"{player}_stars{stars}"] = round(sum(g["stars"] >= stars for g in games) / len(games), 3)
            line["unended"] += sum(not g["judged"] for g in games)
        line["outside"] = "; ".join(bands(level, entry, line))
        line["in_band"] = not line["outside"]
        summary.append(line)
    return summary


def markdown_table(summary):
    head = ("| level | mechanics | limit | aim | casual win (95%) | expert win (95%) | novice win | "
            "expert score p10 / p50 / p90 | stars at | casual stars ≥1/2/3 | in band |\n"
            "|---|---|---|---|---|---|---|---|---|---|---|\n")
    body = ""
    for s in summary:
        body += (f"| {s['level']} | {s['mechanics']} | {s['limit']} {'s' if s['limit_kind'] == 'time' else 'moves'} | "
                 f"{s['aim']:.2f} | {s['casual_win']:.2f} ({s['casual_low']:.2f}–{s['casual_high']:.2f}) | "
                 f"{s['expert_win']:.2f} ({s['expert_low']:.2f}–{s['expert_high']:.2f}) | {s['novice_win']:.2f} | "
                 f"{s['expert_score_p10']} / {s['expert_score_p50']} / {s['expert_score_p90']} | "
                 f"{s['score']} / {s['score1']} / {s['score2']} | "
                 f"{s['casual_stars1']:.2f} / {s['casual_stars2']:.2f} / {s['casual_stars3']:.2f} | "
                 f"{'yes' if s['in_band'] else '**no**: ' + s['outside']} |\n")
    return head + body


def group_table(summary):
    head = ("| levels | casual win (mean) | expert win (mean) | novice win (mean) | casual aim (mean) | outside band |\n"
            "|---|---|---|---|---|---|\n")
    body = ""
    for first in range(1, design.LEVELS + 1, design.GROUP):
        group = [s for s in summary if first <= s["level"] < first + design.GROUP]
        if not group:
            continue
        mean = lambda key: sum(s[key] for s in group) / len(group)
        body += (f"| {first}–{first + design.GROUP - 1} | {mean('casual_win'):.2f} | {mean('expert_win'):.2f} | "
                 f"{mean('novice_win'):.2f} | {mean('aim'):.2f} | {sum(not s['in_band'] for s in group)} |\n")
    return head + body


def place_table(summary):
    """The win rates by place within a group of ten, levels 21 on: the shape of the curve."""
    head = ("| place in the ten | " + " | ".join(str(p) for p in range(1, design.GROUP + 1)) + " |\n|---|" +
            "---|" * design.GROUP + "\n")
    body = ""
    later = [s for s in summary if s["level"] > 2 * design.GROUP]
    for key, name in (("casual_win", "casual"), ("expert_win", "expert"), ("novice_win", "novice"), ("aim", "casual aim")):
        cells = []
        for place in range(design.GROUP):
            values = [s[key] for s in later if (s["level"] - 1) % design.GROUP == place]
            cells.append(f"{sum(values) / len(values):.2f}" if values else "–")
        body += f"| {name} | " + " | ".join(cells) + " |\n"
    return head + body


def star_spread(summary):
    """The smallest ratios between neighbouring star thresholds."""
    first = min(s["score1"] / max(1, s["score"]) for s in summary)
    second = min(s["score2"] / max(1, s["score1"]) for s in summary)
    return first, second


def binomial_tails(k, n, p):
    """P(X <= k) and P(X >= k) for X ~ Binomial(n, p)."""
    pmf = [math.comb(n, i) * p ** i * (1 - p) ** (n - i) for i in range(n + 1)]
    return sum(pmf[: k + 1]), sum(pmf[k:])


def check_rate(wins, games):
    """The report's rate as the suite's check uses it: never exactly 0 or 1."""
    return (wins + 0.5) / (games + 1)


def quick_check(rows, summary):
    """The suite's check on the report's own games: what it would say now (empty: it passes)."""
    faults = []
    by = {s["level"]: s for s in summary}
    firsts = {}
    for r in rows:
        if r["seed"] % 1000 < CHECK_SEEDS:
            firsts.setdefault((r["level"], r["player"]), []).append(r["won"])

    def outside(total, expected, variance):
        return abs(total - expected) > CHECK_SIGMAS * math.sqrt(variance) + 0.5

    groups = {}
    for level, s in sorted(by.items()):
        pooled = [0, 0.0, 0.0]
        for player in PLAYERS:
            games = firsts.get((level, player), [])
            p = check_rate(s[f"{player}_wins"], s[f"{player}_games"])
            k, n = sum(games), len(games)
            low, high = binomial_tails(k, n, p)
            if min(low, high) < CHECK_TAIL:
                faults.append(f"level {level} {player}: {k} of {n} at rate {p:.3f}")
            for tally in (pooled, groups.setdefault((player, (level - 1) // design.GROUP), [0, 0.0, 0.0])):
                tally[0] += k
                tally[1] += n * p
                tally[2] += n * p * (1 - p)
        if outside(*pooled):
            faults.append(f"level {level}: {pooled[0]} wins, {pooled[1]:.1f} expected")
    for (player, group), tally in sorted(groups.items()):
        if outside(*tally):
            faults.append(f"levels {group * 10 + 1}-{group * 10 + 10} {player}: {tally[0]} wins, {tally[1]:.1f} expected")
    return faults


def economy(casual, extended):
    """Coins a casual player holds after each level, continuing once whenever a level is lost and
    coins allow: one simulated player per report seed, each taking the seeds in turn from its own."""
    players = sorted({r["seed"] % 1000 for r in casual})
    won = {(r["level"], r["seed"] % 1000): r["won"] for r in casual}
    won_on = {(r["level"], r["seed"] % 1000): r["won"] for r in extended}
    seeds = len(players)
    coins_after = {level: [] for level in ECONOMY_LEVELS}
    tries_of = {level: [] for level in ECONOMY_LEVELS}
    for first in players:
        coins, index = START_COINS, first
        for level in ECONOMY_LEVELS:
            tries = 0
            while True:
                tries += 1
                seed = index % seeds
                index += 1
                if won.get((level, seed)):
                    break
                if coins >= CONTINUE_COINS:
                    coins -= CONTINUE_COINS
                    if won_on.get((level, seed)):
                        break
                if tries > 1000:
                    break
            if level % design.GROUP == 0:
                coins += BONUS_COINS
            coins_after[level].append(coins)
            tries_of[level].append(tries)
    return coins_after, tries_of


def report(args):
    entry_of = {e["level"]: e for e in design.all_designs()}
    paths = [RESOURCES / f"level{lv}.plist" for lv in parse_levels(args.levels or "1-120")]
    levels = check_files(paths)
    began = time.time()
    rows = run_lab(args.lab, levels, args.seeds, PLAYERS, None, args.jobs)
    wall = time.time() - began
    # The same casual games with a continue's moves or seconds added, for the economy.
    with tempfile.TemporaryDirectory(prefix="levelgen-continue-") as folder:
        for level in ECONOMY_LEVELS:
            data = read_level(level)
            mode = data["mode"]
            if mode.get("time", 0) > 0:
                mode["time"] += CONTINUE_SECONDS
            else:
                mode["move"] += CONTINUE_MOVES
            write_level(folder, level, data)
        extended = run_lab(args.lab, list(ECONOMY_LEVELS), args.seeds, ["casual"], folder, args.jobs)
    out = DOCS / "levels"
    out.mkdir(parents=True, exist_ok=True)
    summary = summarise(rows, entry_of)
    with open(out / "levels.csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(summary[0].keys()))
        writer.writeheader()
        writer.writerows(summary)
    with open(RATES, "w", newline="") as f:
        f.write("# Win rates of the level report (levelgen.py report), read by the suite's quick lab check.\n")
        f.write("level,player,games,wins\n")
        for s in summary:
            for player in PLAYERS:
                f.write(f"{s['level']},{player},{s[player + '_games']},{s[player + '_wins']}\n")
    GAMES.parent.mkdir(parents=True, exist_ok=True)
    with open(GAMES, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=["level", "player", "seed", "won", "judged", "score", "stars", "swipes",
                                               "taps", "seconds", "unmet"], extrasaction="ignore")
        writer.writeheader()
        writer.writerows(rows)
    coins, tries = economy([r for r in rows if r["player"] == "casual" and r["level"] in ECONOMY_LEVELS], extended)
    import plots
    plots.curve(summary, out / "difficulty_curve.png")
    plots.scores(rows, summary, out / "score_stars.png")
    plots.coins(coins, out / "coins.png")
    faults = quick_check(rows, summary)
    for fault in faults:
        log("the suite's quick check would fail: " + fault)
    write_doc(summary, rows, wall, args.jobs, args.seeds, coins, tries, faults)
    log(f"{len(rows)} games in {wall:.0f} s on {args.jobs} processes")


def economy_table(coins, tries):
    head = "| after level | 5 | 10 | 15 | 20 | 25 | 30 | 35 | 40 |\n|---|---|---|---|---|---|---|---|---|\n"
    marks = [5, 10, 15, 20, 25, 30, 35, 40]
    rows = [("median coins", lambda lv: f"{quantile(coins[lv], 0.5):.0f}"),
            ("players with fewer than 5 coins", lambda lv: f"{sum(c < CONTINUE_COINS for c in coins[lv]) / len(coins[lv]):.0%}"),
            ("mean tries of the level", lambda lv: f"{sum(tries[lv]) / len(tries[lv]):.2f}")]
    return head + "".join(f"| {name} | " + " | ".join(cell(lv) for lv in marks) + " |\n" for name, cell in rows)


def write_doc(summary, rows, wall, jobs, seeds, coins, tries, faults):
    outside = [s for s in summary if not s["in_band"]]
    unended = sum(s["unended"] for s in summary)
    spread1, spread2 = star_spread(summary)
    outside_list = "".join(f"- level {s['level']}: {s['outside']}\n" for s in outside) or "- none\n"
    text = f"""# The levels

The level mode has 120 levels on two map parts of 60. They are written by
`tools/levels/levelgen.py` from a design table (`tools/levels/design.py`: per
level its mechanics, limit kind, board and the casual player's win rate aimed
for) and the measured tuning (`tools/levels/tuning.json`: moves or seconds,
score thresholds). The level lab (`build/level_lab`, built with the game)
plays each level headless through the real game layer and touch path with
three players:

- the **casual** player plays as most people do, and the curve is aimed at it:
  it looks one swipe ahead on the board's own queries (the line shift, the run
  search and gravity on a scratch board, never the next refill) and takes the
  swipe that does most for what the level still needs now (clears of a target
  colour, stones hit, white pigs brought lower, count pigs, the one-colour
  amount, longer cascades for combos); when nothing helps it swipes at random;
  it fires a booster piece whenever one is on the board, and looks at a still
  board for 1.2 s before acting;
- the **expert** looks two swipes ahead on the same scratch board, weighs the
  same needs, avoids going round in circles and fires every booster; it acts
  after 1.0 s;
- the **novice** taps a booster piece half the time one is there, and
  otherwise swipes at random among the legal swipes, nine times in ten among
  those that clear something; it looks at a still board for 1.5 s.

Each level was played with {seeds} seeds per player ({len(rows)} games); every
rate carries its 95% Wilson interval. **Games that did not end: {unended}.**

The tuner (`levelgen.py tune`, about 11 minutes on 6 processes) measures
every level with both the casual player and the expert at a grid of limits
and of target sizes (the design's colour counts and combos, or where those ask
too much of the casual player {", ".join(f"{sc:g}" for sc in TARGET_SCALES[1:])} of them; from 0.7 down a second white
pig goes, from 0.5 down one pig of the one-colour amount), then at the
neighbours of the best limit with more games, and picks the limit, size and
score target that bring the casual player nearest its aim while the expert
keeps its floor and its lead; the choice is measured once more on seeds it
has not seen, and a level that falls short there grows a step. The one-star
score is that score target, so a star is a win (where the other targets
already set the difficulty it stays at {MIN_SCORE}); the second star sits about
the casual player's median winning score, the third about the expert's, each
at least {STAR_RATIO:.0%} of the one before.

The goals, for the casual player: levels 1–10 won at least
{design.BEGINNER_FLOOR:.2f} each (aim {design.BEGINNER_AIM:.2f}); levels 11–20 a milder fall; from level 21
on a fall within each group of ten from about {design.GROUP_CURVE[0]:.2f} to {design.GROUP_CURVE[-1]:.2f}, with a
breather at the sixth place and at the first level of the next group; a
level where something first appears at least {design.INTRO_FLOOR:.2f}; within {design.BAND:.2f} of the
aim everywhere. For the expert: at least {design.EXPERT_FLOOR:.2f} on every level
({design.EXPERT_FLOOR_TENTH:.2f} on every tenth), from level {design.SKILL_FROM} on at least {design.SKILL_GAP:.2f} above the
casual player, and never a 10th score percentile of 0. Levels 1–5 have at most
{design.SHORT_MOVES} moves.

## Win rates by group of ten

{group_table(summary)}
By place within the ten, levels 21–120 (mean over the ten groups):

{place_table(summary)}
**{len(outside)} of {len(summary)} levels** miss a goal:

{outside_list}
Star thresholds: the two-star score is at least {spread1:.2f} times the one-star
score on every level, the three-star at least {spread2:.2f} times the two-star.

## Pictures

![Difficulty curve](levels/difficulty_curve.png)

The casual player's win rate for every level with its 95% interval and its
aim, then the expert's and the novice's, and below the mechanics each level's
file holds (a large outlined mark: the mechanic's first level).

![Scores and stars](levels/score_stars.png)

The casual player's and the expert's scores per level (box: middle half,
whiskers: 10th to 90th percentile) against the three star thresholds, on an
axis that starts at zero.

![Coins](levels/coins.png)

The coins a casual player holds after each of levels 1–40, starting with
{START_COINS} and continuing once ({CONTINUE_COINS} coins: {CONTINUE_MOVES} more moves or {CONTINUE_SECONDS} more seconds) whenever a
level is lost and the coins allow, then trying again; every tenth level pays
{BONUS_COINS} coins when first won. One simulated player per seed, each taking the
measured games in turn (a continue is played as the same game with the extra
moves or seconds; the casual player does not look at what is left).

{economy_table(coins, tries)}
## The suite's check

`LevelLabCheck` in the game's tests plays the first {CHECK_SEEDS} seeds of every level
with each player (the report's own games) and compares the wins with this
report's rates (`tests/data/level_rates.csv`, written with this page): a level
fails when one player's count of wins as far from its rate as the one seen has
a binomial probability below {CHECK_TAIL:g}, or when the three players' wins
together lie more than {CHECK_SIGMAS:g} standard deviations from what the rates
expect; a group of ten fails when one player's total does. On this run the check
{"passes" if not faults else "fails: " + "; ".join(faults)}.

## Every level

The table as CSV: `docs/levels/levels.csv`; every game of the run lands in
`build/level_lab_games.csv`.

{markdown_table(summary)}
## Running it

    cmake --build build --target level_lab
    python3 tools/levels/levelgen.py report --lab build/level_lab --seeds {seeds}   # this page
    python3 tools/levels/levelgen.py tune --lab build/level_lab                     # limits and thresholds
    python3 tools/levels/levelgen.py record --lab build/level_lab                   # winning games for the tests

This page took {wall:.0f} s of wall time on {jobs} processes ({len(rows)} games).
"""
    (DOCS / "levels.md").write_text(text)


# ------------------------------------------------------------------ recordings

def record(args):
    levels = check_files([RESOURCES / f"level{lv}.plist" for lv in parse_levels(args.levels or "1-120")])
    with tempfile.TemporaryDirectory() as folder:
        chunks = [levels[i::args.jobs] for i in range(args.jobs)]
        procs, files = [], []
        for i, chunk in enumerate(c for c in chunks if c):
            path = Path(folder) / f"games{i}.txt"
            files.append(path)
            procs.append(subprocess.Popen([str(args.lab), "--levels", ",".join(map(str, chunk)), "--record",
                                           str(path)], stderr=subprocess.PIPE, text=True))
        for proc in procs:
            _, err = proc.communicate()
            for line in err.splitlines():
                log(line)
        lines = []
        for path in files:
            lines += [ln for ln in path.read_text().splitlines() if ln.strip()]
    lines.sort(key=lambda ln: int(ln.split()[0]))
    RECORDINGS.parent.mkdir(parents=True, exist_ok=True)
    RECORDINGS.write_text("# One winning game per level: level, seed, then frame:action"
                          " (s x y direction: a swipe; t x y: a tap).\n" + "\n".join(lines) + "\n")
    log(f"{len(lines)} winning games recorded")


def parse_levels(text):
    levels = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        levels += range(int(first), int(last or first) + 1)
    return levels


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["write", "tune", "report", "record", "check"])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--lab", default=str(ROOT / "build" / "level_lab"))
    parser.add_argument("--levels", default="")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seeds", type=int, default=REPORT_SEEDS)
    args = parser.parse_args()
    if args.command == "write":
        write_all(load_tuning())
    elif args.command == "tune":
        tune(args)
    elif args.command == "report":
        report(args)
    elif args.command == "record":
        record(args)
    elif args.command == "check":
        paths = args.files or sorted(RESOURCES.glob("level*.plist"))
        good = check_files(paths)
        sys.exit(0 if len(good) == len(paths) else 1)


if __name__ == "__main__":
    main()
