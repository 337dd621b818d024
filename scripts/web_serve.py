#!/usr/bin/env python3
"""Serves the browser build's folder over HTTP, with the content types the
page needs (WebAssembly, fonts). Only files inside the folder are served.

  web_serve.py --root build-web/site [--bind 127.0.0.1] [--port 8080]

It listens on this machine only by default; --bind 0.0.0.0 opens it to the
local network, so that a phone on the same network can play.
"""

import argparse
import functools
import http.server
import os
import socket
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".json": "application/json",
    ".html": "text/html; charset=utf-8",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".bin": "application/octet-stream",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def translate_path(self, path):
        # The standard handler already drops "..", but a link inside the folder could point out of it.
        translated = super().translate_path(path)
        root = os.path.realpath(self.directory)
        real = os.path.realpath(translated)
        if real != root and not real.startswith(root + os.sep):
            return os.path.join(root, "\0not-found")
        return translated

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def end_headers(self):
        # A new build must reach the phone at the next load, not a cached old module.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("SNOUTDASH_WEB_QUIET") != "1":
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build.")
    parser.add_argument("--root", required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"web_serve: {args.root} holds no built page; run ./scripts/web.sh --build-only first")
    handler = functools.partial(Handler, directory=os.path.realpath(args.root))
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    port = server.server_address[1]
    print(f"web_serve: http://localhost:{port}/ serves {args.root}", flush=True)
    if args.bind in ("0.0.0.0", "::"):
        print(f"web_serve: on the local network: http://{socket.gethostname()}:{port}/ (or this machine's address)",
              flush=True)
    else:
        print("web_serve: only this machine can reach it; SNOUTDASH_WEB_BIND=0.0.0.0 opens it to the network",
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
