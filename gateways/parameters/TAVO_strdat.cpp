// D = TAVO_strdat(DATE): the day number (Julian Day Number) of a date string
// "dd/mm/yyyy"; 0 when DATE is not such a date.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    char *date = tavo::string_arg(prhs[0], "Input must be a string");
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(strdat(date)));
}
