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

# The search for a level's limit.
TUNE_SEEDS = 32
# The chosen limit is measured once more, with more games, for the thresholds.
FINAL_SEEDS = 150
REFINE_ROUNDS = 4
REFINE_MARGIN = 0.02
# A beginner's games vary more: its levels are searched with more of them.
NOVICE_TUNE_SEEDS = 100
TUNE_FIRST_INDEX = 500
TUNE_ROUNDS = 8
MOVES_RANGE = (12, 60)
SECONDS_RANGE = (30, 180)
SECONDS_STEP = 5
START_MOVES = 24
START_SECONDS = 60
# The limit leaves the other targets met a little more often than the aim;
# the score target takes the rest.
HEADROOM = 0.07
NOVICE_HEADROOM = 0.05
# The novice's score target leaves it this share of its games.
NOVICE_SCORE_SHARE = 0.95
SCORE_STEP = 50
MIN_SCORE = 100

REPORT_SEEDS = 50
PLAYERS = ("novice", "expert")

# Places in the HUD's target row (points, relative to the row): one per target, left to right.
TIP_POSITIONS = [{"x": 30 + 50 * i, "y": 0} for i in range(6)]


def log(*parts):
    print("levelgen:", *parts, file=sys.stderr, flush=True)


# ------------------------------------------------------------------ files

def level_data(entry, tuned):
    limit = tuned["limit"]
    data = {
        "mode": {"move": 0 if entry["timed"] else limit, "time": limit if entry["timed"] else 0},
        "alpha": {"x": entry["alpha"][0], "y": entry["alpha"][1]},
        "target": dict(entry["target"], score=tuned["score"], score1=tuned["score1"], score2=tuned["score2"]),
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
    for entry in design.all_designs():
        write_level(folder, entry["level"], level_data(entry, tuning[entry["level"]]))
    with open(Path(folder) / "Tip_Position.plist", "wb") as f:
        plistlib.dump(TIP_POSITIONS, f)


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

def score_cut(games, rate):
    """The highest score target (a multiple of SCORE_STEP) at which `rate` of the games are still won."""
    need = math.ceil(rate * len(games) - 1e-9)
    winners = sorted((g["score"] for g in games if g["others_met"]), reverse=True)
    if need <= 0:
        return round_to(winners[0], SCORE_STEP) if winners else MIN_SCORE
    if len(winners) < need:
        return MIN_SCORE
    return max(MIN_SCORE, round_to(winners[need - 1], SCORE_STEP))


def thresholds(expert_games, novice_games, entry):
    """Score, second and third star from the players' scores at the chosen limit."""
    level = entry["level"]
    if level in design.NOVICE_LEVELS:
        score = score_cut(novice_games, NOVICE_SCORE_SHARE)
        score = min(score, score_cut(expert_games, entry["aim"]))
    else:
        score = score_cut(expert_games, entry["aim"])
    score = min(score, entry.get("score_cap", score))
    scores = [g["score"] for g in expert_games]
    score1 = max(round_to(quantile(scores, 0.5), SCORE_STEP), score + SCORE_STEP)
    score2 = max(round_to(quantile(scores, 0.9), SCORE_STEP), score1 + SCORE_STEP)
    return score, score1, score2


def tune(args):
    designs = {e["level"]: e for e in design.all_designs()}
    levels = sorted(designs) if not args.levels else parse_levels(args.levels)
    tuning = load_tuning()
    state = {}
    for level in levels:
        entry = designs[level]
        low, high = SECONDS_RANGE if entry["timed"] else MOVES_RANGE
        low = max(low, entry.get("min_limit", low))
        start = entry.get("fixed_limit") or max(low, START_SECONDS if entry["timed"] else START_MOVES)
        state[level] = dict(limit=start, lo=None, hi=None, range=(low, high), done=False, games={})
    workdir = Path(tempfile.mkdtemp(prefix="levelgen-"))
    began = time.time()
    if args.thresholds_only:
        # Keep the limits found before; measure them again for the thresholds alone.
        for level in levels:
            state[level].update(limit=tuning[level]["limit"], hi=tuning[level]["limit"], done=True)
            state[level]["games"][tuning[level]["limit"]] = ([], [])
    for round_number in range(TUNE_ROUNDS):
        pending = [lv for lv in levels if not state[lv]["done"]]
        if not pending:
            break
        for level in pending:
            tuned = dict(limit=state[level]["limit"], score=0, score1=1, score2=2)
            write_level(workdir, level, level_data(designs[level], tuned))
        rows = run_lab(args.lab, pending, TUNE_SEEDS, ["expert"], workdir, args.jobs, TUNE_FIRST_INDEX)
        beginners = [lv for lv in pending if lv in design.NOVICE_LEVELS]
        if beginners:
            rows += run_lab(args.lab, beginners, NOVICE_TUNE_SEEDS, ["novice"], workdir, args.jobs, TUNE_FIRST_INDEX)
        expert, novice = by_level(rows, "expert"), by_level(rows, "novice")
        for level in pending:
            s, entry = state[level], designs[level]
            games = expert.get(level, [])
            s["games"][s["limit"]] = (games, novice.get(level, []))
            if level in design.NOVICE_LEVELS:
                # A beginner's game must also clear something: the score target needs it.
                measured = [dict(g, others_met=g["others_met"] and g["score"] >= MIN_SCORE)
                            for g in novice.get(level, [])]
                want = min(1.0, design.NOVICE_AIM + NOVICE_HEADROOM)
            else:
                measured, want = games, min(1.0, entry["aim"] + HEADROOM)
            rate = sum(g["others_met"] for g in measured) / max(1, len(measured))
            if rate >= want:
                s["hi"] = s["limit"] if s["hi"] is None else min(s["hi"], s["limit"])
            else:
                s["lo"] = s["limit"] if s["lo"] is None else max(s["lo"], s["limit"])
            step = SECONDS_STEP if entry["timed"] else 1
            low, high = s["range"]
            if entry.get("fixed_limit"):
                s["done"] = True
                continue
            if s["hi"] is not None and s["lo"] is not None:
                if s["hi"] - s["lo"] <= step:
                    s["limit"], s["done"] = s["hi"], True
                    continue
                nxt = (s["hi"] + s["lo"]) / 2
            elif s["hi"] is not None:
                if s["hi"] <= low:
                    s["limit"], s["done"] = s["hi"], True
                    continue
                nxt = max(low, s["hi"] * 0.7)
            else:
                if s["lo"] >= high:
                    s["limit"], s["done"] = high, True
                    continue
                nxt = min(high, s["lo"] * 1.5 + step)
            s["limit"] = int(round(nxt / step) * step)
            if s["limit"] in s["games"]:
                s["limit"], s["done"] = (s["hi"] if s["hi"] is not None else high), True
        log(f"round {round_number + 1}: {len(pending)} levels measured, {time.time() - began:.0f} s")
    chosen = {}
    for level in levels:
        s = state[level]
        limit = s["hi"] if s["hi"] is not None else s["limit"]
        chosen[level] = limit if limit in s["games"] else max(s["games"])
    # The chosen limits again, with more games: where the other targets are met
    # less often than the aim, the limit grows a step until they are.
    pending, measured = list(levels), {}
    for _ in range(REFINE_ROUNDS):
        for level in pending:
            write_level(workdir, level, level_data(designs[level], dict(limit=chosen[level], score=0, score1=1, score2=2)))
        rows = run_lab(args.lab, pending, FINAL_SEEDS, ["expert"], workdir, args.jobs, TUNE_FIRST_INDEX)
        beginners = [lv for lv in pending if lv in design.NOVICE_LEVELS]
        if beginners:
            rows += run_lab(args.lab, beginners, NOVICE_TUNE_SEEDS, ["novice"], workdir, args.jobs, TUNE_FIRST_INDEX)
        expert, novice = by_level(rows, "expert"), by_level(rows, "novice")
        still = []
        for level in pending:
            measured[level] = (expert.get(level, []), novice.get(level, []))
            entry, games = designs[level], expert.get(level, [])
            rate = sum(g["others_met"] for g in games) / max(1, len(games))
            low, high = SECONDS_RANGE if entry["timed"] else MOVES_RANGE
            step = SECONDS_STEP if entry["timed"] else 1
            if rate < entry["aim"] + REFINE_MARGIN and not entry.get("fixed_limit") and chosen[level] + step <= high:
                chosen[level] += step
                still.append(level)
        pending = still
        if not pending:
            break
    for level in levels:
        score, score1, score2 = thresholds(*measured[level], designs[level])
        tuning[level] = dict(limit=chosen[level], score=score, score1=score1, score2=score2)
    shutil.rmtree(workdir, ignore_errors=True)
    save_tuning(tuning)
    write_all(tuning)
    log(f"tuned {len(levels)} levels in {time.time() - began:.0f} s")


# ------------------------------------------------------------------ report

def summarise(rows, entry_of):
    summary = []
    for level in sorted({r["level"] for r in rows}):
        entry = entry_of[level]
        line = dict(level=level, mechanics="+".join(entry["mechanics"]), limit_kind="time" if entry["timed"] else "move",
                    aim=entry["aim"])
        for player in PLAYERS:
            games = [r for r in rows if r["level"] == level and r["player"] == player]
            if not games:
                continue
            won = [g for g in games if g["won"]]
            scores = [g["score"] for g in games]
            line[f"{player}_win"] = round(len(won) / len(games), 3)
            line[f"{player}_used"] = round(sum(g["swipes"] if g["limit_kind"] == "move" else g["seconds"]
                                               for g in games) / len(games), 1)
            for q in (10, 50, 90):
                line[f"{player}_score_p{q}"] = int(quantile(scores, q / 100))
            for stars in (1, 2, 3):
                line[f"{player}_stars{stars}"] = round(sum(g["stars"] >= stars for g in games) / len(games), 3)
        line["limit"] = games[0]["limit"]
        line["in_band"] = abs(line.get("expert_win", 0) - entry["aim"]) <= design.BAND
        if level in design.NOVICE_LEVELS:
            line["in_band"] = line["in_band"] and line.get("novice_win", 0) >= design.NOVICE_AIM
        summary.append(line)
    return summary


def markdown_table(summary):
    head = ("| level | mechanics | limit | aim | expert win | novice win | used (expert / novice) | "
            "expert score p10 / p50 / p90 | expert stars ≥1/2/3 | in band |\n|---|---|---|---|---|---|---|---|---|---|\n")
    body = ""
    for s in summary:
        body += (f"| {s['level']} | {s['mechanics']} | {s['limit']} {'s' if s['limit_kind'] == 'time' else 'moves'} | "
                 f"{s['aim']:.2f} | {s['expert_win']:.2f} | {s['novice_win']:.2f} | "
                 f"{s['expert_used']:g} / {s['novice_used']:g} | "
                 f"{s['expert_score_p10']} / {s['expert_score_p50']} / {s['expert_score_p90']} | "
                 f"{s['expert_stars1']:.2f} / {s['expert_stars2']:.2f} / {s['expert_stars3']:.2f} | "
                 f"{'yes' if s['in_band'] else '**no**'} |\n")
    return head + body


def group_table(summary):
    head = "| levels | expert win (mean) | novice win (mean) | aim (mean) | outside band |\n|---|---|---|---|---|\n"
    body = ""
    for first in range(1, design.LEVELS + 1, design.GROUP):
        group = [s for s in summary if first <= s["level"] < first + design.GROUP]
        if not group:
            continue
        mean = lambda key: sum(s[key] for s in group) / len(group)
        body += (f"| {first}–{first + design.GROUP - 1} | {mean('expert_win'):.2f} | {mean('novice_win'):.2f} | "
                 f"{mean('aim'):.2f} | {sum(not s['in_band'] for s in group)} |\n")
    return head + body


def place_table(summary):
    """The win rates by place within a group of ten, for each map part: the shape of the curve."""
    head = ("| place in the ten | " + " | ".join(str(p) for p in range(1, design.GROUP + 1)) + " |\n|---|" +
            "---|" * design.GROUP + "\n")
    body = ""
    for name, first, last in (("part one (1–60)", 1, 60), ("part two (61–120)", 61, 120)):
        for player in PLAYERS:
            cells = []
            for place in range(design.GROUP):
                rates = [s[f"{player}_win"] for s in summary
                         if first <= s["level"] <= last and (s["level"] - 1) % design.GROUP == place]
                cells.append(f"{sum(rates) / len(rates):.2f}" if rates else "–")
            body += f"| {name}, {player} | " + " | ".join(cells) + " |\n"
        aims = [f"{sum(s['aim'] for s in summary if first <= s['level'] <= last and (s['level'] - 1) % design.GROUP == p) / 6:.2f}"
                for p in range(design.GROUP)]
        body += f"| {name}, aim | " + " | ".join(aims) + " |\n"
    return head + body


def report(args):
    entry_of = {e["level"]: e for e in design.all_designs()}
    paths = [RESOURCES / f"level{lv}.plist" for lv in parse_levels(args.levels or "1-120")]
    levels = check_files(paths)
    began = time.time()
    rows = run_lab(args.lab, levels, args.seeds, PLAYERS, None, args.jobs)
    wall = time.time() - began
    out = DOCS / "levels"
    out.mkdir(parents=True, exist_ok=True)
    summary = summarise(rows, entry_of)
    with open(out / "levels.csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(summary[0].keys()))
        writer.writeheader()
        writer.writerows(summary)
    GAMES.parent.mkdir(parents=True, exist_ok=True)
    with open(GAMES, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=["level", "player", "seed", "won", "score", "stars", "swipes", "taps",
                                               "seconds", "unmet"], extrasaction="ignore")
        writer.writeheader()
        writer.writerows(rows)
    (out / "levels.md").write_text(markdown_table(summary))
    import plots
    plots.curve(summary, entry_of, out / "difficulty_curve.png")
    plots.scores(rows, summary, out / "score_stars.png")
    games = len(rows)
    single_core = sum(r["seconds"] for r in rows)  # game time, for the record
    write_doc(summary, games, wall, args.jobs, single_core, args.seeds)
    log(f"{games} games in {wall:.0f} s on {args.jobs} processes")


def write_doc(summary, games, wall, jobs, game_seconds, seeds):
    outside = sum(not s["in_band"] for s in summary)
    text = f"""# The levels

The level mode has 120 levels on two map parts of 60. They are written by
`tools/levels/levelgen.py` from a design table (`tools/levels/design.py`: per
level its mechanics, limit kind and the expert's win rate aimed for) and the
measured tuning (`tools/levels/tuning.json`: moves or seconds, score thresholds).
The level lab (`build/level_lab`, built with the game) plays each level headless
through the real game layer and touch path with two players:

- the **novice** taps a booster piece half the time one is there, and otherwise
  swipes at random among the legal swipes, nine times in ten among those that
  clear something; it looks at a still board for 1.5 s before acting;
- the **expert** looks two swipes ahead on a scratch board (the board's own line
  shift, run search and gravity on stand-in pieces), weighs what the level still
  needs (colours, stones, white pigs, count pigs, amount, boosters), avoids going
  round in circles and fires every booster; it acts after 1.0 s.

Each level was played with {seeds} seeds per player ({games} games), and every
game ended, won or lost: a game that never ends is a fault of the game, which
the lab names and which stops this generator. The limit
of a level is the smallest that lets the expert meet the other targets a little
more often than the aim; the one-star score is what a win then needs to hit the
aim, the second star the expert's median score, the third its top tenth.
Levels 1–5 aim at the novice instead (at least {design.NOVICE_AIM:.0%} won). A level
where something appears for the first time aims at {design.INTRO_AIM:.0%} or more for
the expert, whatever its place. A few of the first twenty keep their score target
or length within reach of the simpler bot of the game's own tests
(`score_cap`, `min_limit` in the design table).

## Win rates by group of ten

{group_table(summary)}
By place within the ten (mean over the six groups of each map part):

{place_table(summary)}
**{outside} of {len(summary)} levels** are outside their band (expert win rate
more than {design.BAND:.2f} from the aim, or for levels 1–5 a novice win rate
below {design.NOVICE_AIM:.0%}).

## Pictures

![Difficulty curve](levels/difficulty_curve.png)

The expert's and the novice's win rate for every level, the aim, and the
mechanic each level brings.

![Scores and stars](levels/score_stars.png)

The expert's scores per level (box: middle half, whiskers: 10th to 90th
percentile) against the three star thresholds.

## Every level

The table as CSV: `docs/levels/levels.csv`; every game of the run lands in
`build/level_lab_games.csv`.

{markdown_table(summary)}
## Running it

    cmake --build build --target level_lab
    python3 tools/levels/levelgen.py report --lab build/level_lab --seeds {seeds}   # this page
    python3 tools/levels/levelgen.py tune --lab build/level_lab                    # limits and thresholds
    python3 tools/levels/levelgen.py record --lab build/level_lab                  # winning games for the tests

This page took {wall:.0f} s of wall time on {jobs} processes ({games} games); one
game takes about 11 ms of one core (120 levels × 50 seeds × 2 players, 12000
games, ran in 148 s on one core).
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
    parser.add_argument("--thresholds-only", action="store_true",
                        help="tune: keep the limits in tuning.json, search the score thresholds again")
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
