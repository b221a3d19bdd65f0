// A = TAVO_physadu(SIGNAL, VALUES): physical values of one signal,
// converted into ADC units.
#include "unit_conversion.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::convert_units(nrhs, prhs, &plhs[0], tavo::UnitConversion::physical_to_adu);
}
