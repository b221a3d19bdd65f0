// P = TAVO_aduphys(SIGNAL, VALUES): sample values of one signal in ADC
// units, converted into physical units.
#include "unit_conversion.h"

void mexFunction(int /*nlhs*/, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    tavo::convert_units(nrhs, prhs, &plhs[0], tavo::UnitConversion::adu_to_physical);
}
