#!/usr/bin/env python3
"""How long a headless run takes from start to exit, beside the frames it ran.

Starts the game headless in control mode, asks for `step 0` (start-up done),
`step 1` (60 frames) and `quit`, and waits for the process to end. Prints the
milliseconds of each part.

    bench/exit_time_bench.py build/snoutdash
"""
import json
import subprocess
import sys
import tempfile
import time


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/snoutdash"
    with tempfile.TemporaryDirectory() as data:
        started = time.monotonic()
        game = subprocess.Popen([exe, "--headless", "--control", "--data-dir", data, "--seed", "1"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)

        def ask(request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            return json.loads(game.stdout.readline())

        ask({"op": "step", "seconds": 0})
        ready = time.monotonic()
        ask({"op": "step", "seconds": 1})
        stepped = time.monotonic()
        ask({"op": "quit"})
        quitting = time.monotonic()
        game.wait()
        ended = time.monotonic()
    print(f"start to first answer {1000 * (ready - started):.1f} ms, 60 frames {1000 * (stepped - ready):.1f} ms, "
          f"quit to exit {1000 * (ended - quitting):.1f} ms, in all {1000 * (ended - started):.1f} ms")


if __name__ == "__main__":
    main()
