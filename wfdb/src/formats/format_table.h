// What the storage formats have in common, for readers and writers alike.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb {

// One of 0 8 16 24 32 61 80 160 212 310 311.
bool is_legal_format(int fmt);

// ADC resolution assumed when a signal line gives none.
int default_adcres(int fmt);

// The sample value a format stores for WFDB_INVALID_SAMPLE: written by
// putvec in its place, and read back as WFDB_INVALID_SAMPLE.
WFDB_Sample invalid_code(int fmt);

}  // namespace wfdb
