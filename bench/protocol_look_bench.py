#!/usr/bin/env python3
"""What a bot's look at the board costs over the control protocol.

Opens a level headless in control mode and times 100 looks at the board
(one per move of a 100-move game): the whole tree, and, when the game
knows the request, only the pigs (`find`), and only their tags and places. Prints milliseconds per look.

    bench/protocol_look_bench.py build/snoutdash
"""
import json
import subprocess
import sys
import tempfile
import time

LOOKS = 100
LEVEL = "1"


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/snoutdash"
    with tempfile.TemporaryDirectory() as data:
        game = subprocess.Popen([exe, "--headless", "--control", "--data-dir", data, "--seed", "1",
                                 "--level", LEVEL],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)

        def ask(request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()
            return json.loads(game.stdout.readline())

        ask({"op": "step", "seconds": 2})
        looks = {"tree": {"op": "tree"}, "find Pig": {"op": "find", "class": "Pig"},
                 "find Pig tag,pos": {"op": "find", "class": "Pig", "fields": ["tag", "pos"]}}
        for name, request in looks.items():
            start = time.monotonic()
            answer = {}
            for _ in range(LOOKS):
                answer = ask(request)
            elapsed = time.monotonic() - start
            if not answer.get("ok"):
                print(f"{name:18s} not known to this game: {answer.get('error')}")
                continue
            size = len(json.dumps(answer))
            print(f"{name:18s} {1000 * elapsed / LOOKS:7.3f} ms per look, {size} bytes")
        ask({"op": "quit"})
        game.wait()


if __name__ == "__main__":
    main()
