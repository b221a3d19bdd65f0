// F = TAVO_getifreq(): the input sampling frequency, in Hz.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int /*nrhs*/, const mxArray * /*prhs*/[]) {
    plhs[0] = mxCreateDoubleScalar(getifreq());
}
