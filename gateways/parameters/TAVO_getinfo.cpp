// INFO = TAVO_getinfo(RECORD): the info strings of a record, as an n-by-1
// cell array, or the empty string when it has none.
#include <wfdb/wfdb.h>

#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    char *record = tavo::string_arg(prhs[0], "RECORD must be a string.");

    const char *info = getinfo(record);
    if (info == nullptr) {
        plhs[0] = mxCreateString("");
        return;
    }
    // Counting pass: the strings themselves are not kept.
    mwSize n = 1;
    while (getinfo(nullptr) != nullptr) n++;

    mxArray *cells = mxCreateCellMatrix(n, 1);
    plhs[0] = cells;
    // Filling pass, from the first string again; should the sequence end
    // early, the remaining cells stay empty.
    info = getinfo(record);
    for (mwIndex j = 0; j < n && info != nullptr; j++) {
        mxSetCell(cells, j, mxCreateString(info));
        info = getinfo(nullptr);
    }
}
