// Placeholder until the writer lands.
#include "output.h"

namespace wfdb {
void output_quit() {}
// Stays at zero because putvec below takes no frame, whatever it is passed.
WFDB_Time output_frame_counter() { return 0; }
}  // namespace wfdb

extern "C" {
// Fails with -1 before reading any argument, so the caller's array stays unchanged.
int osigopen(char *, WFDB_Siginfo *, unsigned int) { return -1; }
int osigfopen(WFDB_Siginfo *, unsigned int) { return -1; }
int putvec(WFDB_Sample *) { return 0; }
int newheader(char *) { return -1; }
int setheader(char *, WFDB_Siginfo *, unsigned int) { return -1; }
void wfdbsetstart(WFDB_Signal, long) {}
void wfdbflush(void) {}
}
