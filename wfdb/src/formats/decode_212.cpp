// Format 212: two 12-bit two's complement samples in three bytes; the
// second byte holds the high nibble of each. Pairs run across signal and
// frame boundaries.
#include "decoder.h"

namespace wfdb {
namespace {

inline WFDB_Sample twelve_bits(int v) { return (v ^ 0x800) - 0x800; }

void decode(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 3, out += 2) {
        out[0] = twelve_bits(in[0] | ((in[1] & 0x0F) << 8));
        out[1] = twelve_bits(in[2] | ((in[1] & 0xF0) << 4));
    }
}

// The first sample needs the first two bytes.
int decode_tail(const unsigned char *in, size_t bytes, WFDB_Sample *out, int *known) {
    *known = 0;
    if (bytes < 2) return 0;
    out[0] = twelve_bits(in[0] | ((in[1] & 0x0F) << 8));
    *known = 1;
    return 1;
}

}  // namespace

const Decoder kDecode212 = {212, 3, 2, decode, decode_tail, nullptr, true, -2048};

}  // namespace wfdb
