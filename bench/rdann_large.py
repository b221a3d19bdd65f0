#!/usr/bin/python3
"""tavo_rdann against wfdb-python's rdann on a large annotation file.

Writes, in a temporary folder, an MIT annotation file of COUNT annotations
(default 2,000,000; N and V beats 100 samples apart, no aux) beside a
header without signals, then reads it whole, alternating, each call in a
fresh process of its own (after the plug-ins are loaded or the peer
imported, on a one-annotation file):

  tavo_rdann('big', 'atr')   vs   wfdb.rdann('big', 'atr')

and prints, median of ROUNDS processes each, the time of the call and the
peak resident size it adds (VmHWM after the call minus before), with their
ratios, and the size Octave reports for the result (whos).

Run from the project root after building:
  bench/rdann_large.py [ROUNDS [COUNT]]
with TAVO_SHARED_DIR naming the shared data (default ../shared).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.abspath(os.environ.get("TAVO_SHARED_DIR", os.path.join(ROOT, "..", "shared")))
PEER = os.path.join(SHARED, "peers", "wfdb-python")
MEX = os.path.join(ROOT, "build", "mex")
OCTAVE = ["octave", "--no-gui", "--quiet", "--norc", "--no-history"]

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 2000000

OURS = f"""
addpath ('{MEX}');
setenv ('WFDB', '.');
peak = @() str2double (regexp (fileread ('/proc/self/status'), 'VmHWM:\\s*(\\d+)', 'tokens', 'once'));
warm = tavo_rdann ('small', 'atr');
before = peak ();
t = tic; ann = tavo_rdann ('big', 'atr'); elapsed = toc (t);
after = peak ();
w = whos ('ann');
printf ('%.6f %d %d %d\\n', elapsed, after - before, numel (ann.sample), w.bytes);
"""

PEER_CALL = f"""
import re, sys, time
sys.path.insert(0, {PEER!r})
import wfdb
def peak():
    return int(re.search(r'VmHWM:\\s*(\\d+)', open('/proc/self/status').read()).group(1))
warm = wfdb.rdann('small', 'atr')
before = peak()
t = time.perf_counter(); ann = wfdb.rdann('big', 'atr'); elapsed = time.perf_counter() - t
after = peak()
print('%.6f %d %d' % (elapsed, after - before, len(ann.sample)))
"""


def write_files(folder):
    import numpy as np

    words = np.full(COUNT, 1 * 1024 + 100, dtype="<u2")
    words[::10] = 5 * 1024 + 100
    np.concatenate([words, np.zeros(1, dtype="<u2")]).tofile(os.path.join(folder, "big.atr"))
    np.array([1 * 1024 + 100, 0], dtype="<u2").tofile(os.path.join(folder, "small.atr"))
    for name in ("big", "small"):
        with open(os.path.join(folder, name + ".hea"), "w") as f:
            f.write(f"{name} 0 360\n")


def run(command, folder):
    out = subprocess.run(command, cwd=folder, capture_output=True, text=True, check=True).stdout
    return [float(v) for v in out.split()[-4:]] if command[0] == "octave" else [float(v) for v in out.split()[-3:]]


def main():
    folder = tempfile.mkdtemp(prefix="rdann_large_")
    try:
        write_files(folder)
        ours, theirs = [], []
        for _ in range(ROUNDS):
            ours.append(run(OCTAVE + ["--eval", OURS], folder))
            theirs.append(run(["/usr/bin/python3", "-c", PEER_CALL], folder))
        assert all(o[2] == COUNT for o in ours) and all(p[2] == COUNT for p in theirs)
        t_ours = statistics.median(o[0] for o in ours)
        t_peer = statistics.median(p[0] for p in theirs)
        m_ours = statistics.median(o[1] for o in ours) / 1024
        m_peer = statistics.median(p[1] for p in theirs) / 1024
        result = ours[0][3] / 2**20
        print(f"{COUNT} annotations, median of {ROUNDS} fresh processes each")
        print(f"time:   tavo_rdann {1000 * t_ours:8.1f} ms   rdann {1000 * t_peer:8.1f} ms   ratio {t_ours / t_peer:.3f}")
        print(f"memory: tavo_rdann {m_ours:8.1f} MB   rdann {m_peer:8.1f} MB   ratio {m_ours / m_peer:.3f}"
              f"   (result {result:.1f} MB, peak {m_ours / result:.2f} x the result)")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
