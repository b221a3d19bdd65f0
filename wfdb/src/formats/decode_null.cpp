// Format 0: null signals have no file; every sample is invalid.
#include "decoder.h"
#include "format_table.h"

namespace wfdb {
namespace {

void decode(const unsigned char *, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++) out[i] = WFDB_INVALID_SAMPLE;
}

int decode_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

}  // namespace

const Decoder kDecodeNull = {0, 0, 1, decode, decode_tail, nullptr, maps_invalid_code(0), invalid_code(0)};

}  // namespace wfdb
