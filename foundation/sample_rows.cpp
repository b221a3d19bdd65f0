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
    mwSize stored = columns < static_cast<mwSize>(width) ? columns : static_cast<mwSize>(width);
    for (mwSize c = 0; c < stored; c++) {
        const WFDB_Sample *v = rows + c;
        double *column = out + c * m;
        for (mwSize r = 0; r < count; r++, v += width) column[r] = *v;
    }
}

}  // namespace tavo
