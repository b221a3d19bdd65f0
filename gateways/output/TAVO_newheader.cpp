// TAVO_newheader(RECORD): writes the header of record RECORD describing the
// signals open for output.
#include <wfdb/wfdb.h>

#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) tavo::raise_about("RECORD", "is required.");
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");
    // Failures are the library's to report; the call ends normally.
    newheader(record);
    mxFree(record);
}
