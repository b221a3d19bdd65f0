// What the toolbox functions need to know about a record and that no
// gateway reports (a private plug-in of the toolbox, linked against the
// same signal library as the gateways, so it sees the same open record):
//
//   [N, FILES] = tavo_record_facts('header', RECORD)
//     the number of signals RECORD's header describes, or the library's
//     negative code, and the signal file of each (an N-by-1 cell array):
//     isigopen with a negative count, which opens no signal and closes the
//     input signals open before.
//   [LENGTH, SKEW, BASE] = tavo_record_facts('extent', NSIG)
//     of the open input record of NSIG signals: LENGTH, its end as
//     strtim("e") gives it (in the resolution mode in force), SKEW, the
//     largest skew of its signals in frames, and BASE, the time string of
//     sample 0 with milliseconds (mstimstr(0)).
#include "gateway.h"

#include <cstring>

#include <wfdb/wfdb.h>

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "tavo_record_facts: a request is required");
    char *request = tavo::string_arg(prhs[0], "tavo_record_facts: the request must be a string");

    if (std::strcmp(request, "header") == 0) {
        tavo::require_exactly(nrhs, 2, "tavo_record_facts: 'header' takes RECORD");
        char *record = tavo::string_arg(prhs[1], "RECORD must be a string.");
        int n = isigopen(record, nullptr, 0);
        mxArray *files = mxCreateCellMatrix(n > 0 ? static_cast<mwSize>(n) : 0, 1);
        if (n > 0) {
            WFDB_Siginfo *described = static_cast<WFDB_Siginfo *>(mxCalloc(static_cast<mwSize>(n), sizeof(WFDB_Siginfo)));
            int m = isigopen(record, described, -n);
            for (int i = 0; i < n && i < m; i++)
                mxSetCell(files, static_cast<mwIndex>(i), mxCreateString(described[i].fname ? described[i].fname : ""));
        }
        plhs[0] = mxCreateDoubleScalar(n);
        if (nlhs > 1) plhs[1] = files;
        else mxDestroyArray(files);
        return;
    }
    if (std::strcmp(request, "extent") == 0) {
        tavo::require_exactly(nrhs, 2, "tavo_record_facts: 'extent' takes NSIG");
        unsigned nsig = tavo::count_arg(prhs[1], "NSIG");
        char end[] = "e";
        plhs[0] = mxCreateDoubleScalar(static_cast<double>(strtim(end)));
        int skew = 0;
        for (unsigned s = 0; s < nsig; s++) {
            int k = wfdbgetskew(static_cast<WFDB_Signal>(s));
            if (k > skew) skew = k;
        }
        if (nlhs > 1) plhs[1] = mxCreateDoubleScalar(skew);
        if (nlhs > 2) plhs[2] = mxCreateString(mstimstr(0));
        return;
    }
    tavo::raise("tavo_record_facts: unknown request");
}
