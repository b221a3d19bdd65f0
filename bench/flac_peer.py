"""The peer's side of flac_bench.m: wfdb-python reading and writing the
FLAC (format 516) copy of MIT-BIH record 100 that our writer made in DIR.
Prints the seconds of a read of the whole record and of a read of 1,000
frames from frame 600,000 (each the best of 3), of one write of the same
samples, then the size of the file it wrote. Only the calls are timed."""
import os
import sys
import time

import wfdb

directory = sys.argv[1]
os.chdir(directory)

read = seek = float("inf")
for _ in range(3):
    start = time.perf_counter()
    record = wfdb.rdrecord("100", physical=False)
    read = min(read, time.perf_counter() - start)

    start = time.perf_counter()
    part = wfdb.rdrecord("100", sampfrom=600000, sampto=601000, physical=False)
    seek = min(seek, time.perf_counter() - start)
    assert part.d_signal.shape == (1000, 2)

start = time.perf_counter()
wfdb.wrsamp("peer100", fs=record.fs, units=record.units, sig_name=record.sig_name,
            d_signal=record.d_signal, fmt=["516", "516"], adc_gain=record.adc_gain,
            baseline=record.baseline, write_dir=directory)
write = time.perf_counter() - start

print(read, seek, write, os.path.getsize("peer100.dat"))
