// A = TAVO_getann(ANNOTATOR [, MAXCOUNT]): reads the annotations of an
// input annotator from its position to the end of the file, or at most
// MAXCOUNT of them.
#include <cmath>
#include <limits>

#include "annotation_struct.h"
#include "gateway.h"

namespace {

// The first read: a negative code ends the call with its message, so that
// an annotator with nothing left raises "End of file".
void read_first(WFDB_Annotator annotator, WFDB_Annotation &a) {
    int result = getann(annotator, &a);
    if (result < 0) {
        const tavo::CodeMessage codes[] = {
            {-1, "End of file"},
            {-2, "Failure: incorrect annotator number specified"},
            {-3, "Failure: unexpected physical end of file"}};
        tavo::raise_library_code(result, codes, "Unknown error", tavo::Fallback::print_code);
    }
}

// Any later read that ends otherwise than at the end of the file.
void check_later_read(int result) {
    if (result == 0 || result == -1) return;
    const tavo::CodeMessage codes[] = {{-3, "Failure: unexpected physical end of file"}};
    tavo::raise_library_code(result, codes, "Unknown error", tavo::Fallback::print_code);
}

#ifndef WFDB_HAVE_ANNOTATOR_POSITIONS
// A library without annotator positions can go back only by time, which
// moves every input annotator and lands on the first annotation of that
// time: the ones of a run at that time that came before the page's first
// were delivered already and are skipped (`from_first` counts the page's
// first annotation and those of its time after it).
void return_by_time(WFDB_Annotator annotator, WFDB_Time time, mwSize from_first) {
    WFDB_Annotation a;
    mwSize run = 0;
    iannsettime(time);
    while (getann(annotator, &a) == 0 && a.time == time) run++;
    iannsettime(time);
    for (mwSize i = from_first; i < run; i++) getann(annotator, &a);
}
#endif

}  // namespace

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_at_least(nrhs, 1, "At least one input argument required.");
    WFDB_Annotator annotator = tavo::annotator_arg(prhs[0]);
    // Inf and NaN cap nothing; a negative cap is refused. With three or
    // more inputs no cap applies.
    double cap = std::numeric_limits<double>::infinity();
    if (nrhs == 2) {
        double maxcount = tavo::numeric_arg(prhs[1], "MAXCOUNT", false);
        if (maxcount <= -1) tavo::raise("MAXCOUNT must not be negative.");
        if (maxcount < cap) cap = std::trunc(maxcount);
    }

#ifdef WFDB_HAVE_ANNOTATOR_POSITIONS
    // Count, then read the same annotations again from where the first one
    // was: the file's own order, each annotation once, whatever its times,
    // and no other annotator moves. The count stops at the cap, so a page
    // reads only what it returns.
    // No position is asked of an annotator that is not open: getann says
    // so, and it alone.
    WFDB_Annpos start;
    int told = wfdb_annreads(annotator) < 0 ? -2 : wfdb_anntell(annotator, &start);
    WFDB_Annotation a;
    read_first(annotator, a);
    mwSize count = 1;
    int result = 0;
    while (static_cast<double>(count) < cap && (result = getann(annotator, &a)) == 0) count++;
    check_later_read(result);
    if (told != 0 || wfdb_annseek(annotator, &start) != 0)
        tavo::raise("Failure: unable to reposition the annotator");
#else
    WFDB_Annotation a;
    read_first(annotator, a);
    WFDB_Time first = a.time;
    mwSize count = 1, from_first = 1;
    bool same_time = true;
    int result;
    while ((result = getann(annotator, &a)) == 0) {
        count++;
        same_time = same_time && a.time == first;
        if (same_time) from_first++;
    }
    check_later_read(result);
    return_by_time(annotator, first, from_first);
#endif
    if (static_cast<double>(count) > cap) count = static_cast<mwSize>(cap);

    tavo::AnnotationColumns annotations(count);
    for (mwIndex i = 0; i < count; i++) {
        result = getann(annotator, &a);
        if (result != 0) {
            check_later_read(result);
            tavo::raise("Failure: unexpected physical end of file");
        }
        annotations.set(i, a);
    }
    plhs[0] = annotations.struct_array();
}
