"""wfdb-python's rdann for bench/annotation_paging.m, in the folder of the
annotation file: each line read names a call; the line written back is
"seconds count" ("rdann REC ANN": the call's time) or "bytes count"
("peak REC ANN": the most memory the call held at once, as tracemalloc
sees Python's and NumPy's allocations)."""
import sys
import time
import tracemalloc

import wfdb

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "rdann":
        start = time.perf_counter()
        annotation = wfdb.rdann(words[1], words[2])
        figure = time.perf_counter() - start
    elif words[0] == "peak":
        tracemalloc.start()
        annotation = wfdb.rdann(words[1], words[2])
        figure = tracemalloc.get_traced_memory()[1]
        tracemalloc.stop()
    else:
        raise SystemExit("annotation_peer: unknown call " + words[0])
    print(f"{figure:.9f} {len(annotation.sample)}", flush=True)
    del annotation
