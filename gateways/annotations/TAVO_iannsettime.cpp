// TAVO_iannsettime(TIME): moves every input annotator to TIME.
#include <algorithm>
#include <limits>

#include <wfdb/wfdb.h>

#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required");
    // Times that are exact as doubles and fit WFDB_Time.
    const long long limit = std::min<long long>(1LL << 53, std::numeric_limits<WFDB_Time>::max());
    WFDB_Time time = static_cast<WFDB_Time>(tavo::integer_arg(prhs[0], "TIME", -limit, limit));
    int result = iannsettime(time);
    if (result < 0) {
        const tavo::CodeMessage codes[] = {{-1, "Failure: EOF reached or improper seek"}};
        tavo::raise_library_code(result, codes, "Unknown error code", tavo::Fallback::silent);
    }
}
