"""wfdb-python's side of bench/tavo_map_bench.m: run in the records' folder
as  map_peer.py WORKERS RECORD...  it reads each record with wfdb.rdrecord
(physical units) and does map_work.m's work on it in a multiprocessing pool
of WORKERS processes (made for the call, as tavo_map makes its workers),
and prints the call's time in seconds and the peaks found in all."""
import sys
import time
from multiprocessing import Pool

import numpy as np
from scipy.signal import lfilter

import wfdb


def work(name):
    x = wfdb.rdrecord(name).p_signal
    d = np.diff(x, axis=0)
    e = lfilter(np.ones(36) / 36, 1, d ** 2, axis=0)
    return ((e[1:-1] > e[:-2]) & (e[1:-1] >= e[2:])).sum(axis=0)


def main():
    workers = int(sys.argv[1])
    names = sys.argv[2:]
    start = time.perf_counter()
    if workers == 1:
        results = [work(n) for n in names]
    else:
        with Pool(workers) as pool:
            results = pool.map(work, names, chunksize=1)
    elapsed = time.perf_counter() - start
    print(f"{elapsed:.6f} {int(sum(r.sum() for r in results))}", flush=True)


if __name__ == "__main__":
    main()
