#include "sample_sums.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wfdb::input {
namespace {

#ifdef __SSE2__
// Frames of V vectors of four values, summed in V accumulators that the
// compiler keeps in registers: accumulator j holds places 4j ... 4j + 3
// of every frame. Returns the end of the frames.
template <int V>
WFDB_Sample *sum_vectors(WFDB_Sample *q, WFDB_Sample *end, unsigned *sums, bool map, WFDB_Sample code) {
    const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
    __m128i acc[V];
    for (int j = 0; j < V; j++) acc[j] = _mm_setzero_si128();
    for (; q < end; q += 4 * V) {
        for (int j = 0; j < V; j++) {
            __m128i *at = reinterpret_cast<__m128i *>(q + 4 * j);
            __m128i v = _mm_loadu_si128(at);
            acc[j] = _mm_add_epi32(acc[j], v);
            if (map) {
                __m128i m = _mm_cmpeq_epi32(v, c);
                _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
            }
        }
    }
    for (int j = 0; j < V; j++) {
        alignas(16) unsigned lane[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lane), acc[j]);
        for (int k = 0; k < 4; k++) sums[4 * j + k] += lane[k];
    }
    return q;
}

// Frames of up to this many vectors of four values are summed in vectors.
constexpr int kVectorSums = 16;
using SumVectors = WFDB_Sample *(*)(WFDB_Sample *, WFDB_Sample *, unsigned *, bool, WFDB_Sample);
const SumVectors kSumVectors[kVectorSums + 1] = {
    nullptr,         sum_vectors<1>,  sum_vectors<2>,  sum_vectors<3>,  sum_vectors<4>,  sum_vectors<5>,
    sum_vectors<6>,  sum_vectors<7>,  sum_vectors<8>,  sum_vectors<9>,  sum_vectors<10>, sum_vectors<11>,
    sum_vectors<12>, sum_vectors<13>, sum_vectors<14>, sum_vectors<15>, sum_vectors<16>};
#endif

}  // namespace

void sum_and_map(WFDB_Sample *p, long frames, int values, unsigned *sums, bool map, WFDB_Sample code) {
    WFDB_Sample *end = p + frames * values;
    WFDB_Sample *q = p;
#ifdef __SSE2__
    if (values == 1 || values == 2 || values == 4) {
        // Lane k of four consecutive values always holds place k % values.
        const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
        __m128i acc = _mm_setzero_si128();
        for (; q + 4 <= end; q += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            acc = _mm_add_epi32(acc, v);
            if (map) {
                __m128i m = _mm_cmpeq_epi32(v, c);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(q),
                                 _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
            }
        }
        alignas(16) unsigned lane[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lane), acc);
        for (int k = 0; k < 4; k++) sums[k % values] += lane[k];
    } else if (values % 4 == 0 && values <= kVectorSums * 4) {
        q = kSumVectors[values / 4](p, end, sums, map, code);
    }
#endif
    // The rest frame by frame, each value to the sum of its place.
    for (; q < end; q += values) {
        for (int i = 0; i < values; i++) {
            sums[i] += static_cast<unsigned>(q[i]);
            if (map && q[i] == code) q[i] = WFDB_INVALID_SAMPLE;
        }
    }
}

void map_invalid(WFDB_Sample *p, WFDB_Sample *end, WFDB_Sample code) {
#ifdef __SSE2__
    const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
    for (; p + 4 <= end; p += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i m = _mm_cmpeq_epi32(v, c);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
    }
#endif
    for (; p < end; p++)
        if (*p == code) *p = WFDB_INVALID_SAMPLE;
}

}  // namespace wfdb::input
