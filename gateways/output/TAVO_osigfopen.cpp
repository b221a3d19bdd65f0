// TAVO_osigfopen(S): opens output signals described by signal-information
// structures, one per element of S in column-major order.
#include "gateway.h"
#include "siginfo_struct.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) tavo::raise_about("S", "is required.");
    const mxArray *S = prhs[0];
    mwSize n = tavo::element_count(S);

    // nsamp and cksum are not taken from S: they stay 0.
    WFDB_Siginfo *signals =
        static_cast<WFDB_Siginfo *>(mxCalloc(n > 0 ? n : 1, sizeof(WFDB_Siginfo)));
    tavo::read_siginfo_array(S, n, signals, tavo::SiginfoCounts::zero);

    // A failure raises: samples given to TAVO_putvec afterwards would go
    // nowhere. -1 is the library's report that earlier outputs could not
    // be completed; the others are TAVO_osigopen's.
    int opened = osigfopen(signals, static_cast<unsigned>(n));
    mxFree(signals);
    if (opened < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "Failure: write error"},
            {-2, "Failure: incorrect header file format"},
            {-3, "Failure: unable to open output signal(s)"}};
        tavo::raise_library_code(opened, codes, "Unknown error", tavo::Fallback::print_code);
    }
}
