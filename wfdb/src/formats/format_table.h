// What the storage formats have in common, for readers and writers alike.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb {

// One of 0 8 16 24 32 61 80 160 212 310 311, and the FLAC formats 508 516
// 524 when the library is built with libFLAC.
bool is_legal_format(int fmt);

// 508, 516 or 524 (whether or not this build can read them), and the bits
// of their samples.
bool is_flac_format(int fmt);
int flac_bits(int fmt);

// What a FLAC format stores for a value given to putvec: values beyond the
// format's range are clamped to it (wrapping them would corrupt the signal),
// the most negative code stays the invalid sample, and WFDB_INVALID_SAMPLE
// becomes that code.
inline WFDB_Sample flac_stored_value(int fmt, WFDB_Sample v) {
    const WFDB_Sample code = -(1 << (fmt - 501));  // -128, -32768, -8388608
    if (v == WFDB_INVALID_SAMPLE) return code;
    const WFDB_Sample top = -code - 1;
    if (v > top) return top;
    if (v < code) return -top;
    return v;
}

// ADC resolution assumed when a signal line gives none.
int default_adcres(int fmt);

// The sample value a format stores for WFDB_INVALID_SAMPLE: written by
// putvec in its place, and read back as WFDB_INVALID_SAMPLE.
WFDB_Sample invalid_code(int fmt);

}  // namespace wfdb
