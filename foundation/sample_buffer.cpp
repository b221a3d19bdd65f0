#include "sample_buffer.h"

namespace tavo {

WFDB_Sample *sample_buffer(unsigned nsig, ReadKind kind) {
#ifdef WFDB_HAVE_VALUE_COUNTS
    int delivered = kind == ReadKind::vector ? wfdb_getvec_size() : wfdb_getframe_size();
#else
    // A library without the value counts: room for its legacy maximum.
    (void)kind;
    int delivered = WFDB_MAXSIG * WFDB_MAXSPF;
#endif
    mwSize size = nsig;
    if (delivered > 0 && static_cast<mwSize>(delivered) > size) size = delivered;
    if (size == 0) size = 1;
    return static_cast<WFDB_Sample *>(mxCalloc(size, sizeof(WFDB_Sample)));
}

}  // namespace tavo
