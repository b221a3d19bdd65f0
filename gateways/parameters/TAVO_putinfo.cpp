// TAVO_putinfo(INFO): adds one info string, or each string of a cell array
// in column-major order, to the output record's info strings.
#include <wfdb/wfdb.h>

#include "gateway.h"

namespace {

const char kNotStrings[] = "INFO must be a string or a cell array of strings.";

}  // namespace

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    if (nrhs < 1) tavo::raise_about("INFO", "is required.");
    const mxArray *info = prhs[0];
    if (!mxIsCell(info)) {
        char *text = tavo::string_arg(info, kNotStrings);
        putinfo(text);
        mxFree(text);
        return;
    }

    // Every cell is checked before any string is written.
    mwSize n = tavo::element_count(info);
    for (mwIndex i = 0; i < n; i++) {
        const mxArray *cell = mxGetCell(info, i);
        if (cell == nullptr || !mxIsChar(cell)) tavo::raise(kNotStrings);
    }
    char *text = nullptr;
    for (mwIndex i = 0; i < n; i++) {
        text = tavo::string_arg(mxGetCell(info, i), kNotStrings);
        putinfo(text);
    }
    if (text != nullptr) mxFree(text);
}
