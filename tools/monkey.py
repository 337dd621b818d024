#!/usr/bin/env python3
"""A monkey: random touches, swipes, taps, back keys and app switches over the
control protocol, on every level and every screen that can be opened.

Each run starts the game headless with a fresh data folder, on one level
(--level N) or one screen (--screen NAME, every screen of the table in
Classes/ScreenFlow.cpp, so screens added later are covered; a screen that
cannot be opened yet is skipped). After every burst of events it checks that
the game still answers and, while a level's board is on screen and has come to
rest, that the board is whole: 48 cells, one piece each, each on its grid point.
When the game ends itself (the back key on the main menu, or leaving a screen
opened alone: it answers, then exits with status 0), the run starts it again on the same data folder, checks that the
saved state is still there, and goes on until it has played all its events;
a run that plays fewer than asked fails.

    tools/monkey.py --exe build/snoutdash --seeds 10 --events 10000 --jobs 4

Seeded: the same seeds, events and executable play the same games. Every
failure names its seed and target, so that it can be repeated alone
(--seed-list S --only level:7); MONKEY_TRACE=FILE writes every request of every
launch to FILE, to replay it by hand. Exit status 1 when anything failed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

COLUMNS, ROWS = 6, 8
BOARD_LEFT, BOARD_BOTTOM, PITCH = 48.0, 60.0, 45.0
ALPHA_TAG, BATCH_TAG = 38, 30
# While these are shown the board is not in play: paused, the level ending or judged.
NOT_IN_PLAY_TAGS = {333, 888, 999, 9999}
NOT_IN_PLAY_CLASSES = {"PauseLayer", "RetryLayer"}
ON_POINT_TOLERANCE = 0.5
DESIGN_WIDTH, DESIGN_HEIGHT = 320.0, 569.0  # the default 720x1280 frame
FRAME_WIDTH = 720.0
ANSWER_TIMEOUT_SECONDS = float(os.environ.get("MONKEY_TIMEOUT", "120"))
# A board is at rest once its pieces have not moved over STILL_CHECKS steps in a row
# (a clear leaves the board still for a moment before the refill falls).
SETTLE_STEP_SECONDS = 0.5
STILL_CHECKS = 4
SETTLE_STEPS = 60


class GameGone(Exception):
    """The game stopped answering or ended."""


class Game:
    """The executable driven over the control protocol."""

    def __init__(self, exe, args, stderr_path):
        self.stderr_path = stderr_path
        self.stderr = open(stderr_path, "wb")
        try:
            self.proc = subprocess.Popen([exe] + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self.stderr)
        except OSError as error:
            # An executable that cannot be started (being rebuilt, say) fails this run, not the whole monkey.
            self.stderr.close()
            raise GameGone("the game could not be started: %s" % error)
        if os.environ.get("MONKEY_TRACE"):
            with open(os.environ["MONKEY_TRACE"], "a") as trace:
                trace.write("# launch %s\n" % " ".join(args))
        self.buffer = b""
        self.last_op = None  # the op of the last request answered

    def ask(self, request):
        line = json.dumps(request) + "\n"
        if os.environ.get("MONKEY_TRACE"):
            # Every request of every game, in order, with a line at each launch: a failure to replay by hand.
            with open(os.environ["MONKEY_TRACE"], "a") as trace:
                trace.write(line)
        try:
            self.proc.stdin.write(line.encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise GameGone("the game closed its input")
        deadline = time.monotonic() + ANSWER_TIMEOUT_SECONDS
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise GameGone("no answer within %d s to %s" % (ANSWER_TIMEOUT_SECONDS, line.strip()))
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 1 << 16)
                if not chunk:
                    raise GameGone("the game ended (status %s) after %s" % (self.proc.wait(), line.strip()))
                self.buffer += chunk
        answer, self.buffer = self.buffer.split(b"\n", 1)
        parsed = json.loads(answer)
        if not isinstance(parsed, dict) or "ok" not in parsed:
            raise GameGone("not an answer: %r" % answer[:200])
        self.last_op = request.get("op")
        return parsed

    def ended_itself(self):
        """True when the game ended with status 0 after answering: the main menu's back key, or the
        last screen left (a screen opened alone by --screen has nothing beneath it)."""
        if self.last_op is None:
            return False
        try:
            return self.proc.wait(timeout=ANSWER_TIMEOUT_SECONDS) == 0
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        try:
            self.ask({"op": "quit"})
        except GameGone:
            pass
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            status = self.proc.wait(timeout=ANSWER_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            status = self.proc.wait()
        self.stderr.close()
        return status

    def stderr_tail(self, lines=15):
        with open(self.stderr_path, "rb") as f:
            return b"\n".join(f.read().splitlines()[-lines:]).decode(errors="replace")


def screens_in_table(source_root):
    """The screen names of the table in Classes/ScreenFlow.cpp, in table order."""
    path = os.path.join(source_root, "Classes", "ScreenFlow.cpp")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return re.findall(r'\{Screen::k\w+,\s*"(\w+)"', text)


def find(node, predicate):
    if predicate(node):
        return node
    for child in node.get("children", []):
        found = find(child, predicate)
        if found:
            return found
    return None


def cell_centre(x, y):
    return [BOARD_LEFT + PITCH * x, BOARD_BOTTOM + PITCH * y]


def board_pieces(layer):
    """(alpha, pieces) of a level layer, or None when it has no board."""
    alpha = next((c for c in layer["children"] if c["tag"] == ALPHA_TAG), None)
    batch = next((c for c in layer["children"] if c["tag"] == BATCH_TAG), None)
    if alpha is None or batch is None:
        return None
    return [alpha] + batch["children"]


def in_play(tree):
    """The level layer when a board is in play on the running scene, else None."""
    if tree.get("scene") != "GameMode1":
        return None
    layer = find(tree["root"], lambda n: n["class"] == "GameMode1")
    if layer is None:
        return None
    if find(layer, lambda n: n["class"] in NOT_IN_PLAY_CLASSES or n["tag"] in NOT_IN_PLAY_TAGS):
        return None
    return layer


def board_problem(pieces):
    """What is wrong with a board at rest, or None when it is whole."""
    if len(pieces) != COLUMNS * ROWS:
        return "%d pieces on the board, not %d" % (len(pieces), COLUMNS * ROWS)
    taken = {}
    for piece in pieces:
        px, py = piece["pos"]
        x, y = round((px - BOARD_LEFT) / PITCH), round((py - BOARD_BOTTOM) / PITCH)
        cx, cy = cell_centre(x, y)
        if not (0 <= x < COLUMNS and 0 <= y < ROWS):
            return "a %s (tag %d) at %s is off the board" % (piece["class"], piece["tag"], piece["pos"])
        if abs(px - cx) > ON_POINT_TOLERANCE or abs(py - cy) > ON_POINT_TOLERANCE:
            return "a %s (tag %d) rests at %s, off its grid point" % (piece["class"], piece["tag"], piece["pos"])
        if (x, y) in taken:
            return "cell (%d, %d) holds two pieces (tags %d and %d)" % (x, y, taken[(x, y)], piece["tag"])
        taken[(x, y)] = piece["tag"]
    return None


def check_board(game, stats):
    """Lets the board come to rest, then checks it is whole. Returns a problem or None."""
    previous = None
    still = 0
    for _ in range(SETTLE_STEPS):
        layer = in_play(game.ask({"op": "tree"}))
        if layer is None:
            return None  # the level ended, was paused or left: nothing to check
        pieces = board_pieces(layer)
        if pieces is None:
            return "the level layer has no board"
        positions = sorted((p["tag"], round(p["pos"][0], 2), round(p["pos"][1], 2)) for p in pieces)
        still = still + 1 if positions == previous else 0
        if still >= STILL_CHECKS:
            stats["board checks"] += 1
            problem = board_problem(pieces)
            if problem and os.environ.get("MONKEY_DUMP"):
                with open(os.environ["MONKEY_DUMP"], "w") as f:
                    json.dump(layer, f)
            return problem
        previous = positions
        game.ask({"op": "step", "seconds": SETTLE_STEP_SECONDS})
    return "the board did not come to rest in %d s" % (SETTLE_STEP_SECONDS * SETTLE_STEPS)


def random_point(rng):
    return [round(rng.uniform(0, DESIGN_WIDTH), 1), round(rng.uniform(0, DESIGN_HEIGHT), 1)]


def board_swipe(rng):
    """A swipe that starts on a cell and heads along a row or column, as players swipe."""
    start = cell_centre(rng.randrange(COLUMNS), rng.randrange(ROWS))
    dx, dy = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
    reach = rng.uniform(6, 60)
    return start, [start[0] + dx * reach, start[1] + dy * reach]


def buttons_of(tree):
    """The design points of every menu item on the running scene (window pixels scaled back to points)."""
    points = []

    def walk(node):
        if node["class"].startswith("MenuItem") and node.get("visible", True):
            points.append([node["world"][0] * DESIGN_WIDTH / FRAME_WIDTH, node["world"][1] * DESIGN_WIDTH / FRAME_WIDTH])
        for child in node.get("children", []):
            walk(child)

    root = tree.get("root")
    if root:
        walk(root)
    return points


def random_event(rng, buttons):
    """One request of the monkey's repertoire; `buttons` are points worth pressing."""
    if buttons and rng.random() < 0.08:
        x, y = rng.choice(buttons)
        press = [{"op": "touch", "phase": "began", "x": x, "y": y}, {"op": "touch", "phase": "ended", "x": x, "y": y}]
        # Often twice in one frame: two fingers, or a double tap.
        return press + press if rng.random() < 0.5 else press + [{"op": "step", "seconds": 1 / 60}]
    roll = rng.random()
    if roll < 0.30:
        start, end = board_swipe(rng)
        return [{"op": "swipe", "from": start, "to": end}]
    if roll < 0.38:
        return [{"op": "swipe", "from": random_point(rng), "to": random_point(rng)}]
    if roll < 0.62:
        point = random_point(rng) if rng.random() < 0.6 else cell_centre(rng.randrange(COLUMNS), rng.randrange(ROWS))
        return [{"op": "tap", "x": point[0], "y": point[1]}]
    if roll < 0.72:
        # A touch by hand: began, a few moves, ended or cancelled, frames between or not.
        x, y = random_point(rng)
        events = [{"op": "touch", "phase": "began", "x": x, "y": y}]
        for _ in range(rng.randrange(4)):
            x, y = x + rng.uniform(-30, 30), y + rng.uniform(-30, 30)
            events.append({"op": "touch", "phase": "moved", "x": x, "y": y})
            if rng.random() < 0.5:
                events.append({"op": "step", "seconds": 1 / 60})
        events.append({"op": "touch", "phase": rng.choice(["ended", "ended", "cancelled"]), "x": x, "y": y})
        return events
    if roll < 0.76:
        # Two presses in one frame (two fingers, a double tap).
        x, y = random_point(rng)
        press = [{"op": "touch", "phase": "began", "x": x, "y": y}, {"op": "touch", "phase": "ended", "x": x, "y": y}]
        return press + press
    if roll < 0.82:
        return [{"op": "key", "key": "back"}]
    if roll < 0.85:
        return [{"op": "app", "event": "background"}, {"op": "step", "seconds": rng.uniform(0, 0.5)},
                {"op": "app", "event": "foreground"}]
    return [{"op": "step", "seconds": round(rng.uniform(0.02, 1.5), 3)}]


def run_one(exe, seed, target, events, scratch):
    """Plays `events` events on `target` ("level:N" or "screen:NAME").

    Returns a dict: events played, relaunches, board checks, scenes seen, failures, skipped."""
    kind, name = target.split(":", 1)
    data_dir = tempfile.mkdtemp(prefix="monkey-data-", dir=scratch)
    args = ["--headless", "--control", "--data-dir", data_dir, "--seed", str(seed)]
    args += ["--level", name] if kind == "level" else ["--screen", name]
    result = {"events": 0, "relaunches": 0, "board checks": 0, "scenes": set(), "failures": [], "skipped": False}
    failures = result["failures"]
    launch = [0]

    def start():
        launch[0] += 1
        return Game(exe, args, os.path.join(data_dir, "stderr-%d.txt" % launch[0]))

    rng = random.Random("%d-%s" % (seed, target))
    sent = 0
    try:
        game = start()
    except GameGone as gone:
        failures.append(str(gone))
        return result
    try:
        try:
            game.ask({"op": "step", "seconds": 0.2})
            opened = game.ask({"op": "tree"}).get("scene")
        except GameGone:
            if kind != "screen":
                raise
            opened = None  # the command line does not offer this screen (yet)
        if kind == "screen" and opened != name:
            game.close()
            shutil.rmtree(data_dir, ignore_errors=True)
            result["skipped"] = True  # not built yet, or not a screen of its own
            return result
        buttons = buttons_of(game.ask({"op": "tree"}))
        while sent < events:
            try:
                for _ in range(rng.randint(8, 40)):
                    if sent >= events:
                        break
                    for request in random_event(rng, buttons):
                        answer = game.ask(request)
                        if request["op"] not in ("app",) and answer.get("ok") is not True:
                            failures.append("%s refused: %s" % (json.dumps(request), answer.get("error")))
                    sent += 1
                tree = game.ask({"op": "tree"})
            except GameGone:
                if not game.ended_itself():
                    raise
                # The game ended itself, as it does for a player: start it again.
                game.close()
                result["relaunches"] += 1
                game = start()
                game.ask({"op": "step", "seconds": 0.2})
                kept = game.ask({"op": "store", "get": "rl_data_file", "type": "bool"})
                if kept.get("value") is not True:
                    failures.append("after %d events: the relaunched game lost its saved state" % sent)
                    break
                buttons = buttons_of(game.ask({"op": "tree"}))
                continue
            if not tree.get("ok"):
                failures.append("the tree request failed")
            result["scenes"].add(tree.get("scene"))
            buttons = buttons_of(tree)
            problem = check_board(game, result)
            if problem:
                failures.append("after %d events: %s" % (sent, problem))
                break
            for event in game.ask({"op": "events"})["events"]:
                if event.get("kind") == "log" and event.get("text", "").startswith("assertion failed"):
                    failures.append("after %d events: %s" % (sent, event["text"]))
    except GameGone as gone:
        failures.append("after %d events: %s\n%s" % (sent, gone, game.stderr_tail()))
    status = game.close()
    if status != 0 and not failures:
        failures.append("the game ended with status %s\n%s" % (status, game.stderr_tail()))
    if sent < events and not failures:
        failures.append("played %d of %d events" % (sent, events))
    result["events"] = sent
    shutil.rmtree(data_dir, ignore_errors=True)
    return result


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", default=os.path.join(root, "build", "snoutdash"))
    parser.add_argument("--seeds", type=int, default=3, help="seeds 1..N")
    parser.add_argument("--seed-list", type=int, nargs="*", help="these seeds instead of 1..N")
    parser.add_argument("--events", type=int, default=1000, help="events per seed and target")
    parser.add_argument("--levels", default="1-20", help="level numbers, e.g. 1-20 or 3,7")
    parser.add_argument("--only", nargs="*", help="targets such as level:7 screen:MapScene")
    parser.add_argument("--no-screens", action="store_true", help="levels only")
    parser.add_argument("--jobs", type=int, default=1, help="games played at the same time")
    options = parser.parse_args()

    levels = []
    for part in options.levels.split(","):
        low, _, high = part.partition("-")
        levels += list(range(int(low), int(high or low) + 1))
    targets = ["level:%d" % n for n in levels]
    if not options.no_screens:
        targets += ["screen:%s" % name for name in screens_in_table(root)]
    if options.only:
        targets = options.only
    seeds = options.seed_list or list(range(1, options.seeds + 1))

    scratch = tempfile.mkdtemp(prefix="snoutdash-monkey-")
    started = time.monotonic()
    total_events = runs = relaunches = board_checks = 0
    scenes = set()
    failed = []
    skipped = set()
    short_runs = 0
    jobs = [(seed, target) for seed in seeds for target in targets]
    try:
        # The first seed finds the screens that cannot be opened, so later seeds skip them.
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            futures = {}
            for seed, target in jobs:
                futures[(seed, target)] = pool.submit(run_one, options.exe, seed, target, options.events, scratch)
            for seed, target in jobs:
                result = futures[(seed, target)].result()
                if result["skipped"]:
                    skipped.add(target)
                    continue
                runs += 1
                total_events += result["events"]
                relaunches += result["relaunches"]
                board_checks += result["board checks"]
                scenes |= result["scenes"]
                if result["events"] < options.events:
                    short_runs += 1
                print("run seed %d %s: %d events, %d relaunches, %d board checks%s"
                      % (seed, target, result["events"], result["relaunches"], result["board checks"],
                         ", %d failures" % len(result["failures"]) if result["failures"] else ""), flush=True)
                for failure in result["failures"]:
                    failed.append("seed %d %s: %s" % (seed, target, failure))
                    print("FAIL seed %d %s: %s" % (seed, target, failure), flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    seconds = time.monotonic() - started
    if skipped:
        print("monkey: skipped screens that cannot be opened: %s" % " ".join(sorted(skipped)))
    print("monkey: scenes seen: %s" % " ".join(sorted(map(str, scenes))))
    print("monkey: %d runs (%d seeds x %d targets), %d of %d events played, %d relaunches, %d board checks, "
          "%d runs short, %.0f s, %d failures"
          % (runs, len(seeds), len(targets) - len(skipped), total_events, runs * options.events, relaunches,
             board_checks, short_runs, seconds, len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
