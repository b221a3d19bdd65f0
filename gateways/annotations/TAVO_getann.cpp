// A = TAVO_getann(ANNOTATOR [, MAXCOUNT]): reads the annotations of an
// input annotator from its position to the end of the file, or at most
// MAXCOUNT of them.
#include <cmath>

#include "annotation_struct.h"
#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "At least one input argument required.");
    WFDB_Annotator annotator = tavo::annotator_arg(prhs[0]);

    WFDB_Annotation a;
    int result = getann(annotator, &a);
    if (result < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "End of file"},
            {-2, "Failure: incorrect annotator number specified"},
            {-3, "Failure: unexpected physical end of file"}};
        tavo::raise_library_code(result, codes, "Unknown error", tavo::Fallback::print_code);
    }
    WFDB_Time first = a.time;

    // Counting pass to the end of the file, then back to the first
    // annotation by its time. iannsettime moves every input annotator.
    mwSize count = 1;
    while ((result = getann(annotator, &a)) == 0) count++;
    if (result != -1) {
        const tavo::CodeMessage codes[] = {{-3, "Failure: unexpected physical end of file"}};
        tavo::raise_library_code(result, codes, "Unknown error", tavo::Fallback::print_code);
    }
    iannsettime(first);

    if (nrhs == 2) {
        // Inf and NaN cap nothing; a negative cap is refused.
        double maxcount = tavo::numeric_arg(prhs[1], "MAXCOUNT", false);
        if (maxcount <= -1) tavo::raise("MAXCOUNT must not be negative.");
        if (static_cast<double>(count) > maxcount) count = static_cast<mwSize>(std::trunc(maxcount));
    }

    tavo::AnnotationColumns annotations(count);
    for (mwIndex i = 0; i < count; i++) {
        getann(annotator, &a);
        annotations.set(i, a);
    }
    plhs[0] = annotations.struct_array();
}
