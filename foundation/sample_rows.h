// Rows of samples, as the library's reads deliver them (one row of `width`
// values per read), stored into the columns of a double result matrix.
#pragma once

#include <mex.h>
#include <wfdb/wfdb.h>

namespace tavo {

// Stores `count` rows of `width` values from `rows` into rows first ...
// first + count - 1 of the matrix `out` of `m` rows and `columns` columns:
// value c of a row goes to column c, for the columns both have. Columns
// past `width` are left as they are.
void store_rows(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                mwSize columns, mwSize first);

}  // namespace tavo
