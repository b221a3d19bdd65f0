"""One round of the peer for remote_reading.m: wfdb-python reads record 100
from the local folder and from the loopback server, and prints both times
in seconds, then the time a bare HTTP client takes to fetch 100.dat in
pages of PAGE bytes (the server's own floor). Arguments: the records
folder, the server's URL and PAGE."""
import http.client
import sys
import time
from urllib.parse import urlsplit

import wfdb
from wfdb.io import download

records, url, page = sys.argv[1], sys.argv[2], int(sys.argv[3])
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

where = urlsplit(url)
connection = http.client.HTTPConnection(where.hostname, where.port)
start = time.perf_counter()
size = 1950000
for first in range(0, size, page if page > 0 else size):
    last = min(size, first + page) - 1 if page > 0 else size - 1
    connection.request("GET", "/100.dat", headers={"Range": "bytes=%d-%d" % (first, last)})
    connection.getresponse().read()
floor_time = time.perf_counter() - start
print("%.6f %.6f %.6f" % (local_time, remote_time, floor_time))
