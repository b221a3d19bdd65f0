// The checksums and invalid codes of decoded blocks: one pass over whole
// frames, in vector registers where the frame width allows.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb::input {

// Adds each value of `frames` whole frames of `values` values at `p` to the
// sum of its place in the frame (sums[0 .. values-1]; the checksums count
// stored values), then, when `map`, turns the stored invalid code `code`
// into WFDB_INVALID_SAMPLE.
void sum_and_map(WFDB_Sample *p, long frames, int values, unsigned *sums, bool map, WFDB_Sample code);

// Stored invalid codes read as WFDB_INVALID_SAMPLE.
void map_invalid(WFDB_Sample *p, WFDB_Sample *end, WFDB_Sample code);

}  // namespace wfdb::input
