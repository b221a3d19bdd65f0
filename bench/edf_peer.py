"""One timed call of the peer's EDF reader, wfdb.io.convert.edf.read_edf,
on the file named by the first argument. Prints the seconds the call took,
or "fails: <why>" when the peer cannot read the file."""
import sys
import time

from wfdb.io.convert.edf import read_edf

start = time.perf_counter()
try:
    read_edf(sys.argv[1])
except Exception as failure:  # the peer's own failure is the figure to report
    print("fails: %s: %s" % (type(failure).__name__, failure))
    sys.exit(0)
print("%.6f" % (time.perf_counter() - start))
