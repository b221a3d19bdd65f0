// P = TAVO_getwfdb(): the library's database path.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int /*nrhs*/, const mxArray * /*prhs*/[]) {
    plhs[0] = mxCreateString(getwfdb());
}
