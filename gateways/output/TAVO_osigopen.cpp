// S = TAVO_osigopen(RECORD, NSIG): opens the output signals that the header
// of an existing record describes, and describes them.
#include <cstdlib>

#include "gateway.h"
#include "siginfo_struct.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 2, "Two input arguments required.");
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");
    // The library's count is unsigned: a negative NSIG is refused here,
    // before anything is taken.
    unsigned nsig = tavo::count_arg(prhs[1], "NSIG");

    WFDB_Siginfo *signals =
        static_cast<WFDB_Siginfo *>(mxMalloc(sizeof(WFDB_Siginfo) * (nsig > 0 ? nsig : 1)));
    int opened = osigopen(record, signals, nsig);
    if (opened < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "Failure: unable to read header file"},
            {-2, "Failure: incorrect header file format"},
            {-3, "Failure: unable to open output signal(s)"}};
        tavo::raise_library_code(opened, codes, "Unknown error", tavo::Fallback::print_code);
    }
    // The library's copies of the strings belong to the caller, whatever
    // the count says.
    unsigned filled = static_cast<unsigned>(opened) < nsig ? static_cast<unsigned>(opened) : nsig;
    auto release_strings = [signals, filled]() {
        for (unsigned i = 0; i < filled; i++) {
            std::free(signals[i].fname);
            std::free(signals[i].desc);
            std::free(signals[i].units);
        }
    };
    if (static_cast<unsigned>(opened) != nsig) {
        release_strings();
        tavo::raise("Number of outputs does not match NSIG");
    }

    tavo::siginfo_struct_array(signals, nsig, &plhs[0]);
    release_strings();
    mxFree(signals);
}
