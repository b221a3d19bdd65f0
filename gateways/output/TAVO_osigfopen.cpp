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

    // Whatever the library reports, the call ends normally.
    osigfopen(signals, static_cast<unsigned>(n));
    mxFree(signals);
}
