// S = TAVO_isigopen(RECORD): opens the input signals of a record and
// describes them.
#include <cstdlib>

#include "gateway.h"
#include "siginfo_struct.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");

    // First call: the number of signals, without opening anything. It reads
    // the header as the second does, so its messages are printed once, by
    // the second, or by a repeat when the header cannot be read.
    wfdbquiet();
    int n = isigopen(record, nullptr, 0);
    wfdbverbose();
    if (n < 0) n = isigopen(record, nullptr, 0);
    if (n < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "Failure: unable to read header file"},
            {-2, "Failure: incorrect header file format"}};
        tavo::raise_library_code(n, codes, "Unknown error", tavo::Fallback::print_code);
    }

    WFDB_Siginfo *signals =
        static_cast<WFDB_Siginfo *>(mxMalloc(sizeof(WFDB_Siginfo) * (n > 0 ? n : 1)));
    int opened = isigopen(record, signals, n);
    // The library opens at most the n signals asked for; a failure here
    // leaves nothing to describe.
    if (opened < 0) opened = 0;
    if (opened > n) opened = n;

    tavo::siginfo_struct_array(signals, static_cast<mwSize>(opened), &plhs[0]);
    // The library's copies of the strings belong to the caller.
    for (int i = 0; i < opened; i++) {
        std::free(signals[i].fname);
        std::free(signals[i].desc);
        std::free(signals[i].units);
    }
}
