// Formats 16 and 61: 16-bit two's complement, little-endian (16) or
// big-endian (61). The invalid code 0x8000 already reads as
// WFDB_INVALID_SAMPLE.
#include <cstdint>

#include "decoder.h"
#include "format_table.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wfdb {
namespace {

void decode16(const unsigned char *in, size_t units, WFDB_Sample *out) {
    size_t i = 0;
#ifdef __SSE2__
    // Eight samples at a time: each 16-bit value widened with its sign.
    for (; i + 8 <= units; i += 8, in += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 4), _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
    }
#endif
    for (; i < units; i++, in += 2)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

void decode61(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++, in += 2)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>((in[0] << 8) | in[1]));
}

int decode_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

}  // namespace

const Decoder kDecode16 = {16, 2, 1, decode16, decode_tail, nullptr, maps_invalid_code(16), invalid_code(16)};
const Decoder kDecode61 = {61, 2, 1, decode61, decode_tail, nullptr, maps_invalid_code(61), invalid_code(61)};

}  // namespace wfdb
