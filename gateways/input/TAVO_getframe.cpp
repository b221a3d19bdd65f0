// M = TAVO_getframe(NSIG [, NSAMP [, TIME]]): frames of the open input
// signals, one row per frame.
#include "sample_reading.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::read_sample_matrix(nrhs, prhs, &plhs[0], tavo::ReadKind::frame);
}
