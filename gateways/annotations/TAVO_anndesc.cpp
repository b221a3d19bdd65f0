// D = TAVO_anndesc(CODE): the descriptions of annotation codes; one code
// gives a string, any other number of codes an n-by-1 cell array.
#include "annotation_struct.h"
#include "gateway.h"

namespace {

// Codes without a description give the empty string.
mxArray *description(int code) {
    const char *text = anndesc(code);
    return mxCreateString(text ? text : "");
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input argument required.");
    const mxArray *codes = prhs[0];
    mwSize n = tavo::element_count(codes);
    if (n == 1) {
        plhs[0] = description(tavo::code_element(codes, 0));
        return;
    }
    mxArray *cells = mxCreateCellMatrix(n, 1);
    plhs[0] = cells;
    for (mwIndex i = 0; i < n; i++) mxSetCell(cells, i, description(tavo::code_element(codes, i)));
}
