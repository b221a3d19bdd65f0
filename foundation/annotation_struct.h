// The annotation structure: the MATLAB form of WFDB_Annotation, with its
// six fields in this order, and the aux convention both ways. Also the
// annotator number and annotation code arguments of the annotation
// gateways.
#pragma once

#include <mex.h>
#include <wfdb/wfdb.h>

namespace tavo {

constexpr int kAnnotationFieldCount = 6;
extern const char *const kAnnotationFields[kAnnotationFieldCount];

// ANNOTATOR: the library's own number (from 0), truncated toward zero.
WFDB_Annotator annotator_arg(const mxArray *value);

// An n-by-1 struct array of annotation structures, gathered column by
// column and built at the end by the host's own functions (num2cell,
// subsref, struct), which make its thousands of small values far faster
// than one mxArray per field can. The 8-bit fields take their values from
// a table of the 256 a byte can hold, and the empty aux is one value, so
// the struct array shares them instead of holding millions of copies.
class AnnotationColumns {
public:
    explicit AnnotationColumns(mwSize n);
    AnnotationColumns(const AnnotationColumns &) = delete;
    AnnotationColumns &operator=(const AnnotationColumns &) = delete;

    // Element i from a library annotation: the numbers as doubles (anntyp,
    // subtyp and num signed, chan unsigned), aux as its text up to the
    // first zero byte after the length byte, or "" when there is none.
    void set(mwIndex i, const WFDB_Annotation &a);

    // The struct array, with the six fields in order; the columns are
    // spent.
    mxArray *struct_array();

private:
    mwSize n_;
    mxArray *times_;       // n-by-1 double
    mxArray *bytes_[4];    // n-by-1 uint16 each, for anntyp, subtyp, chan and num:
                           // the value's place in its table of 256, from 1
    mxArray *aux_of_;      // n-by-1: 1 for "", k + 1 for the k-th text
    mxArray *texts_;    // "" and then each non-empty aux text
    mwSize text_count_ = 1;
};

// The field numbers of ANNOTATIONS, in the order of kAnnotationFields.
struct AnnotationFields {
    int number[kAnnotationFieldCount];
};

// Checks every element of ANNOTATIONS, so that a bad one is refused (with
// an error naming ANNOTATIONS) before anything is written: a struct array
// with the six fields, numbers that are finite, and an aux that is empty
// or a string of at most 254 characters. No fields are asked of an empty
// array.
AnnotationFields check_annotations(const mxArray *annotations);

// Element i as a library annotation. Times are truncated toward zero; the
// other numbers keep their low 8 bits (a chan of 256 is 0). A non-empty
// aux becomes [L + 1, the L characters, 0] in scratch memory, returned in
// *text and *aux (both nullptr without aux) for the caller to free.
void read_annotation(const mxArray *annotations, mwIndex i, const AnnotationFields &fields,
                     WFDB_Annotation &a, char **text, unsigned char **aux);

// Element i of a numeric CODE array, truncated toward zero to an int.
int code_element(const mxArray *codes, mwIndex i);

}  // namespace tavo
