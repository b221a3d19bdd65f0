#!/usr/bin/env python3
"""A loopback HTTP(S) server for the network-file tests.

Serves the files below --root on 127.0.0.1 (a free port, written to
--port-file), logs one line per request to --log, and stops by itself after
--max-requests requests or --max-seconds seconds. --delay-ms MS waits MS
milliseconds before every answer (a round trip of the internet).

A first path segment "opt,NAME[=VALUE],..." selects misbehaviours for that
request (the rest of the path names the file):

  norange          ignore Range: always 200 with the whole file
  status=N         answer N (for the files and GETs selected below)
  redirect=N       answer N (301, 302, 307) pointing at the path without
                   the options, with an HTML body
  loop             answer 302 pointing at the same URL, for ever
  range=MODE       on a ranged GET: "frombeginning" (as many bytes as
                   asked, from offset 0, labelled so), "long" (100 bytes more than
                   asked, labelled so), "short" (100 bytes fewer, labelled
                   so), "wrongstart" (the right bytes, labelled one later)
  close=N          send the headers and N bytes of the body, then close
  stall=S          wait S seconds, then close without an answer
  slow=MS          send the body one byte every MS milliseconds
  delay=MS         wait MS milliseconds before answering (besides --delay-ms)
  huge=N           ignore Range: 200 with a Content-Length of N bytes, and
                   that many zero bytes (as long as the client reads)
  endless          ignore Range: 200 with a chunked body of zero bytes that
                   never ends (as long as the client reads)
  auth             require HTTP Basic authentication as reader:s3cret-pw
  html404          answer missing files with a 200 HTML page
  only=NAME        the above apply only to files with that base name
  from=K           ... and only from the K-th GET of that URL on
"""
import argparse
import base64
import os
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class State:
    lock = threading.Lock()
    requests = 0
    gets = {}
    log = None
    root = ""
    max_requests = 0
    delay = 0.0


class FileBytes:
    """A file's bytes, read only as far as a slice needs them."""

    def __init__(self, path):
        self.path = path
        self.size = os.path.getsize(path)

    def __len__(self):
        return self.size

    def __getitem__(self, part):
        start, stop, _ = part.indices(self.size)
        with open(self.path, "rb") as f:
            f.seek(start)
            return f.read(max(0, stop - start))


def parse_options(segment):
    options = {}
    for item in segment.split(",")[1:]:
        name, _, value = item.partition("=")
        options[name] = value
    return options


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        # Headers and body go out in separate writes: without this, each
        # answer waits for the client's delayed acknowledgement.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, format, *args):
        pass

    def record(self, status, sent):
        line = "\t".join([self.command, self.path, self.headers.get("Range", "-"), str(status),
                          str(sent), "auth" if self.headers.get("Authorization") else "-"])
        with State.lock:
            State.log.write(line + "\n")
            State.log.flush()

    def count_request(self):
        with State.lock:
            State.requests += 1
            done = State.requests >= State.max_requests
            n = State.gets.get(self.path, 0) + (self.command == "GET")
            State.gets[self.path] = n
        if done:
            threading.Thread(target=self.server.shutdown, daemon=True).start()
        return n

    def send(self, status, body, headers=(), close_after=None, slow=0):
        sent = body if close_after is None else body[:close_after]
        # Logged first: a client that counts requests after an answer must
        # find it in the log.
        self.record(status, len(sent) if self.command != "HEAD" else 0)
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            if slow:
                for i in range(len(sent)):
                    self.wfile.write(sent[i:i + 1])
                    self.wfile.flush()
                    time.sleep(slow / 1000.0)
            else:
                self.wfile.write(sent)
        self.wfile.flush()
        if close_after is not None:
            self.close_connection = True

    def do_HEAD(self):
        self.do_GET()

    def stream_zeros(self, size=None):
        """A 200 of `size` zero bytes, or of endless chunks without a size."""
        self.record(200, 0)
        self.send_response(200)
        if size is None:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        block = bytes(1 << 16)
        chunk = b"%x\r\n" % len(block) + block + b"\r\n"
        sent = 0
        self.close_connection = True
        try:
            while size is None or sent < size:
                if size is None:
                    self.wfile.write(chunk)
                    sent += len(block)
                else:
                    part = block[:min(len(block), size - sent)]
                    self.wfile.write(part)
                    sent += len(part)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        nth = self.count_request()
        segments = self.path.split("?")[0].split("/")
        options = {}
        if len(segments) > 1 and segments[1].startswith("opt,"):
            options = parse_options(segments[1])
            segments = segments[:1] + segments[2:]
        wait = State.delay + float(options.get("delay", "0") or 0) / 1000.0
        if wait > 0:
            time.sleep(wait)
        rel = "/".join(segments[1:])
        name = segments[-1]
        selected = (options.get("only", name) == name and nth >= int(options.get("from", "1") or 1))

        if "auth" in options:
            want = "Basic " + base64.b64encode(b"reader:s3cret-pw").decode()
            if self.headers.get("Authorization") != want:
                return self.send(401, b"authentication required\n",
                                 [("WWW-Authenticate", 'Basic realm="records"')])
        if "loop" in options:
            return self.send(302, b"<html>moved</html>\n", [("Location", self.path)])
        if "redirect" in options and selected:
            return self.send(int(options["redirect"]), b"<html><body>moved</body></html>\n",
                             [("Location", "/" + rel), ("Content-Type", "text/html")])
        if "stall" in options and selected:
            self.record("stall", 0)
            time.sleep(float(options["stall"]))
            self.close_connection = True
            return
        if "status" in options and selected:
            return self.send(int(options["status"]), b"<html>error</html>\n")
        if "endless" in options and selected:
            return self.stream_zeros()
        if "huge" in options and selected:
            return self.stream_zeros(int(options["huge"]))

        path = os.path.join(State.root, rel)
        if ".." in segments or not os.path.isfile(path):
            if "html404" in options:
                return self.send(200, b"<html><body>Not found</body></html>\n",
                                 [("Content-Type", "text/html")])
            return self.send(404, b"not found\n")
        data = FileBytes(path)

        close_after = int(options["close"]) if "close" in options and selected else None
        slow = int(options["slow"]) if "slow" in options and selected else 0
        wanted = self.headers.get("Range")
        if wanted is None or "norange" in options or not wanted.startswith("bytes="):
            return self.send(200, data[:], close_after=close_after, slow=slow)
        first, _, last = wanted[6:].partition("-")
        first = int(first)
        last = min(int(last), len(data) - 1) if last else len(data) - 1
        if first >= len(data):
            return self.send(416, b"", [("Content-Range", "bytes */%d" % len(data))])
        body, label = data[first:last + 1], (first, last)
        mode = options.get("range") if selected else None
        if mode == "frombeginning":
            body = data[:last + 1 - first]
            label = (0, len(body) - 1)
        elif mode == "long":
            body = data[first:last + 101]
            label = (first, first + len(body) - 1)
        elif mode == "short":
            body = data[first:max(first + 1, last - 99)]
            label = (first, first + len(body) - 1)
        elif mode == "wrongstart":
            label = (first + 1, last + 1)
        return self.send(206, body, [("Content-Range", "bytes %d-%d/%d" % (label[0], label[1], len(data)))],
                         close_after=close_after, slow=slow)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--max-requests", type=int, default=20000)
    parser.add_argument("--max-seconds", type=float, default=120)
    parser.add_argument("--delay-ms", type=float, default=0)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()

    State.root = os.path.realpath(args.root)
    State.max_requests = args.max_requests
    State.delay = args.delay_ms / 1000.0
    State.log = open(args.log, "a")
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    timer = threading.Timer(args.max_seconds, server.shutdown)
    timer.daemon = True
    timer.start()
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(tmp, args.port_file)
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        server.server_close()
    sys.exit(0)


if __name__ == "__main__":
    main()
