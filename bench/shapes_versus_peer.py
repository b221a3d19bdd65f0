#!/usr/bin/python3
"""Records of other shapes than MIT-BIH's, ours against wfdb-python and
against the host's own allocation of the same result, alternating in one
run. The files are made in a temporary folder (removed afterwards):

  wide     12 signals, format 16, 500 Hz, 1 h (1,800,000 frames)
  flac     2 signals, format 516, 360 Hz, 7 h (9,072,000 frames), by our writer
  edf      8 signals, 256 Hz, 4 h of 1 s data records (3,686,400 rows)
  mfix     the wide record as 3 segments (fixed layout)
  mvar     the same segments under a layout segment (variable layout)
  wideinv  the wide record with one invalid sample in signal 3
  nolen    the wide record's header without its length
  wide.big 2,000,000 annotations

Times (best and median of ROUNDS, ours, the floor and the peer taking
turns; each figure a ratio):
  TAVO_isigopen + TAVO_getvec(12, N) on wide   vs zeros(N, 12) (and a write pass over it),
                                                  rdrecord physical and digital
  tavo_rdsamp('wide')                          vs the same floors, rdrecord physical
  TAVO_getvec(2) on flac (count-all)           vs TAVO_getvec(2, N)
  TAVO_getvec(8) on edf (count-all)            vs zeros(N, 8), read_edf
  TAVO_getvec(12) on mfix and mvar             vs TAVO_getvec(12, N)
  tavo_rdann('100', 'atr'), TAVO_getann(0)     vs rdann('100', 'atr')
Peak memory (VmHWM after the call minus before it, in a fresh process),
against the result's size: FLAC count-all and block form; tavo_rdsamp on
wideinv, nolen and mvar; TAVO_getann(0) and tavo_rdann on wide.big, and
the peer's rdann of the same.

Run from the project root after building:
  bench/shapes_versus_peer.py [ROUNDS]
with TAVO_SHARED_DIR naming the shared data (default ../shared).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.argv = sys.argv[:2]  # versus_peer reads its own arguments
from versus_peer import MEX, OCTAVE, PEER, RECORDS, Octave, timed_peer  # noqa: E402
import wfdb  # noqa: E402
from wfdb.io.convert.edf import read_edf  # noqa: E402

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 7
WIDE_N, WIDE_FS = 1800000, 500
FLAC_N, FLAC_FS = 9072000, 360
EDF_SECONDS, EDF_SPF, EDF_NSIG = 4 * 3600, 256, 8
ANNOTATIONS = 2000000


def header(name, nsig, fs, length, fname, fmt, gains, baselines, descs, samples=None):
    """A header; with `samples`, each signal's initial value and checksum."""
    lines = [f"{name} {nsig} {fs}" + (f" {length}" if length is not None else "")]
    for k in range(nsig):
        first, sum16 = 0, 0
        if samples is not None:
            first = int(samples[0, k])
            sum16 = int(np.sum(samples[:, k], dtype=np.int64)) & 0xFFFF
            sum16 = sum16 - 0x10000 if sum16 >= 0x8000 else sum16
        lines.append(f"{fname} {fmt} {gains[k]}({baselines[k]})/mV 16 0 {first} {sum16} 0 {descs[k]}")
    return "\n".join(lines) + "\n"


def make_files(d):
    """The records above, all but the FLAC one (written by our writer)."""
    rng = np.random.default_rng(19)
    t = np.arange(WIDE_N) / WIDE_FS
    wide = np.empty((WIDE_N, 12), dtype=np.int16)
    for s in range(12):
        wide[:, s] = np.round(900 * np.sin(2 * np.pi * (1 + s) * t) + rng.normal(0, 20, WIDE_N))
    gains = [200 + 10 * s for s in range(12)]
    baselines = [s - 6 for s in range(12)]
    descs = [f"lead{s + 1}" for s in range(12)]
    wide.tofile(os.path.join(d, "wide.dat"))
    with open(os.path.join(d, "wide.hea"), "w") as f:
        f.write(header("wide", 12, WIDE_FS, WIDE_N, "wide.dat", 16, gains, baselines, descs, wide))
    with open(os.path.join(d, "nolen.hea"), "w") as f:
        f.write(header("nolen", 12, WIDE_FS, None, "wide.dat", 16, gains, baselines, descs))
    invalid = wide.copy()
    invalid[WIDE_N // 2, 2] = -32768
    invalid.tofile(os.path.join(d, "wideinv.dat"))
    with open(os.path.join(d, "wideinv.hea"), "w") as f:
        f.write(header("wideinv", 12, WIDE_FS, WIDE_N, "wideinv.dat", 16, gains, baselines, descs, invalid))
    # Three segments of a third each, in fixed and variable layout.
    third = WIDE_N // 3
    for k in range(3):
        wide[k * third:(k + 1) * third].tofile(os.path.join(d, f"wseg{k}.dat"))
        with open(os.path.join(d, f"wseg{k}.hea"), "w") as f:
            f.write(header(f"wseg{k}", 12, WIDE_FS, third, f"wseg{k}.dat", 16, gains, baselines, descs))
    with open(os.path.join(d, "mvar_lay.hea"), "w") as f:
        f.write(header("mvar_lay", 12, WIDE_FS, 0, "~", 0, gains, baselines, descs))
    segments = "".join(f"wseg{k} {third}\n" for k in range(3))
    with open(os.path.join(d, "mfix.hea"), "w") as f:
        f.write(f"mfix/3 12 {WIDE_FS} {WIDE_N}\n" + segments)
    with open(os.path.join(d, "mvar.hea"), "w") as f:
        f.write(f"mvar/4 12 {WIDE_FS} {WIDE_N}\nmvar_lay 0\n" + segments)
    del wide, invalid
    # EDF: data record r holds signal 1's 256 samples, then signal 2's, ...
    field = lambda text, width: text.ljust(width)  # noqa: E731
    each = lambda text, width: field(text, width) * EDF_NSIG  # noqa: E731
    labels = "".join(field(f"EEG {s + 1}", 16) for s in range(EDF_NSIG))
    edf_header = (field("0", 8) + field("bench", 80) + field("bench", 80) + "01.01.20" + "00.00.00" +
                  field(str(256 * (EDF_NSIG + 1)), 8) + field("", 44) + field(str(EDF_SECONDS), 8) +
                  field("1", 8) + field(str(EDF_NSIG), 4) + labels + each("AgAgCl", 80) + each("uV", 8) +
                  each("-3276.8", 8) + each("3276.7", 8) + each("-32768", 8) + each("32767", 8) +
                  each("", 80) + each(str(EDF_SPF), 8) + each("", 32))
    ts = np.arange(3600 * EDF_SPF) / EDF_SPF
    hour = np.round(30000 * np.sin(2 * np.pi * np.outer(ts, np.arange(1, EDF_NSIG + 1)))).astype("<i2")
    hour = hour.reshape(3600, EDF_SPF, EDF_NSIG).transpose(0, 2, 1).copy()
    with open(os.path.join(d, "edf4h.edf"), "wb") as f:
        f.write(edf_header.encode("ascii"))
        for _ in range(EDF_SECONDS // 3600):
            f.write(hour.tobytes())
    # Annotations: type N (1) every 100 samples.
    words = np.full(ANNOTATIONS + 1, (1 << 10) | 100, dtype="<u2")
    words[-1] = 0
    words.tofile(os.path.join(d, "wide.big"))


# Octave: the FLAC record from the wide record's first two signals'
# shapes, smooth enough to compress well, written in pieces.
MAKE_FLAC = f"""
s = struct ('fname', 'flac.dat', 'desc', {{'a', 'b'}}, 'units', 'mV', 'gain', 200, ...
            'initval', 0, 'group', 0, 'fmt', 516, 'spf', 1, 'bsize', 0, 'adcres', 16, ...
            'adczero', 0, 'baseline', 0, 'nsamp', 0, 'cksum', 0);
TAVO_setsampfreq ({FLAC_FS}); TAVO_osigfopen (s);
piece = 648000;
for part = 0:{FLAC_N} / piece - 1
  t = (part * piece + (1:piece)') / {FLAC_FS};
  TAVO_putvec (round ([1000 * sin(2 * pi * t), 700 * cos(2 * pi * 0.3 * t)]));
end
TAVO_newheader ('flac'); TAVO_osigfopen (s([]));
"""


def octave_peak(d, setup, call):
    """MB of peak resident size a call adds in a fresh Octave, and the MB of
    its result `x` (whos)."""
    code = f"""
addpath ('{MEX}'); cd ('{d}'); setenv ('WFDB', '.');
{setup}
f = fopen ('/proc/self/clear_refs', 'w'); fputs (f, '5'); fclose (f);
text = fileread ('/proc/self/status');
before = str2double (regexp (text, 'VmRSS:\\s*(\\d+)', 'tokens', 'once'){{1}});
{call}
text = fileread ('/proc/self/status');
peak = str2double (regexp (text, 'VmHWM:\\s*(\\d+)', 'tokens', 'once'){{1}});
w = whos ('x');
printf ('M %.3f %.3f\\n', (peak - before) / 1024, w.bytes / 2^20);
"""
    out = subprocess.run(OCTAVE + ["--eval", code], capture_output=True, text=True)
    line = [l for l in out.stdout.splitlines() if l.startswith("M ")]
    if not line:
        raise RuntimeError(out.stderr)
    return tuple(float(v) for v in line[0].split()[1:])


def peer_peak(d, call):
    """MB of peak resident size the peer's call adds in a fresh Python, and
    the MB of its arrays (numpy's nbytes of the result's fields)."""
    code = f"""
import os, re, sys
sys.path.insert(0, {PEER!r})
import numpy as np
import wfdb
os.chdir({d!r})
def kb(field):
    return int(re.search(field + r':\\s*(\\d+)', open('/proc/self/status').read()).group(1))
open('/proc/self/clear_refs', 'w').write('5')
before = kb('VmRSS')
x = {call}
peak = kb('VmHWM')
size = sum(v.nbytes for v in vars(x).values() if isinstance(v, np.ndarray))
print('M %.3f %.3f' % ((peak - before) / 1024, size / 2**20))
"""
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    line = [l for l in out.stdout.splitlines() if l.startswith("M ")]
    if not line:
        raise RuntimeError(out.stderr)
    return tuple(float(v) for v in line[0].split()[1:])


class Cases:
    """Rounds of each case's calls in turn; times in seconds."""

    def __init__(self, octave):
        self.octave = octave
        self.times = {}

    def run(self, name, calls):
        # calls: label -> ('octave', code) or ('peer', callable)
        def once(kind, what):
            return self.octave.time(what) if kind == "octave" else timed_peer(what)
        for kind, what in calls.values():
            once(kind, what)  # warm up: plug-ins loaded, files cached
        got = {label: [] for label in calls}
        for _ in range(ROUNDS):
            for label, (kind, what) in calls.items():
                got[label].append(once(kind, what))
        self.times[name] = got

    def line(self, name, ours, *others):
        got = self.times[name]
        o = got[ours]
        parts = [f"{ours} {1000 * min(o):.1f} / {1000 * statistics.median(o):.1f} ms"]
        for other in others:
            t = got[other]
            parts.append(f"{other} {1000 * min(t):.1f} / {1000 * statistics.median(t):.1f} ms, "
                         f"ratio {min(o) / min(t):.2f} / {statistics.median(o) / statistics.median(t):.2f}")
        print(f"{name}:\n  " + "\n  ".join(parts))


def main():
    with tempfile.TemporaryDirectory() as d, tempfile.TemporaryDirectory() as talk:
        make_files(d)
        octave = Octave(d, talk)
        octave.time(f"cd ('{d}'); setenv ('WFDB', '.'); {MAKE_FLAC}")
        os.chdir(d)
        cases = Cases(octave)
        # Changing folder costs Octave a few ms (it rescans the path), so a
        # timed call changes it only when the case before worked elsewhere.
        at = lambda where, code: (  # noqa: E731
            "octave", f"if (~strcmp (pwd (), '{where}')) cd ('{where}'); end; {code}")
        peer = lambda f: ("peer", f)  # noqa: E731

        cases.run("wide: 12 signals, format 16, 1 h", {
            "TAVO_getvec(12, N)": at(d, f"TAVO_isigopen ('wide'); x = TAVO_getvec (12, {WIDE_N});"),
            "zeros(N, 12)": at(d, f"x = zeros ({WIDE_N}, 12);"),
            "zeros + a write pass": at(d, f"x = zeros ({WIDE_N}, 12); x(:) = 1;"),
            "rdrecord physical": peer(lambda: wfdb.rdrecord("wide")),
            "rdrecord digital": peer(lambda: wfdb.rdrecord("wide", physical=False)),
            "tavo_rdsamp": at(d, "x = tavo_rdsamp ('wide');"),
        })
        cases.run("flac: 2 signals, format 516, 7 h", {
            "TAVO_getvec(2)": at(d, "TAVO_isigopen ('flac'); x = TAVO_getvec (2);"),
            "TAVO_getvec(2, N)": at(d, f"TAVO_isigopen ('flac'); x = TAVO_getvec (2, {FLAC_N});"),
            "zeros(N, 2)": at(d, f"x = zeros ({FLAC_N}, 2);"),
        })
        edf_n = EDF_SECONDS * EDF_SPF
        cases.run("edf: 8 signals at 256 Hz, 4 h", {
            "TAVO_getvec(8)": at(d, "TAVO_isigopen ('edf4h.edf'); x = TAVO_getvec (8);"),
            "zeros(N, 8)": at(d, f"x = zeros ({edf_n}, 8);"),
            "read_edf": peer(lambda: read_edf("edf4h.edf")),
        })
        cases.run("multi-segment, fixed layout (3 x 600000 x 12)", {
            "TAVO_getvec(12)": at(d, "TAVO_isigopen ('mfix'); x = TAVO_getvec (12);"),
            "TAVO_getvec(12, N)": at(d, f"TAVO_isigopen ('mfix'); x = TAVO_getvec (12, {WIDE_N});"),
            "rdrecord digital": peer(lambda: wfdb.rdrecord("mfix", physical=False)),
        })
        cases.run("multi-segment, variable layout", {
            "TAVO_getvec(12)": at(d, "TAVO_isigopen ('mvar'); x = TAVO_getvec (12);"),
            "TAVO_getvec(12, N)": at(d, f"TAVO_isigopen ('mvar'); x = TAVO_getvec (12, {WIDE_N});"),
        })
        info = "struct ('name', 'atr', 'stat', 'WFDB_READ')"
        cases.run("annotations: record 100, atr (2274)", {
            "tavo_rdann": at(RECORDS, "x = tavo_rdann ('100', 'atr');"),
            "TAVO_getann(0)": at(RECORDS, f"TAVO_annopen ('100', {info}); x = TAVO_getann (0);"),
            "rdann": ("peer", lambda: (os.chdir(RECORDS), wfdb.rdann("100", "atr"), os.chdir(d))),
        })
        octave.close()

        print(f"{ROUNDS} rounds of each, alternating; best / median; ratio best / median")
        cases.line("wide: 12 signals, format 16, 1 h", "TAVO_getvec(12, N)", "zeros(N, 12)",
                   "zeros + a write pass", "rdrecord physical", "rdrecord digital")
        cases.line("wide: 12 signals, format 16, 1 h", "tavo_rdsamp", "zeros(N, 12)", "zeros + a write pass",
                   "rdrecord physical")
        cases.line("flac: 2 signals, format 516, 7 h", "TAVO_getvec(2)", "TAVO_getvec(2, N)", "zeros(N, 2)")
        cases.line("edf: 8 signals at 256 Hz, 4 h", "TAVO_getvec(8)", "zeros(N, 8)", "read_edf")
        cases.line("multi-segment, fixed layout (3 x 600000 x 12)", "TAVO_getvec(12)", "TAVO_getvec(12, N)",
                   "rdrecord digital")
        cases.line("multi-segment, variable layout", "TAVO_getvec(12)", "TAVO_getvec(12, N)")
        cases.line("annotations: record 100, atr (2274)", "tavo_rdann", "rdann")
        cases.line("annotations: record 100, atr (2274)", "TAVO_getann(0)", "rdann")

        print("peak memory, fresh processes: MB added / MB of the result (ratio)")
        big = "struct ('name', 'big', 'stat', 'WFDB_READ')"
        RDSAMP_WARM = "y = tavo_rdsamp ('wide', 'To', 0.01);"  # plug-ins loaded beforehand
        memory = [
            ("FLAC count-all TAVO_getvec(2)", "TAVO_isigopen ('flac');", "x = TAVO_getvec (2);"),
            ("FLAC block TAVO_getvec(2, N)", "TAVO_isigopen ('flac');", f"x = TAVO_getvec (2, {FLAC_N});"),
            ("tavo_rdsamp, an invalid sample", RDSAMP_WARM, "x = tavo_rdsamp ('wideinv');"),
            ("tavo_rdsamp, no stated length", RDSAMP_WARM, "x = tavo_rdsamp ('nolen');"),
            ("tavo_rdsamp, variable layout", RDSAMP_WARM, "x = tavo_rdsamp ('mvar');"),
            ("tavo_rdsamp, wide", RDSAMP_WARM, "x = tavo_rdsamp ('wide');"),
            ("TAVO_getann(0), 2M annotations", f"TAVO_annopen ('wide', {big});", "x = TAVO_getann (0);"),
            ("tavo_rdann, 2M annotations", "y = tavo_rdann ('wide', 'big', 'To', 1);", "x = tavo_rdann ('wide', 'big');"),
        ]
        for label, setup, call in memory:
            extra, result = octave_peak(d, setup, call)
            print(f"  {label:<34} {extra:8.1f} / {result:8.1f} MB ({extra / result:.2f})")
        extra, result = peer_peak(d, "wfdb.rdann('wide', 'big')")
        print(f"  {'peer rdann, 2M annotations':<34} {extra:8.1f} / {result:8.1f} MB ({extra / result:.2f})")


if __name__ == "__main__":
    main()
