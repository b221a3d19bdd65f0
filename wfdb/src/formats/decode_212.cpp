// Format 212: two 12-bit two's complement samples in three bytes; the
// second byte holds the high nibble of each. Pairs run across signal and
// frame boundaries.
#include "decoder.h"
#include "format_table.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WFDB_HAVE_SSSE3_212 1
#endif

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

#ifdef WFDB_HAVE_SSSE3_212
// Four pairs (12 bytes) at a time: each sample's two bytes are gathered
// into a 16-bit lane, masked into place and sign-extended. A 16-byte load
// reads 4 bytes past the 12 in use, so the loop stops two units early.
__attribute__((target("ssse3"))) void decode_ssse3(const unsigned char *in, size_t units,
                                                   WFDB_Sample *out) {
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 1, 3, 4, 5, 4, 6, 7, 8, 7, 9, 10, 11, 10);
    const __m128i low = _mm_setr_epi16(0x0FFF, 0x00FF, 0x0FFF, 0x00FF, 0x0FFF, 0x00FF, 0x0FFF, 0x00FF);
    const __m128i high = _mm_setr_epi16(0, 0x0F00, 0, 0x0F00, 0, 0x0F00, 0, 0x0F00);
    size_t i = 0;
    for (; i + 6 <= units; i += 4, in += 12, out += 8) {
        __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(in)), gather);
        __m128i r = _mm_or_si128(_mm_and_si128(v, low), _mm_and_si128(_mm_srli_epi16(v, 4), high));
        r = _mm_srai_epi16(_mm_slli_epi16(r, 4), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_srai_epi32(_mm_unpacklo_epi16(r, r), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4), _mm_srai_epi32(_mm_unpackhi_epi16(r, r), 16));
    }
    decode(in, units - i, out);
}

const Decoder kDecode212Ssse3 = {212, 3, 2, decode_ssse3, decode_tail, nullptr, maps_invalid_code(212), invalid_code(212)};
#endif

}  // namespace

const Decoder kDecode212 = {212, 3, 2, decode, decode_tail, nullptr, maps_invalid_code(212), invalid_code(212)};

const Decoder *fastest_decoder_212() {
#ifdef WFDB_HAVE_SSSE3_212
    if (__builtin_cpu_supports("ssse3")) return &kDecode212Ssse3;
#endif
    return &kDecode212;
}

}  // namespace wfdb
