#include "result_matrix.h"

#include <cstring>

namespace tavo {

mxArray *result_matrix(mwSize m, mwSize n) {
#ifdef HAVE_OCTAVE
    // Called through builtin, so that no function of the user's named
    // zeros stands in for it.
    mxArray *args[3] = {mxCreateString("zeros"), mxCreateDoubleScalar(static_cast<double>(m)),
                        mxCreateDoubleScalar(static_cast<double>(n))};
    mxArray *matrix = nullptr;
    int failed = mexCallMATLAB(1, &matrix, 3, args, "builtin");
    for (mxArray *a : args) mxDestroyArray(a);
    if (failed == 0 && matrix != nullptr && mxIsDouble(matrix) && !mxIsComplex(matrix) &&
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
        for (mwSize c = 0; c < n; c++) std::memcpy(to + c * rows, from + c * m, kept * sizeof(double));
    }
    return copy;
}

}  // namespace tavo
