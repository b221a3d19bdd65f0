// Double matrices for results, made where the host hands them back to the
// caller without a copy.
#pragma once

#include <mex.h>

namespace tavo {

// A zero-filled real m-by-n double matrix to be written in place through
// mxGetPr and returned. Under GNU Octave it is an array of Octave's own
// (its builtin zeros): Octave copies the data of every numeric array a
// plug-in made with mxCreate* when the call returns. Under MATLAB it is
// mxCreateDoubleMatrix's.
mxArray *result_matrix(mwSize m, mwSize n);

// A new result matrix of `rows` rows holding the first rows of an m-by-n
// double matrix (zeros past its m rows): a result made larger or smaller
// than what arrived, trimmed or grown.
mxArray *with_rows(const mxArray *matrix, mwSize rows);

}  // namespace tavo
