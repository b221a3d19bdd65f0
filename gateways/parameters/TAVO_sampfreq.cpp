// F = TAVO_sampfreq(RECORD) or TAVO_sampfreq(): the sampling frequency of a
// record, or the one in force.
#include "gateway.h"

#include <climits>

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    // Only a single input names a record; otherwise the library is asked
    // for the frequency in force (a null record name, not an empty one).
    char *record = nullptr;
    if (nrhs == 1) record = tavo::string_arg(prhs[0], "RECORD must be a string.");

    WFDB_Frequency f = sampfreq(record);
    if (f < 0) {
        // A failure is told by its code, the result truncated toward zero.
        int code = f > INT_MIN ? static_cast<int>(f) : INT_MIN;
        const tavo::CodeMessage codes[] = {
            {-1, "Failure: unable to read header file"},
            {-2, "Failure: incorrect header file format"}};
        tavo::raise_library_code(code, codes, "Unknown error", tavo::Fallback::print_code);
    }
    plhs[0] = mxCreateDoubleScalar(f);
}
