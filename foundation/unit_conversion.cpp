#include "unit_conversion.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include <wfdb/wfdb.h>

#include "gateway.h"

namespace tavo {

namespace {

// Element i of the real part of a numeric or logical array, as a double.
template <typename T>
double element(const mxArray *values, mwIndex i) {
    return static_cast<double>(static_cast<const T *>(mxGetData(values))[i]);
}

using ElementReader = double (*)(const mxArray *, mwIndex);

// Chosen once per call, so the loop over the elements does not switch on
// the class.
ElementReader element_reader(const mxArray *values) {
    switch (mxGetClassID(values)) {
    case mxDOUBLE_CLASS: return element<double>;
    case mxSINGLE_CLASS: return element<float>;
    case mxINT8_CLASS: return element<int8_t>;
    case mxUINT8_CLASS: return element<uint8_t>;
    case mxINT16_CLASS: return element<int16_t>;
    case mxUINT16_CLASS: return element<uint16_t>;
    case mxINT32_CLASS: return element<int32_t>;
    case mxUINT32_CLASS: return element<uint32_t>;
    case mxINT64_CLASS: return element<int64_t>;
    case mxUINT64_CLASS: return element<uint64_t>;
    case mxLOGICAL_CLASS: return element<mxLogical>;
    default: raise("VALUES must be numeric.");
    }
}

// One element: NaN and infinities have no sample value, and an element
// truncated to an integer must fit the library's int.
double checked_element(double v) {
    if (!std::isfinite(v)) raise("VALUES must be finite.");
    return v;
}

int truncated_element(double v) {
    return static_cast<int>(truncate_checked(checked_element(v), "VALUES", INT_MIN, INT_MAX));
}

}  // namespace

void convert_units(int nrhs, const mxArray *prhs[], mxArray **result, UnitConversion kind) {
    require_given(nrhs, 2);
    const mxArray *values = prhs[1];
    double signal = numeric_arg(prhs[0], "SIGNAL");
    if (!(mxIsNumeric(values) || mxIsLogical(values))) raise("VALUES must be numeric.");
    if (mxIsSparse(values)) raise("VALUES must not be sparse.");
    ElementReader read = element_reader(values);

    // Further dimensions fold into the columns, keeping the storage order.
    mwSize rows = mxGetM(values), columns = mxGetN(values);
    *result = mxCreateDoubleMatrix(rows, columns, mxREAL);
    mwSize count = rows * columns;
    if (count == 0) return;

    // The library's signal numbers are unsigned: -1 is the signal 2^32 - 1.
    WFDB_Signal s = static_cast<WFDB_Signal>(truncate_checked(signal, "SIGNAL", INT32_MIN, UINT32_MAX));
    double *out = mxGetPr(*result);
    switch (kind) {
    case UnitConversion::adu_to_physical:
        for (mwIndex i = 0; i < count; i++) out[i] = aduphys(s, truncated_element(read(values, i)));
        break;
    case UnitConversion::physical_to_adu:
        for (mwIndex i = 0; i < count; i++) out[i] = physadu(s, checked_element(read(values, i)));
        break;
    case UnitConversion::microvolts_to_adu:
        for (mwIndex i = 0; i < count; i++) out[i] = muvadu(s, truncated_element(read(values, i)));
        break;
    }
}

}  // namespace tavo
