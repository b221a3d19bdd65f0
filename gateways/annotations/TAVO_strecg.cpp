// C = TAVO_strecg(MNEMONIC): the annotation codes of mnemonics; a string
// gives a scalar, a cell array of strings an n-by-1 column.
#include <wfdb/wfdb.h>

#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    const mxArray *mnemonics = prhs[0];
    if (!mxIsCell(mnemonics)) {
        char *text = tavo::string_arg(mnemonics, "MNEMONIC must be a string or a cell array of strings.");
        plhs[0] = mxCreateDoubleScalar(strecg(text));
        return;
    }
    mwSize n = tavo::element_count(mnemonics);
    mxArray *codes = mxCreateDoubleMatrix(n, 1, mxREAL);
    plhs[0] = codes;
    double *out = mxGetPr(codes);
    for (mwIndex i = 0; i < n; i++) {
        char *text = tavo::string_arg(mxGetCell(mnemonics, i), "MNEMONIC must be a cell array of strings.");
        out[i] = strecg(text);
    }
}
