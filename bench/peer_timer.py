"""Times wfdb-python's calls for bench/high_level_bench.m, in the records'
folder: each line read names a call ("rdrecord 100", "rdann 100 atr"); the
line written back is the call's time in seconds."""
import sys
import time

import wfdb

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    start = time.perf_counter()
    if words[0] == "rdrecord":
        record = wfdb.rdrecord(words[1])  # physical units
        elapsed = time.perf_counter() - start
        size = record.p_signal.shape[0]
    elif words[0] == "rdann":
        annotation = wfdb.rdann(words[1], words[2])
        elapsed = time.perf_counter() - start
        size = len(annotation.sample)
    else:
        raise SystemExit("peer_timer: unknown call " + words[0])
    print(f"{elapsed:.9f} {size}", flush=True)
