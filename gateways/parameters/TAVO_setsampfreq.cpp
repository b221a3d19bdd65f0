// TAVO_setsampfreq(SAMPFREQ): sets the sampling frequency, in Hz.
#include "gateway.h"

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required");
    const mxArray *value = prhs[0];
    // A sparse scalar has no stored element to read.
    if (!mxIsDouble(value) || mxIsComplex(value) || mxIsSparse(value) ||
        tavo::element_count(value) != 1)
        tavo::raise("SAMPFREQ must be a non-complex scalar double");
    double f = tavo::numeric_arg(value, "SAMPFREQ");

    int status = setsampfreq(f);
    if (status < 0) {
        const tavo::CodeMessage codes[] = {{-1, "Failure: illegal sampling frequency specified"}};
        tavo::raise_library_code(status, codes, "Unknown error", tavo::Fallback::silent);
    }
}
