// TAVO_putann(ANNOTATOR, ANNOTATIONS): writes annotations to an output
// annotator.
#include "annotation_struct.h"
#include "gateway.h"

void mexFunction(int /*nlhs*/, mxArray * /*plhs*/[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 2, "Two inputs required.");
    WFDB_Annotator annotator = tavo::annotator_arg(prhs[0]);
    const mxArray *annotations = prhs[1];
    // Every element is checked first: a bad one leaves the file untouched.
    tavo::AnnotationFields fields = tavo::check_annotations(annotations);

    mwSize count = tavo::element_count(annotations);
    for (mwIndex i = 0; i < count; i++) {
        WFDB_Annotation a;
        char *text;
        unsigned char *aux;
        tavo::read_annotation(annotations, i, fields, a, &text, &aux);
        // A rejected annotator number (-2) writes nothing and raises
        // nothing; an annotation the file could not take (-1: a failed
        // write, a time the file cannot hold) raises, after the library's
        // message.
        int status = putann(annotator, &a);
        if (aux != nullptr) {
            mxFree(text);
            mxFree(aux);
        }
        if (status == -1) tavo::raise("Failure: write error");
    }
}
