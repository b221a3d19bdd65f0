// A = TAVO_muvadu(SIGNAL, VALUES): values in microvolts, converted into the
// ADC units of one signal.
#include "unit_conversion.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::convert_units(nrhs, prhs, &plhs[0], tavo::UnitConversion::microvolts_to_adu);
}
