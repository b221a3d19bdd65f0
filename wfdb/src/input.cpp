// Placeholder until the reading core lands.
#include "input.h"

#include "params.h"

namespace wfdb {
void input_quit() {}
WFDB_Time input_frame_counter() { return 0; }
}  // namespace wfdb

extern "C" {
int isigopen(char *, WFDB_Siginfo *, int) { return -1; }
int isigsettime(WFDB_Time) { return 0; }
int isgsettime(WFDB_Group, WFDB_Time) { return -2; }
int getvec(WFDB_Sample *) { return 0; }
int getframe(WFDB_Sample *) { return 0; }
// Only the WFDB_HIGHRES bit of mode is kept, so getgvmode can return less than was passed; the
// mode is stored before update_sfreq runs.
void setgvmode(int mode) { wfdb::params().gvmode = mode & WFDB_HIGHRES; wfdb::update_sfreq(); }
int getgvmode(void) { return wfdb::params().gvmode; }
int getspf(void) { return 1; }
// setifreq stores no frequency here, so this is the shared sfreq.
WFDB_Frequency getifreq(void) { return wfdb::params().sfreq; }
int setifreq(WFDB_Frequency) { return -1; }
long wfdbgetstart(WFDB_Signal) { return 0; }
int wfdbgetskew(WFDB_Signal) { return 0; }
// The argument is ignored: no header is read and sfreq stays unchanged.
WFDB_Frequency sampfreq(char *) { return wfdb::params().sfreq; }
int wfdb_getvec_size(void) { return 0; }
int wfdb_getframe_size(void) { return 0; }
}
