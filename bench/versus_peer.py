#!/usr/bin/python3
"""Our gateways against wfdb-python, alternating in one run, as ratios.

Reads MIT-BIH record 100 (650,000 frames x 2, format 212) and its atr
annotations from the corpus, and writes a record of the same size:

  block      TAVO_isigopen + TAVO_getvec(2, 650000)  vs rdrecord(physical=False)
  count-all  TAVO_isigopen + TAVO_getvec(2)          vs rdrecord(physical=False)
  getframe   TAVO_isigopen + TAVO_getframe(2, 650000) vs rdrecord(physical=False)
  getann     TAVO_annopen + TAVO_getann(0)           vs rdann('100', 'atr')
  putvec     TAVO_osigfopen + TAVO_putvec + TAVO_newheader, format 212
                                                     vs wrsamp(..., fmt 212)

Steady state: ROUNDS calls of each case in a row, ours and the peer's
taking turns, each call timed inside its own process (Octave's tic/toc, Python's
perf_counter); best and median. First call: the same calls once in fresh
processes (after Octave's or Python's start-up and the peer's import),
median of FRESH processes of each. Peak memory: what the block form adds to
Octave's peak resident size beyond the result matrix.

Run from the project root after building:
  bench/versus_peer.py [ROUNDS [FRESH]]
with TAVO_SHARED_DIR naming the shared data (default ../shared).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.abspath(os.environ.get("TAVO_SHARED_DIR", os.path.join(ROOT, "..", "shared")))
RECORDS = os.path.join(SHARED, "corpus", "records")
PEER = os.path.join(SHARED, "peers", "wfdb-python")
MEX = os.path.join(ROOT, "build", "mex")
OCTAVE = ["octave", "--no-gui", "--quiet", "--norc", "--no-history"]

sys.path.insert(0, PEER)
import numpy as np  # noqa: E402
import wfdb  # noqa: E402

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 30
FRESH = int(sys.argv[2]) if len(sys.argv) > 2 else 7

# Octave set-up shared by the long-lived process and the fresh ones.
SETUP = f"""
addpath ('{MEX}');
cd ('{RECORDS}');
setenv ('WFDB', '.');
info = struct ('name', 'atr', 'stat', 'WFDB_READ');
t = (1:650000)';
samples = round ([1000 * sin(0.01 * t), 800 * cos(0.003 * t)]);
spec = struct ('fname', 'bench.dat', 'desc', {{'a', 'b'}}, 'units', 'mV', 'gain', 200, ...
               'initval', 0, 'group', 0, 'fmt', 212, 'spf', 1, 'bsize', 0, 'adcres', 12, ...
               'adczero', 0, 'baseline', 0, 'nsamp', 0, 'cksum', 0);
"""

OURS = {
    "block": "TAVO_isigopen ('100'); x = TAVO_getvec (2, 650000);",
    "count-all": "TAVO_isigopen ('100'); x = TAVO_getvec (2);",
    "getframe": "TAVO_isigopen ('100'); x = TAVO_getframe (2, 650000);",
    "getann": "TAVO_annopen ('100', info); x = TAVO_getann (0);",
    "putvec": "cd (scratch); TAVO_osigfopen (spec); TAVO_putvec (samples); TAVO_newheader ('bench'); cd ('{}');".format(
        RECORDS),
}


def timed_octave(code):
    """One timed call: T <seconds> goes to the variable T_."""
    return f"clear x; tic_ = tic; {code} T_ = toc (tic_);"


class Octave:
    """A long-lived Octave that runs the calls it is handed, one at a time.

    Octave reads pipes in whole buffers, so commands and answers go through
    files in a private directory: go.N holds a command, done.N its time.
    """

    def __init__(self, scratch, talk):
        self.talk = talk
        self.n = 0
        server = SETUP + f"scratch = '{scratch}'; talk = '{talk}';\n" + """
for k = 1:1e9
  go = sprintf ('%s/go.%d', talk, k);
  while (! exist (go, 'file'))
    pause (0.0005);
  endwhile
  command = fileread (go);
  if (strcmp (command, 'quit')) break; endif
  eval (command);
  f = fopen (sprintf ('%s/t.%d', talk, k), 'w'); fprintf (f, '%.9f', T_); fclose (f);
  rename (sprintf ('%s/t.%d', talk, k), sprintf ('%s/done.%d', talk, k));
endfor
"""
        self.p = subprocess.Popen(OCTAVE + ["--eval", server], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def send(self, command):
        self.n += 1
        path = os.path.join(self.talk, f"go.{self.n}")
        with open(path + ".tmp", "w") as f:
            f.write(command)
        os.rename(path + ".tmp", path)

    def time(self, code):
        self.send(timed_octave(code))
        done = os.path.join(self.talk, f"done.{self.n}")
        while not os.path.exists(done):
            if self.p.poll() is not None:
                raise RuntimeError("octave ended")
            time.sleep(0.0005)
        with open(done) as f:
            return float(f.read())

    def close(self):
        self.send("quit")
        self.p.wait()


def peer_calls(scratch):
    d = np.round(np.column_stack([1000 * np.sin(0.01 * np.arange(1, 650001)),
                                  800 * np.cos(0.003 * np.arange(1, 650001))])).astype(np.int16)
    return {
        "block": lambda: wfdb.rdrecord("100", physical=False),
        "count-all": lambda: wfdb.rdrecord("100", physical=False),
        "getframe": lambda: wfdb.rdrecord("100", physical=False),
        "getann": lambda: wfdb.rdann("100", "atr"),
        "putvec": lambda: wfdb.wrsamp("bench", fs=360, units=["mV", "mV"], sig_name=["a", "b"], d_signal=d,
                                      fmt=["212", "212"], adc_gain=[200, 200], baseline=[0, 0],
                                      write_dir=scratch),
    }


def timed_peer(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def fresh_ours(case, scratch):
    code = SETUP + f"scratch = '{scratch}';\n" + timed_octave(OURS[case]) + " printf ('T %.9f\\n', T_);"
    out = subprocess.run(OCTAVE + ["--eval", code], capture_output=True, text=True).stdout
    return float([l for l in out.splitlines() if l.startswith("T ")][0][2:])


def fresh_peer(case, scratch):
    # A fresh interpreter that imports the peer, then times its first call.
    calls = {
        "block": "wfdb.rdrecord('100', physical=False)",
        "count-all": "wfdb.rdrecord('100', physical=False)",
        "getframe": "wfdb.rdrecord('100', physical=False)",
        "getann": "wfdb.rdann('100', 'atr')",
        "putvec": ("wfdb.wrsamp('bench', fs=360, units=['mV', 'mV'], sig_name=['a', 'b'], d_signal=d, "
                   "fmt=['212', '212'], adc_gain=[200, 200], baseline=[0, 0], write_dir={!r})".format(scratch)),
    }
    code = f"""
import os, sys, time
sys.path.insert(0, {PEER!r})
import numpy as np
import wfdb
os.chdir({RECORDS!r})
d = np.round(np.column_stack([1000 * np.sin(0.01 * np.arange(1, 650001)),
                              800 * np.cos(0.003 * np.arange(1, 650001))])).astype(np.int16)
start = time.perf_counter()
{calls[case]}
print('T %.9f' % (time.perf_counter() - start))
"""
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True).stdout
    return float([l for l in out.splitlines() if l.startswith("T ")][0][2:])


def peak_memory():
    """MB the block form adds to Octave's peak resident size, beyond its result."""
    code = SETUP + """
function kb = status_kb (field)
  text = fileread ('/proc/self/status');
  kb = str2double (regexp (text, [field ':\\s*(\\d+)'], 'tokens', 'once'){1});
endfunction
TAVO_isigopen ('100'); x = TAVO_getvec (2, 1); clear x;
f = fopen ('/proc/self/clear_refs', 'w'); fputs (f, '5'); fclose (f);
before = status_kb ('VmRSS');
TAVO_isigopen ('100'); x = TAVO_getvec (2, 650000);
peak = status_kb ('VmHWM');
printf ('M %.3f %.3f\\n', (peak - before) / 1024, numel (x) * 8 / 2^20);
"""
    out = subprocess.run(OCTAVE + ["--eval", code], capture_output=True, text=True).stdout
    line = [l for l in out.splitlines() if l.startswith("M ")][0].split()
    return float(line[1]), float(line[2])


def main():
    os.chdir(RECORDS)
    with tempfile.TemporaryDirectory() as ours_dir, tempfile.TemporaryDirectory() as peer_dir, \
            tempfile.TemporaryDirectory() as talk:
        octave = Octave(ours_dir, talk)
        peer = peer_calls(peer_dir)
        cases = list(OURS)
        ours = {c: [] for c in cases}
        theirs = {c: [] for c in cases}
        # Steady state: each case repeated, ours and the peer's in turn,
        # after one warm-up call of each.
        for case in cases:
            octave.time(OURS[case])
            timed_peer(peer[case])
            for _ in range(ROUNDS):
                ours[case].append(octave.time(OURS[case]))
                theirs[case].append(timed_peer(peer[case]))
        octave.close()

        fresh = ("block", "count-all", "getann")
        first_ours = {c: [] for c in fresh}
        first_theirs = {c: [] for c in fresh}
        for _ in range(FRESH):
            for case in fresh:
                first_ours[case].append(fresh_ours(case, ours_dir))
                first_theirs[case].append(fresh_peer(case, peer_dir))

    ms = lambda v: 1000 * v  # noqa: E731
    print(f"record 100 (650000 x 2, format 212), atr (2274 annotations); {ROUNDS} rounds of each, alternating")
    print(f"{'case':<10} {'ours best':>10} {'median':>8} {'peer best':>10} {'median':>8} "
          f"{'ratio best':>10} {'median':>8}")
    for case in cases:
        ob, om = min(ours[case]), statistics.median(ours[case])
        pb, pm = min(theirs[case]), statistics.median(theirs[case])
        print(f"{case:<10} {ms(ob):10.2f} {ms(om):8.2f} {ms(pb):10.2f} {ms(pm):8.2f} "
              f"{ob / pb:10.2f} {om / pm:8.2f}")
    b, bm = min(ours["block"]), statistics.median(ours["block"])
    c, cm = min(ours["count-all"]), statistics.median(ours["count-all"])
    print(f"count-all / block form (ours): best {c / b:.2f}, median {cm / bm:.2f}")
    print(f"first call in a fresh process, median of {FRESH}:")
    for case in first_ours:
        o, p = statistics.median(first_ours[case]), statistics.median(first_theirs[case])
        print(f"{case:<10} ours {ms(o):8.2f} ms, peer {ms(p):8.2f} ms, ratio {o / p:.2f}")
    extra, result = peak_memory()
    print(f"block form peak memory: {extra:.2f} MB over the start, result {result:.2f} MB, "
          f"beyond the result {extra - result:.2f} MB")


if __name__ == "__main__":
    main()
