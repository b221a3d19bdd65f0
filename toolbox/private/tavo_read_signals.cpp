// X = tavo_read_signals(NSIG, COUNT, FROM, COLUMNS, GAINS, BASELINES):
// tavo_rdsamp's reading step. Reads COUNT rows of the NSIG open input
// signals from sample FROM (COUNT empty: every row from the start, as
// TAVO_getvec(NSIG) counts them) through the gateways' reading procedure,
// keeping the columns COLUMNS numbers (from 1, in that order). With GAINS
// and BASELINES (one per column) the samples arrive in physical units,
// (adc - baseline) * (1 / gain), invalid samples as NaN; empty: ADC
// units. One pass over the rows: no copy of the matrix is ever made.
#include <cmath>

#include <wfdb/wfdb.h>

#include "gateway.h"
#include "sample_reading.h"

namespace {

// A real double vector's elements (any shape); empty gives none.
const double *doubles_arg(const mxArray *value, const char *name, mwSize *count) {
    if (!mxIsDouble(value) || mxIsComplex(value) || mxIsSparse(value))
        tavo::raise_about(name, "must be a real double vector.");
    *count = tavo::element_count(value);
    return mxGetPr(value);
}

}  // namespace

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::require_exactly(nrhs, 6, "Six input arguments.");
    unsigned nsig = tavo::count_arg(prhs[0], "NSIG");
    bool count_all = mxIsEmpty(prhs[1]);
    long long count = count_all ? -1 : static_cast<long long>(tavo::count_arg(prhs[1], "COUNT"));

    mwSize ncolumns = 0, ngains = 0, nbaselines = 0;
    const double *columns = doubles_arg(prhs[3], "COLUMNS", &ncolumns);
    const double *gains = doubles_arg(prhs[4], "GAINS", &ngains);
    const double *baselines = doubles_arg(prhs[5], "BASELINES", &nbaselines);
    if (ngains != nbaselines || (ngains != 0 && ngains != ncolumns))
        tavo::raise("GAINS and BASELINES must have one value per column, or none.");

    tavo::ColumnPlan plan;
    for (mwSize c = 0; c < ncolumns; c++) {
        double k = columns[c];
        if (!(k >= 1 && k <= nsig && k == std::floor(k))) tavo::raise("COLUMNS must be signal numbers from 1 to NSIG.");
        plan.source.push_back(static_cast<int>(k) - 1);
        if (ngains != 0) {
            if (!std::isfinite(gains[c]) || gains[c] == 0 || !std::isfinite(baselines[c]))
                tavo::raise("GAINS must be finite and not 0, BASELINES finite.");
            plan.baseline.push_back(baselines[c]);
            plan.scale.push_back(1 / gains[c]);
        }
    }
    if (!count_all) {
        WFDB_Time from = static_cast<WFDB_Time>(tavo::integer_arg(prhs[2], "FROM", 0, 1LL << 53));
        isigsettime(from);
    }
    plhs[0] = tavo::read_planned(nsig, count, tavo::ReadKind::vector, &plan);
}
