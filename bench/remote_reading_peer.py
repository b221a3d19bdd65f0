"""One round of the peer for remote_reading.m: wfdb-python reads record 100
from the local folder and from the loopback server, and prints both times
in seconds. Arguments: the records folder and the server's URL."""
import sys
import time

import wfdb
from wfdb.io import download

records, url = sys.argv[1], sys.argv[2]
# Everything it asks for goes to the loopback server; a pn_dir with a dot
# makes it ask for no database version.
download.config.db_index_url = url + "/"
download.PN_CONTENT_URL = url + "/"
start = time.perf_counter()
local = wfdb.rdrecord(records + "/100", physical=False)
local_time = time.perf_counter() - start
start = time.perf_counter()
remote = wfdb.rdrecord("100", pn_dir="./.", physical=False)
remote_time = time.perf_counter() - start
assert (local.d_signal == remote.d_signal).all()
print("%.6f %.6f" % (local_time, remote_time))
