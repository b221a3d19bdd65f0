// TAVO_setbasecount(BASECOUNT): sets the counter value at the start of the
// record.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required");
    setbasecount(tavo::numeric_arg(prhs[0], "BASECOUNT"));
}
