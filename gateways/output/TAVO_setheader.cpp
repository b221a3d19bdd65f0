// TAVO_setheader(RECORD, S, NSIG): writes the header of record RECORD
// describing the first NSIG signal-information structures of S.
#include <cmath>

#include "gateway.h"
#include "siginfo_struct.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) tavo::raise_about("RECORD", "is required.");
    if (nrhs < 2) tavo::raise_about("S", "is required.");
    if (nrhs < 3) tavo::raise_about("NSIG", "is required.");
    const mxArray *S = prhs[1];

    // NSIG is read first and taken as an unsigned count: a negative NSIG
    // is larger than any length of S.
    double count = std::trunc(tavo::numeric_arg(prhs[2], "NSIG"));
    double length = static_cast<double>(tavo::element_count(S));
    if (count < 0 || count > length) tavo::raise("NSIG must be <= length(S)");
    mwSize nsig = static_cast<mwSize>(count);

    WFDB_Siginfo *signals =
        static_cast<WFDB_Siginfo *>(mxCalloc(nsig > 0 ? nsig : 1, sizeof(WFDB_Siginfo)));
    tavo::read_siginfo_array(S, nsig, signals, tavo::SiginfoCounts::read);
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");

    // Failures are the library's to report; the call ends normally.
    setheader(record, signals, static_cast<unsigned>(nsig));
    mxFree(signals);
    mxFree(record);
}
