// TAVO_putvec(SAMPLES): writes SAMPLES row by row to the open output
// signals, one column per output sample of a frame.
#include <cstdio>

#include <wfdb/wfdb.h>

#include "gateway.h"

namespace {

// Truncation toward zero; values beyond a sample's range saturate, and NaN
// (a missing value) is written as an invalid sample.
inline WFDB_Sample to_sample(double x) {
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<WFDB_Sample>(x);
    if (x > 0) return 2147483647;
    if (x < 0) return -2147483647 - 1;
    return WFDB_INVALID_SAMPLE;
}

// Rows are converted a block at a time, column by column (the order the
// matrix is stored in), then handed to the library strictly in order, one
// call per row. A failing row ends the call; the rows before it stay
// written.
template <typename T>
void write_rows(const T *data, mwSize rows, mwSize cols, WFDB_Sample *block, mwSize block_rows) {
    for (mwSize first = 0; first < rows; first += block_rows) {
        mwSize n = rows - first < block_rows ? rows - first : block_rows;
        for (mwSize j = 0; j < cols; j++) {
            const T *column = data + j * rows + first;
            WFDB_Sample *out = block + j;
            for (mwSize i = 0; i < n; i++, out += cols) *out = to_sample(static_cast<double>(column[i]));
        }
        WFDB_Sample *row = block;
        for (mwSize i = 0; i < n; i++, row += cols) {
            int status = putvec(row);
            if (status < 0) {
                if (status == -1) tavo::raise("Failure: write error");
                tavo::raise("Unknown error");
            }
        }
    }
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) tavo::raise_about("SAMPLES", "is required.");
    const mxArray *samples = prhs[0];
    if (!(mxIsNumeric(samples) || mxIsLogical(samples)) || mxIsSparse(samples))
        tavo::raise("SAMPLES must be a full numeric matrix.");
    mwSize rows = mxGetM(samples);
    mwSize cols = mxGetN(samples);
    if (rows < cols) tavo::raise("Input signals must be stored in columns");
    if (rows == 0) return;

#ifdef WFDB_HAVE_VALUE_COUNTS
    // putvec takes one value per output sample of a frame; it must never
    // read beyond the row.
    int width = wfdb_putvec_size();
    // Rows with nowhere to go are refused rather than dropped.
    if (width == 0 && cols > 0) tavo::raise("Failure: no output signals are open");
    if (cols < static_cast<mwSize>(width)) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "SAMPLES has too few columns: the open output signals take %d values per row.",
                      width);
        tavo::raise(message);
    }
#endif

    // A block of rows, one value per column each: about 64 KiB of samples.
    mwSize width_of_row = cols > 0 ? cols : 1;
    mwSize block_rows = 16384 / width_of_row > 0 ? 16384 / width_of_row : 1;
    if (block_rows > rows) block_rows = rows;
    WFDB_Sample *block =
        static_cast<WFDB_Sample *>(mxMalloc(sizeof(WFDB_Sample) * block_rows * width_of_row));
    const void *data = mxGetData(samples);
    switch (mxGetClassID(samples)) {
    case mxDOUBLE_CLASS: write_rows(static_cast<const double *>(data), rows, cols, block, block_rows); break;
    case mxSINGLE_CLASS: write_rows(static_cast<const float *>(data), rows, cols, block, block_rows); break;
    case mxINT8_CLASS: write_rows(static_cast<const signed char *>(data), rows, cols, block, block_rows); break;
    case mxUINT8_CLASS: write_rows(static_cast<const unsigned char *>(data), rows, cols, block, block_rows); break;
    case mxINT16_CLASS: write_rows(static_cast<const short *>(data), rows, cols, block, block_rows); break;
    case mxUINT16_CLASS: write_rows(static_cast<const unsigned short *>(data), rows, cols, block, block_rows); break;
    case mxINT32_CLASS: write_rows(static_cast<const int *>(data), rows, cols, block, block_rows); break;
    case mxUINT32_CLASS: write_rows(static_cast<const unsigned *>(data), rows, cols, block, block_rows); break;
    case mxINT64_CLASS: write_rows(static_cast<const long long *>(data), rows, cols, block, block_rows); break;
    case mxUINT64_CLASS: write_rows(static_cast<const unsigned long long *>(data), rows, cols, block, block_rows); break;
    case mxLOGICAL_CLASS: write_rows(static_cast<const mxLogical *>(data), rows, cols, block, block_rows); break;
    default: tavo::raise("SAMPLES must be a full numeric matrix.");
    }
    mxFree(block);
}
