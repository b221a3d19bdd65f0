// The procedure that TAVO_aduphys, TAVO_physadu and TAVO_muvadu share: they
// differ only in how an element reaches the library and how its answer is
// stored.
#pragma once

#include <mex.h>

namespace tavo {

enum class UnitConversion {
    adu_to_physical,    // aduphys: the element truncated to a sample, the double kept
    physical_to_adu,    // physadu: the element as it is, the sample returned
    microvolts_to_adu,  // muvadu: the element truncated to microvolts, the sample returned
};

// SIGNAL, VALUES from prhs; the matrix of the shape of VALUES goes to *result.
void convert_units(int nrhs, const mxArray *prhs[], mxArray **result, UnitConversion kind);

}  // namespace tavo
