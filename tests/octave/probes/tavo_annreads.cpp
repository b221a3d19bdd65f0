// N = tavo_annreads(ANNOTATOR): the annotations input annotator ANNOTATOR
// has decoded from its file since it was opened (wfdb_annreads), -1 when
// there is no such annotator. A probe for the tests, never installed: it
// shows what a way of reading costs.
#include <wfdb/wfdb.h>

#include "annotation_struct.h"
#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "One input argument required.");
    plhs[0] = mxCreateDoubleScalar(static_cast<double>(wfdb_annreads(tavo::annotator_arg(prhs[0]))));
}
