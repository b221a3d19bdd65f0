// Placeholder until unit conversion lands.
#include "convert.h"

namespace wfdb {
void set_conversion_table(const WFDB_Siginfo *, unsigned) {}
void conversion_quit() {}
}  // namespace wfdb

extern "C" {
double aduphys(WFDB_Signal, WFDB_Sample a) { return a / 200.0; }
WFDB_Sample physadu(WFDB_Signal, double) { return 0; }
WFDB_Sample muvadu(WFDB_Signal, int) { return 0; }
int adumuv(WFDB_Signal, WFDB_Sample) { return 0; }
}
