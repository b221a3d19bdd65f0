// TAVO_setbasetime(BASETIME) or TAVO_setbasetime(): sets the base time (and
// date) of the record; with no input, from the clock.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_most(nrhs, 1, "One or no input argument");
    int status;
    if (nrhs == 1) {
        char *basetime = tavo::string_arg(prhs[0], "BASETIME must be a string.");
        status = setbasetime(basetime);
        mxFree(basetime);
    } else {
        // A null pointer, not an empty string: the library takes the clock.
        status = setbasetime(nullptr);
    }
    if (status < 0) {
        const tavo::CodeMessage codes[] = {{-1, "Failure: incorrect string format"}};
        tavo::raise_library_code(status, codes, "Unknown error", tavo::Fallback::silent);
    }
}
