#include "sample_rows.h"

#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavo {
namespace {

// The usual shapes, with the row width known to the compiler: the loop
// then keeps every column's write position in a register.
template <int W>
void store_fixed(const WFDB_Sample *rows, mwSize count, double *out, mwSize m) {
    for (mwSize r = 0; r < count; r++, rows += W)
        for (int c = 0; c < W; c++) out[r + static_cast<mwSize>(c) * m] = rows[c];
}

// B adjacent columns of rows `width` values long.
template <int B>
void store_band(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m) {
    double *column[B];
    for (int c = 0; c < B; c++) column[c] = out + static_cast<mwSize>(c) * m;
    mwSize r = 0;
#ifdef __SSE2__
    if (B % 4 == 0) {
        // Two rows at a time: four values of each, paired by column and
        // converted two at a time.
        for (; r + 2 <= count; r += 2, rows += 2 * width) {
            for (int q = 0; q < B; q += 4) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows + q));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows + width + q));
                __m128i lo = _mm_unpacklo_epi32(a, b), hi = _mm_unpackhi_epi32(a, b);
                _mm_storeu_pd(column[q] + r, _mm_cvtepi32_pd(lo));
                _mm_storeu_pd(column[q + 1] + r, _mm_cvtepi32_pd(_mm_unpackhi_epi64(lo, lo)));
                _mm_storeu_pd(column[q + 2] + r, _mm_cvtepi32_pd(hi));
                _mm_storeu_pd(column[q + 3] + r, _mm_cvtepi32_pd(_mm_unpackhi_epi64(hi, hi)));
            }
        }
    }
#endif
    for (; r < count; r++, rows += width)
        for (int c = 0; c < B; c++) column[c][r] = rows[c];
}

#ifdef __SSE2__
// Two columns, two rows at a time: the four values are paired by column
// and converted two at a time.
void store_two(const WFDB_Sample *rows, mwSize count, double *out, mwSize m) {
    double *a = out, *b = out + m;
    mwSize r = 0;
    for (; r + 2 <= count; r += 2, rows += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows));  // a0 b0 a1 b1
        __m128i paired = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));        // a0 a1 b0 b1
        _mm_storeu_pd(a + r, _mm_cvtepi32_pd(paired));
        _mm_storeu_pd(b + r, _mm_cvtepi32_pd(_mm_unpackhi_epi64(paired, paired)));
    }
    for (; r < count; r++, rows += 2) {
        a[r] = rows[0];
        b[r] = rows[1];
    }
}
#endif

// B columns after a plan, each from its own place in the rows, as read
// or converted; invalid samples are picked out without a branch.
template <int B, bool Convert>
void store_planned_band(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                        const ColumnPlan &plan, size_t c0) {
    double *column[B];
    int source[B];
    double baseline[B], scale[B];
    for (int c = 0; c < B; c++) {
        column[c] = out + (c0 + static_cast<size_t>(c)) * m;
        source[c] = plan.source[c0 + static_cast<size_t>(c)];
        if (Convert) {
            baseline[c] = plan.baseline[c0 + static_cast<size_t>(c)];
            scale[c] = plan.scale[c0 + static_cast<size_t>(c)];
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    mwSize r = 0;
#ifdef __SSE2__
    // Four adjacent values of a row as four columns (the usual plan): two
    // rows at a time, as in store_band, converted two at a time.
    bool adjacent = B % 4 == 0;
    for (int c = 1; c < B; c++) adjacent = adjacent && source[c] == source[0] + c;
    if (adjacent) {
        const __m128d invalid = _mm_set1_pd(WFDB_INVALID_SAMPLE), nans = _mm_set1_pd(nan);
        auto put = [&](double *to, __m128i pair, int c) {
            __m128d d = _mm_cvtepi32_pd(pair);
            if (Convert) {
                __m128d x = _mm_mul_pd(_mm_sub_pd(d, _mm_set1_pd(baseline[c])), _mm_set1_pd(scale[c]));
                __m128d bad = _mm_cmpeq_pd(d, invalid);
                d = _mm_or_pd(_mm_andnot_pd(bad, x), _mm_and_pd(bad, nans));
            }
            _mm_storeu_pd(to, d);
        };
        const WFDB_Sample *from = rows + source[0];
        for (; r + 2 <= count; r += 2, from += 2 * width) {
            for (int q = 0; q < B; q += 4) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + q));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + width + q));
                __m128i lo = _mm_unpacklo_epi32(a, b), hi = _mm_unpackhi_epi32(a, b);
                put(column[q] + r, lo, q);
                put(column[q + 1] + r, _mm_unpackhi_epi64(lo, lo), q + 1);
                put(column[q + 2] + r, hi, q + 2);
                put(column[q + 3] + r, _mm_unpackhi_epi64(hi, hi), q + 3);
            }
        }
        rows += r * static_cast<mwSize>(width);
    }
#endif
    for (; r < count; r++, rows += width) {
        for (int c = 0; c < B; c++) {
            WFDB_Sample v = rows[source[c]];
            if (Convert) {
                double x = (static_cast<double>(v) - baseline[c]) * scale[c];
                column[c][r] = v == WFDB_INVALID_SAMPLE ? nan : x;
            } else {
                column[c][r] = v;
            }
        }
    }
}

template <bool Convert>
void store_planned_bands(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                         const ColumnPlan &plan) {
    size_t columns = plan.source.size(), c = 0;
    for (; c + 8 <= columns; c += 8) store_planned_band<8, Convert>(rows, count, width, out, m, plan, c);
    if (c + 4 <= columns) store_planned_band<4, Convert>(rows, count, width, out, m, plan, c), c += 4;
    if (c + 2 <= columns) store_planned_band<2, Convert>(rows, count, width, out, m, plan, c), c += 2;
    if (c < columns) store_planned_band<1, Convert>(rows, count, width, out, m, plan, c);
}

}  // namespace

void store_planned(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                   const ColumnPlan &plan, mwSize first) {
    out += first;
    if (plan.scale.empty())
        store_planned_bands<false>(rows, count, width, out, m, plan);
    else
        store_planned_bands<true>(rows, count, width, out, m, plan);
}

void store_rows(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                mwSize columns, mwSize first) {
    out += first;
    if (static_cast<mwSize>(width) == columns) {
        switch (width) {
        case 1: return store_fixed<1>(rows, count, out, m);
#ifdef __SSE2__
        case 2: return store_two(rows, count, out, m);
#else
        case 2: return store_fixed<2>(rows, count, out, m);
#endif
        case 3: return store_fixed<3>(rows, count, out, m);
        case 4: return store_fixed<4>(rows, count, out, m);
        default: break;
        }
    }
    // Any other shape: bands of up to eight columns, each band one pass
    // over the rows with its write positions in registers.
    mwSize stored = columns < static_cast<mwSize>(width) ? columns : static_cast<mwSize>(width);
    mwSize c = 0;
    for (; c + 8 <= stored; c += 8) store_band<8>(rows + c, count, width, out + c * m, m);
    if (c + 4 <= stored) store_band<4>(rows + c, count, width, out + c * m, m), c += 4;
    if (c + 2 <= stored) store_band<2>(rows + c, count, width, out + c * m, m), c += 2;
    if (c < stored) store_band<1>(rows + c, count, width, out + c * m, m);
}

}  // namespace tavo
