// wfdb_getvecs and wfdb_getframes: runs of getvec or getframe calls in one.
// Frames that need no check are copied straight out of the lone group's
// decoded block; every other read (a refill, a length or checksum check,
// the end of the data, a skew window, a segment boundary, a resolution
// mode, a read at frame 0 of a group with a prolog) is one ordinary call,
// so results, codes and messages are those of n single calls.
#include <wfdb/wfdb.h>

#include "state.h"

namespace wfdb::input {
namespace {

long read_run(WFDB_Sample *out, long nframes, int *status, bool vectors) {
    InputState &st = state();
    // Rows of the size one call writes when the run starts.
    const long stride = vectors ? static_cast<long>(st.signals.size()) : st.values;
    long done = 0;
    int last = 0;
    while (done < nframes) {
        WFDB_Sample *row = out == nullptr ? nullptr : out + done * stride;
        FileGroup *g = out == nullptr ? nullptr : direct_now(st, vectors ? st.direct_vectors : st.direct);
        if (g != nullptr) {
            long n = g->take_frames(row, nframes - done);
            if (n > 0) {
                st.frames += n;
                done += n;
                last = st.values;
                continue;
            }
        }
        last = vectors ? getvec(row) : getframe(row);
        done++;
        if (last < 0) break;
    }
    if (done > 0 && status != nullptr) *status = last;
    return done;
}

}  // namespace
}  // namespace wfdb::input

extern "C" long wfdb_getvecs(WFDB_Sample *out, long nframes, int *status) {
    return wfdb::input::read_run(out, nframes, status, true);
}

extern "C" long wfdb_getframes(WFDB_Sample *out, long nframes, int *status) {
    return wfdb::input::read_run(out, nframes, status, false);
}

extern "C" long wfdb_getvecs_hint(void) {
    using namespace wfdb::input;
    InputState &st = state();
    if (st.segments.active || st.direct_vectors == nullptr) return -1;
    return st.direct_vectors->frames_hint();
}
