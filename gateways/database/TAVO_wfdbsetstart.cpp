// TAVO_wfdbsetstart(SIGNAL, BYTES): the byte offset at which the samples of
// an output signal's file start, as the next header will record it.
#include "gateway.h"

#include <cstdint>

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 2, "Two input arguments required");
    long bytes = static_cast<long>(tavo::integer_arg(prhs[1], "BYTES", -(1LL << 53), 1LL << 53));
    // Signal numbers are unsigned in the library: -1 is signal 2^32 - 1.
    WFDB_Signal s = static_cast<WFDB_Signal>(tavo::integer_arg(prhs[0], "SIGNAL", INT32_MIN, UINT32_MAX));
    wfdbsetstart(s, bytes);
}
