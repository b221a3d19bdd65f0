// Formats 80 and 160: offset binary, 8-bit (80) and 16-bit little-endian
// (160). Format 80's invalid code is the byte 0; format 160's (the word 0)
// already reads as WFDB_INVALID_SAMPLE.
#include "decoder.h"
#include "format_table.h"

namespace wfdb {
namespace {

void decode80(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++) out[i] = in[i] - 128;
}

void decode160(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 2) out[i] = (in[0] | (in[1] << 8)) - 32768;
}

int decode_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

}  // namespace

const Decoder kDecode80 = {80, 1, 1, decode80, decode_tail, nullptr, maps_invalid_code(80), invalid_code(80)};
const Decoder kDecode160 = {160, 2, 1, decode160, decode_tail, nullptr, maps_invalid_code(160), invalid_code(160)};

}  // namespace wfdb
