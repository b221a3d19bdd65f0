// Formats 24 and 32: 24-bit and 32-bit two's complement, little-endian.
#include <cstdint>

#include "decoder.h"
#include "format_table.h"

namespace wfdb {
namespace {

void decode24(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 3) {
        uint32_t v = in[0] | (in[1] << 8) | (static_cast<uint32_t>(in[2]) << 16);
        // Flipping bit 23 and then subtracting 0x800000 extends the sign: 0xFFFFFF becomes
        // 0x7FFFFF, then -1; 0x800000 becomes 0, then -8388608.
        out[i] = static_cast<WFDB_Sample>(v ^ 0x800000u) - 0x800000;
    }
}

void decode32(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 4) {
        // The top byte is widened to unsigned first, since a byte of 0x80 or more shifted by 24
        // would not fit an int.
        uint32_t v = in[0] | (in[1] << 8) | (static_cast<uint32_t>(in[2]) << 16) |
                     (static_cast<uint32_t>(in[3]) << 24);
        out[i] = static_cast<WFDB_Sample>(static_cast<int32_t>(v));
    }
}

// A unit holds a single sample, so an incomplete one yields nothing.
int decode_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

}  // namespace

const Decoder kDecode24 = {24, 3, 1, decode24, decode_tail, nullptr, maps_invalid_code(24), invalid_code(24)};
const Decoder kDecode32 = {32, 4, 1, decode32, decode_tail, nullptr, maps_invalid_code(32), invalid_code(32)};

}  // namespace wfdb
