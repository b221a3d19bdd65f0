/*
 * Makes zero-filled double matrices for results, and copies a matrix into a new one with a
 * different number of rows.
 */
#include "result_matrix.h"

#include <cstring>

#include "host_call.h"

namespace tavo {

mxArray *result_matrix(mwSize m, mwSize n) {
#ifdef HAVE_OCTAVE
    mxArray *rows = mxCreateDoubleScalar(static_cast<double>(m));
    mxArray *columns = mxCreateDoubleScalar(static_cast<double>(n));
    mxArray *matrix = call_host("zeros", {rows, columns});
    mxDestroyArray(rows);
    mxDestroyArray(columns);
    // If zeros returned anything but a real double matrix of this size, the plain matrix below is
    // used.
    if (matrix != nullptr && mxIsDouble(matrix) && !mxIsComplex(matrix) &&
        static_cast<mwSize>(mxGetM(matrix)) == m && static_cast<mwSize>(mxGetN(matrix)) == n)
        return matrix;
    if (matrix != nullptr) mxDestroyArray(matrix);
#endif
    return mxCreateDoubleMatrix(m, n, mxREAL);
}

mxArray *with_rows(const mxArray *matrix, mwSize rows) {
    mwSize m = mxGetM(matrix), n = mxGetN(matrix);
    mwSize kept = rows < m ? rows : m;
    mxArray *copy = result_matrix(rows, n);
    if (kept > 0) {
        const double *from = mxGetPr(matrix);
        double *to = mxGetPr(copy);
        // Columns lie end to end, so growing 3 rows to 5 moves column 1 from offset 3 to 5.
        for (mwSize c = 0; c < n; c++) std::memcpy(to + c * rows, from + c * m, kept * sizeof(double));
    }
    return copy;
}

}  // namespace tavo
