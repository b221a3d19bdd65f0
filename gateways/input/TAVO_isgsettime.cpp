// TAVO_isgsettime(GROUP, TIME): moves the read position of one signal
// group (counted from 1) to a time in sample intervals.
#include "gateway.h"

#include <cstdint>

#include <wfdb/wfdb.h>

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 2, "Two inputs required");
    double group = tavo::numeric_arg(prhs[0], "GROUP");
    WFDB_Time t = static_cast<WFDB_Time>(tavo::integer_arg(prhs[1], "TIME", -(1LL << 53), 1LL << 53));

    // The library counts groups from 0. The shift comes before the
    // truncation, so GROUP 0.5 is group 0 and GROUP 0 the group number -1,
    // which the library's unsigned numbering sees as 2^32 - 1.
    WFDB_Group g = static_cast<WFDB_Group>(tavo::truncate_checked(group - 1, "GROUP", INT32_MIN, UINT32_MAX));

    int status = isgsettime(g, t);
    if (status < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "Failure: EOF reached or improper seek"},
            {-2, "Failure: incorrect signal group number specified"}};
        tavo::raise_library_code(status, codes, "Unknown error", tavo::Fallback::silent);
    }
}
