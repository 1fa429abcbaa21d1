#!/usr/bin/env python3
# Serves the page folder on 127.0.0.1 for playing (scripts/web --serve): the precompressed copy the
# browser accepts (brotli, gzip) with its Content-Encoding, content-hashed files cached for a year and
# the rest revalidated on every visit. Paths outside the folder are refused.
import http.server
import os
import re
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".pack": "application/octet-stream", ".png": "image/png", ".jpg": "image/jpeg",
         ".webmanifest": "application/manifest+json"}
VERSIONED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


def handler(root):
    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.answer(True)

        def do_HEAD(self):
            self.answer(False)

        def answer(self, body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path.endswith("/"):
                path += "index.html"
            name = os.path.normpath(path.lstrip("/"))
            full = os.path.join(root, name)
            if name.startswith("..") or os.path.isabs(name) or not os.path.isfile(full):
                self.send_error(404)
                return
            accepted = self.headers.get("Accept-Encoding", "")
            encoding, ext = next(((e, x) for e, x in (("br", ".br"), ("gzip", ".gz"))
                                  if e in accepted and os.path.isfile(full + x)), (None, ""))
            with open(full + ext, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "public, max-age=31536000, immutable" if VERSIONED.search(name)
                             else "no-cache")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if body:
                self.wfile.write(data)

    return Page


def main():
    root, port = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler(root))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
