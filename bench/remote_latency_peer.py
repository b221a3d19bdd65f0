"""The peer's side of remote_latency.m: wfdb-python reads MIT-BIH record 100
from the loopback server at URL and prints the seconds the call took.
MODE is "whole" (rdrecord, digital), "physical" (rdrecord, physical
units) or "tail" (the 10 s that start a minute before the end).
Arguments: URL MODE."""
import sys
import time

import wfdb
from wfdb.io import download

url, mode = sys.argv[1], sys.argv[2]
# Everything it asks for goes to the loopback server; a pn_dir with a dot
# makes it ask for no database version.
download.config.db_index_url = url + "/"
download.PN_CONTENT_URL = url + "/"
start = time.perf_counter()
if mode == "whole":
    record = wfdb.rdrecord("100", pn_dir="./.", physical=False)
    rows = record.d_signal.shape[0]
elif mode == "physical":
    record = wfdb.rdrecord("100", pn_dir="./.")
    rows = record.p_signal.shape[0]
else:
    first = 650000 - 21600
    record = wfdb.rdrecord("100", pn_dir="./.", physical=False, sampfrom=first, sampto=first + 3600)
    rows = record.d_signal.shape[0]
print("%.6f %d" % (time.perf_counter() - start, rows))
