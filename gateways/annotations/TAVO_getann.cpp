// A = TAVO_getann(ANNOTATOR [, MAXCOUNT]): reads the annotations of an
// input annotator from its position to the end of the file, or at most
// MAXCOUNT of them.
#include <cmath>

#include "annotation_struct.h"
#include "gateway.h"

namespace {

// Repositioning by time lands on the first annotation of that time. When
// the page starts within a run of annotations at one time, the ones of the
// run before its first annotation were delivered already: they are skipped,
// so that paging delivers every annotation once. `from_first` counts the
// page's first annotation and those of its time that follow it.
void skip_delivered_at(WFDB_Annotator annotator, WFDB_Time time, mwSize from_first) {
    WFDB_Annotation a;
    mwSize run = 0;
    while (getann(annotator, &a) == 0 && a.time == time) run++;
    iannsettime(time);
    for (mwSize i = from_first; i < run; i++) getann(annotator, &a);
}

}  // namespace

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
    mwSize count = 1, from_first = 1;
    bool same_time = true;
    while ((result = getann(annotator, &a)) == 0) {
        count++;
        same_time = same_time && a.time == first;
        if (same_time) from_first++;
    }
    if (result != -1) {
        const tavo::CodeMessage codes[] = {{-3, "Failure: unexpected physical end of file"}};
        tavo::raise_library_code(result, codes, "Unknown error", tavo::Fallback::print_code);
    }
    iannsettime(first);
    skip_delivered_at(annotator, first, from_first);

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
