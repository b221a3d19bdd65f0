// Rows of samples, as the library's reads deliver them (one row of `width`
// values per read), stored into the columns of a double result matrix.
#pragma once

#include <mex.h>
#include <wfdb/wfdb.h>

#include <vector>

namespace tavo {

// Stores `count` rows of `width` values from `rows` into rows first ...
// first + count - 1 of the matrix `out` of `m` rows and `columns` columns:
// value c of a row goes to column c, for the columns both have. Columns
// past `width` are left as they are.
void store_rows(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                mwSize columns, mwSize first);

// What each column of a result takes from the rows: value source[c] of a
// row (source[c] < width), as read or, with `scale` given, in physical
// units: (v - baseline[c]) * scale[c], invalid samples as NaN.
struct ColumnPlan {
    std::vector<int> source;
    std::vector<double> baseline, scale;  // empty: as read
};

// store_rows after a plan: the matrix has plan.source.size() columns.
void store_planned(const WFDB_Sample *rows, mwSize count, int width, double *out, mwSize m,
                   const ColumnPlan &plan, mwSize first);

}  // namespace tavo
