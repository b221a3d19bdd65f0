// S = TAVO_timstr(TIME): the library's time string for a time in sample
// intervals.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    WFDB_Time t = static_cast<WFDB_Time>(tavo::integer_arg(prhs[0], "TIME", -(1LL << 53), 1LL << 53));
    // The library's buffer is copied at once; the next call reuses it.
    plhs[0] = mxCreateString(timstr(t));
}
