// P = TAVO_wfdbfile(TYPE) or TAVO_wfdbfile(TYPE, RECORD): the path name of a
// file found on the database path, or '' when there is none.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "One or two arguments required");
    tavo::require_at_most(nrhs, 2, "One or two arguments required");
    char *type = tavo::string_arg(prhs[0], "TYPE must be a string.");
    // With one input the record name is a null pointer: TYPE names the file.
    char *record = nrhs == 2 ? tavo::string_arg(prhs[1], "RECORD must be a string.") : nullptr;

    const char *path = wfdbfile(type, record);
    plhs[0] = mxCreateString(path ? path : "");
    if (record) mxFree(record);
    mxFree(type);
}
