// B = TAVO_wfdbgetstart(SIGNAL): the byte offset at which the samples of an
// input signal's file start.
#include "gateway.h"

#include <cstdint>

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required");
    // Signal numbers are unsigned in the library: -1 is signal 2^32 - 1.
    WFDB_Signal s = static_cast<WFDB_Signal>(tavo::integer_arg(prhs[0], "SIGNAL", INT32_MIN, UINT32_MAX));
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(wfdbgetstart(s)));
}
