#!/usr/bin/env python3
"""A loopback server of a small PhysioNet-like tree, for the tests of
tavo_databases, tavo_records, tavo_download and tavo_map.

Writes the tree below --tree (created afresh), then serves it on 127.0.0.1 as
loopback_server.py serves its root (same request log, same "opt,..." path
options, same bounds in requests and seconds), with these additions:

  /rest/database-list/   the JSON list of databases (slug, title, version:
                         each database's latest version)
  --tls-cert, --tls-key  HTTPS with this certificate and key
  --fail-midway NAME:K   the K-th GET of files named NAME sends its headers
                         and 100 bytes of its body, then closes
  absolute request targets (GET http://host/path, as clients send them to
                         a proxy) are served by their path, and logged as
                         sent, so a test can tell a proxied request

The tree (files/<db>/<version>/): demodb 1.0.0 and 1.1.0 (the latest, with
r3.dat that fails mid-transfer and r2.dat whose SHA256SUMS.txt entry is
wrong), nestdb 2.0 (nested RECORDS in p1/ and p2/, a multi-segment record
p1/m1, an EDF file listed as record p2/e1.edf), and evildb 1.0, whose RECORDS and header name files outside the
database.
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loopback_server as base  # noqa: E402


def signal_samples(n, nsig, seed):
    return [[((i * (7 + 3 * s + seed)) % 401) - 200 for s in range(nsig)] for i in range(n)]


def write_record(folder, name, nsig, n, seed, fs=250, dat=None):
    """A format-16 record: NAME.hea and its signal file, with the initial
    values and checksums the header should have."""
    dat = dat or name + ".dat"
    rows = signal_samples(n, nsig, seed)
    with open(os.path.join(folder, dat), "wb") as f:
        for row in rows:
            f.write(struct.pack("<%dh" % nsig, *row))
    lines = ["%s %d %d %d" % (name, nsig, fs, n)]
    for s in range(nsig):
        column = [row[s] for row in rows]
        checksum = sum(column) & 0xFFFF
        checksum = checksum - 0x10000 if checksum >= 0x8000 else checksum
        lines.append("%s 16 200/mV 16 0 %d %d 0 signal %d" % (dat, column[0], checksum, s))
    write_text(folder, name + ".hea", "\n".join(lines) + "\n")


def write_annotations(folder, name, times, code=1):
    """An MIT annotation file: one beat of CODE at each time."""
    out = bytearray()
    previous = 0
    for t in times:
        out += struct.pack("<H", (code << 10) | (t - previous))
        previous = t
    out += b"\0\0"
    with open(os.path.join(folder, name), "wb") as f:
        f.write(out)


def write_text(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def write_sums(folder, wrong=()):
    """SHA256SUMS.txt over every file below FOLDER, as PhysioNet writes it;
    the files named in WRONG get the sum of something else."""
    entries = []
    for here, _, files in os.walk(folder):
        for file in files:
            path = os.path.join(here, file)
            rel = os.path.relpath(path, folder)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            if rel in wrong:
                digest = hashlib.sha256(b"not this file").hexdigest()
            entries.append("%s %s" % (digest, rel))
    write_text(folder, "SHA256SUMS.txt", "\n".join(sorted(entries, key=lambda e: e[65:])) + "\n")


def make_tree(root):
    if os.path.exists(root):
        shutil.rmtree(root)
    files = os.path.join(root, "files")

    for version, names in (("1.0.0", ["r1", "r2"]), ("1.1.0", ["r1", "r2", "r3"])):
        d = os.path.join(files, "demodb", version)
        os.makedirs(d)
        for k, name in enumerate(names):
            write_record(d, name, 2 if name != "r3" else 1, 500 if name != "r3" else 20000, k)
        write_annotations(d, "r1.atr", [50, 150, 250, 350, 450])
        if version == "1.1.0":
            write_annotations(d, "r3.atr", list(range(100, 20000, 200)))
        write_text(d, "RECORDS", "\n".join(names) + "\n")
        write_text(d, "ANNOTATORS", "atr\treference beat annotations\n")
        write_sums(d, wrong=("r2.dat",) if version == "1.1.0" else ())

    d = os.path.join(files, "nestdb", "2.0")
    write_text(d, "RECORDS", "p1/\np2/\n")
    p1 = os.path.join(d, "p1")
    write_text(p1, "RECORDS", "s1\nm1\n")
    write_record(p1, "s1", 1, 300, 5)
    write_annotations(p1, "s1.qrs", [10, 20, 30])
    write_record(p1, "m1_001", 1, 200, 6)
    write_record(p1, "m1_002", 1, 100, 7)
    write_text(p1, "m1.hea", "m1/3 1 250 400\nm1_001 200\n~ 100\nm1_002 100\n")
    p2 = os.path.join(d, "p2")
    write_text(p2, "RECORDS", "t1\ne1.edf\n")
    write_record(p2, "t1", 1, 100, 8)
    # An EDF file listed as a record (its bytes are not read here), and a
    # file of annotations named after it.
    write_text(p2, "e1.edf", "0       EDF stand-in\n")
    write_text(p2, "e1.edf.seizures", "seizure list stand-in\n")
    write_sums(d)

    d = os.path.join(files, "evildb", "1.0")
    write_text(d, "RECORDS", "ok1\nevil\n../../escape\n/tmp/absolute\n")
    write_record(d, "ok1", 1, 100, 9)
    write_text(d, "ok1.hea", "ok1 2 250 100\nok1.dat 16 200 16 0 0 0 0 x\n../outside.dat 16 200 16 0 0 0 0 y\n")
    write_text(d, "evil.hea", "evil 1 250 100\n/tmp/tavo-absolute.dat 16 200 16 0 0 0 0 z\n")
    write_sums(d)
    with open(os.path.join(d, "SHA256SUMS.txt"), "a") as f:
        f.write("%s ../ok1.atr\n" % hashlib.sha256(b"").hexdigest())

    titles = {"demodb": "Demo Database", "nestdb": "Nested Records Database",
              "evildb": "Database Naming Files Outside Itself"}
    listing = []
    for slug in sorted(os.listdir(files)):
        versions = sorted(os.listdir(os.path.join(files, slug)),
                          key=lambda v: [int(p) for p in v.split(".")])
        listing.append({"slug": slug, "title": titles[slug], "version": versions[-1],
                        "abstract": "<p>A test database.</p>"})
    write_text(os.path.join(root, "rest", "database-list"), "index.json", json.dumps(listing, indent=1))


class TreeHandler(base.Handler):
    fail_midway = {}
    proxied = False

    def record(self, status, sent):
        if self.proxied:
            self.path = "proxied:" + self.path
        super().record(status, sent)

    def do_GET(self):
        if self.path.startswith("http://"):
            self.proxied = True
            self.path = "/" + self.path.split("/", 3)[3]
        target = self.path
        if target.endswith("/rest/database-list/"):
            target += "index.json"
        name = target.split("?")[0].rsplit("/", 1)[-1]
        if name in self.fail_midway and self.command == "GET":
            with base.State.lock:
                self.fail_midway[name][1] += 1
                failing = self.fail_midway[name][1] == self.fail_midway[name][0]
            if failing:
                # The whole length announced, 100 bytes of it sent.
                target = "/opt,close=100" + target
        self.path = target
        return super().do_GET()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tree", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--max-requests", type=int, default=2000)
    parser.add_argument("--max-seconds", type=float, default=120)
    parser.add_argument("--fail-midway", action="append", default=[], metavar="NAME:N")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    make_tree(args.tree)
    for item in args.fail_midway:
        name, _, count = item.partition(":")
        TreeHandler.fail_midway[name] = [int(count or 1), 0]
    base.Handler = TreeHandler
    sys.argv = [sys.argv[0], "--root", args.tree, "--port-file", args.port_file, "--log", args.log,
                "--max-requests", str(args.max_requests), "--max-seconds", str(args.max_seconds)]
    if args.tls_cert:
        sys.argv += ["--tls", args.tls_cert, args.tls_key]
    base.main()


if __name__ == "__main__":
    main()
