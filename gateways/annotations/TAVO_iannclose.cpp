// TAVO_iannclose(ANNOTATOR): closes an input annotator.
#include "annotation_struct.h"
#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 1, "One input required");
    iannclose(tavo::annotator_arg(prhs[0]));
}
