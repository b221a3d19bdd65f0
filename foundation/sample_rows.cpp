#include "sample_rows.h"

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
    for (mwSize r = 0; r < count; r++, rows += width)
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

}  // namespace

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
