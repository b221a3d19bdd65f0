// Formats 310 and 311: three 10-bit two's complement samples in four bytes.
// 310 keeps them in two little-endian words (A and B in bits 10-1 of each,
// C split over the top five bits of both); 311 in one little-endian 32-bit
// word (A, B, C from bit 0 up). Triples run across signal and frame
// boundaries.
#include <cstdint>

#include "decoder.h"
#include "format_table.h"

namespace wfdb {
namespace {

inline WFDB_Sample ten_bits(unsigned v) { return static_cast<WFDB_Sample>((v & 0x3FF) ^ 0x200) - 0x200; }

void decode310(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 4, out += 3) {
        unsigned w0 = in[0] | (in[1] << 8), w1 = in[2] | (in[3] << 8);
        out[0] = ten_bits(w0 >> 1);
        out[1] = ten_bits(w1 >> 1);
        out[2] = ten_bits((w0 >> 11) | ((w1 >> 11) << 5));
    }
}

void decode311(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 4, out += 3) {
        uint32_t w = in[0] | (in[1] << 8) | (static_cast<uint32_t>(in[2]) << 16) |
                     (static_cast<uint32_t>(in[3]) << 24);
        out[0] = ten_bits(w);
        out[1] = ten_bits(w >> 10);
        out[2] = ten_bits(w >> 20);
    }
}

// The first sample needs the first word (two bytes); the others need both.
int tail310(const unsigned char *in, size_t bytes, WFDB_Sample *out, int *known) {
    *known = 0;
    if (bytes < 2) return 0;
    out[0] = ten_bits((in[0] | (in[1] << 8)) >> 1);
    *known = 1;
    return 1;
}

// Each sample needs the bytes its ten bits lie in: the first two for the
// first, the first three for the second (bits 10-19). A file cut in the
// last word still gives both.
int tail311(const unsigned char *in, size_t bytes, WFDB_Sample *out, int *known) {
    *known = 0;
    if (bytes < 2) return 0;
    out[0] = ten_bits(in[0] | (in[1] << 8));
    *known = 1;
    if (bytes >= 3) {
        out[1] = ten_bits((in[0] | (in[1] << 8) | (in[2] << 16)) >> 10);
        *known = 2;
    }
    return *known;
}

}  // namespace

const Decoder kDecode310 = {310, 4, 3, decode310, tail310, nullptr, maps_invalid_code(310), invalid_code(310)};
const Decoder kDecode311 = {311, 4, 3, decode311, tail311, nullptr, maps_invalid_code(311), invalid_code(311)};

}  // namespace wfdb
