#!/usr/bin/python3
"""A local promotion server for tests and demos, on 127.0.0.1 only.

It answers the three promotion addresses:
  /check   the go/no-go text ("Show" means go)
  /link    the link the promotion opens
  /image   the picture (a PNG)
and, for the HTTP client's tests, /body, /big, /chunked-big, /stall, /redirect-http and
/redirect-loop.

Switches choose the malformed answers (the same choice per request: /check?mode=lower):
  --check show|lower|newline|empty|big|stall   (default show)
  --image good|broken|huge|big|stall           (default good: 300 x 500 pixels)
The chosen port is printed as the first line ("port 41234"); --port 0 picks a free one.
"""

import argparse
import struct
import sys
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

BIG_BYTES = 50 * 1024 * 1024  # the 50 MB body
STALL_SECONDS = 60            # how long a stalled answer holds the connection


def png(width, height, declared=None):
    """A grey PNG; `declared` writes another size into the header (the data stays small)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    w, h = declared or (width, height)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    rows = b"".join(b"\x00" + b"\x80\x90\xa0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


GOOD_PNG = png(300, 500)
HUGE_PNG = png(1, 1, declared=(10000, 10000))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    defaults = {"check": "show", "image": "good", "link": "https://example.org/quellborne"}

    def log_message(self, fmt, *args):
        pass

    def answer(self, body, kind="text/plain", status=200):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def big(self, chunked):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(BIG_BYTES))
        self.end_headers()
        block = b"x" * 65536
        for _ in range(BIG_BYTES // len(block)):
            if chunked:
                self.wfile.write(b"%x\r\n" % len(block) + block + b"\r\n")
            else:
                self.wfile.write(block)
        if chunked:
            self.wfile.write(b"0\r\n\r\n")

    def stall(self):
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.write(b"S")
        self.wfile.flush()
        time.sleep(STALL_SECONDS)

    def redirect(self, to):
        self.send_response(302)
        self.send_header("Location", to)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        mode = query.get("mode", [None])[0]
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        try:
            if url.path == "/check":
                mode = mode or self.defaults["check"]
                texts = {"show": b"Show", "lower": b"show", "newline": b"Show\n", "empty": b""}
                if mode in texts:
                    self.answer(texts[mode])
                elif mode == "big":
                    self.big(chunked=False)
                else:
                    self.stall()
            elif url.path == "/link":
                self.answer(self.defaults["link"].encode())
            elif url.path == "/image":
                mode = mode or self.defaults["image"]
                if mode == "good":
                    self.answer(GOOD_PNG, "image/png")
                elif mode == "broken":
                    self.answer(b"\x89PNG\r\n\x1a\nthis is not a picture", "image/png")
                elif mode == "huge":
                    self.answer(HUGE_PNG, "image/png")
                elif mode == "big":
                    self.big(chunked=True)
                else:
                    self.stall()
            elif url.path == "/body":
                self.answer(b"hello from the loopback")
            elif url.path == "/big":
                self.big(chunked=False)
            elif url.path == "/chunked-big":
                self.big(chunked=True)
            elif url.path == "/stall":
                self.stall()
            elif url.path == "/redirect-http":
                self.redirect(base + "/body")
            elif url.path == "/redirect-loop":
                n = int(query.get("n", ["0"])[0])
                self.redirect("%s/redirect-loop?n=%d" % (base, n + 1))
            elif url.path == "/missing":
                self.answer(b"not here", status=404)
            else:
                self.answer(b"unknown address", status=404)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up (a cap, a stall limit): that is the point


class Server(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that hung up between requests (a cap, a stall limit, a test that ended) is
        # expected here; anything else is still reported.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=8765)
    p.add_argument("--check", default="show", choices=["show", "lower", "newline", "empty", "big", "stall"])
    p.add_argument("--image", default="good", choices=["good", "broken", "huge", "big", "stall"])
    p.add_argument("--link", default="https://example.org/quellborne")
    a = p.parse_args()
    Handler.defaults = {"check": a.check, "image": a.image, "link": a.link}
    server = Server(("127.0.0.1", a.port), Handler)
    server.daemon_threads = True
    print("port %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
