#include "sample_rows.h"

namespace tavo {
namespace {

// The usual shapes, with the row width known to the compiler: the loop
// then keeps every column's write position in a register.
template <int W>
void store_fixed(const WFDB_Sample *rows, mwSize count, double *out, mwSize m) {
    for (mwSize r = 0; r < count; r++, rows += W)
        for (int c = 0; c < W; c++) out[r + static_cast<mwSize>(c) * m] = rows[c];
}

}  // namespace

void store_rows(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                mwSize columns, mwSize first) {
    out += first;
    if (static_cast<mwSize>(width) == columns) {
        switch (width) {
        case 1: return store_fixed<1>(rows, count, out, m);
        case 2: return store_fixed<2>(rows, count, out, m);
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
