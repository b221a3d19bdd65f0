// The reading procedure that TAVO_getvec and TAVO_getframe share: they
// differ only in the library call that fills a row.
#pragma once

#include <mex.h>

#include "sample_buffer.h"

namespace tavo {

// NSIG [, NSAMP [, TIME]] from prhs; the matrix goes to *result.
void read_sample_matrix(int nrhs, const mxArray *prhs[], mxArray **result, ReadKind kind);

}  // namespace tavo
