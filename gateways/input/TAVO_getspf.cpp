// N = TAVO_getspf(): the number of samples per frame that sample reading
// delivers (the largest of the open signals in high resolution, else 1).
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int /*nrhs*/, const mxArray * /*prhs*/[]) {
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(getspf()));
}
