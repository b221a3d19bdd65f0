// The reading procedure that TAVO_getvec and TAVO_getframe share: they
// differ only in the library call that fills a row.
#pragma once

#include <mex.h>

#include "sample_buffer.h"
#include "sample_rows.h"

namespace tavo {

// NSIG [, NSAMP [, TIME]] from prhs; the matrix goes to *result.
void read_sample_matrix(int nrhs, const mxArray *prhs[], mxArray **result, ReadKind kind);

// The same reading for callers of their own: `nsamp` rows from the
// reading position, or (nsamp < 0) every row from the start, counted;
// all NSIG columns as read (plan nullptr) or the columns of `plan`.
mxArray *read_planned(unsigned nsig, long long nsamp, ReadKind kind, const ColumnPlan *plan);

}  // namespace tavo
