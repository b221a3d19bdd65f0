// wfdb_getvecs and wfdb_getframes: runs of getvec or getframe calls in one.
// Frames that need no check are copied straight out of the groups' decoded
// blocks, when no group is skewed; every other read (a refill, a length or
// checksum check, the end of the data, a skew window, a segment boundary, a
// resolution mode, a read at frame 0 of a group with a prolog) is one
// ordinary call, so results, codes and messages are those of n single calls.
#include <algorithm>

#include <wfdb/wfdb.h>

#include "bounds.h"

#include "state.h"

namespace wfdb::input {
namespace {

// Frames the groups can all give straight from their blocks, at most n
// (none without such groups: a segment boundary may have changed them).
long run_length(const InputState &st, long n) {
    if (st.run_groups.empty()) return 0;
    for (const FileGroup *g : st.run_groups) n = std::min(n, g->fast_frames());
    return n;
}

long read_run(WFDB_Sample *out, long nframes, int *status, bool vectors) {
    InputState &st = state();
    // Rows of the size one call writes when the run starts.
    const long stride = vectors ? static_cast<long>(st.signals.size()) : st.values;
    const bool runs = out != nullptr && (!vectors || st.vectors_are_frames);
    announce_frames(nframes);
    long done = 0;
    int last = 0;
    while (done < nframes) {
        WFDB_Sample *row = out == nullptr ? nullptr : out + done * stride;
        // A read at frame 0 positions groups with a prolog first.
        if (runs && (st.frames != 0 || !st.prolog)) {
            long n = run_length(st, nframes - done);
            if (n > 0) {
                // Each group's values follow the previous group's in a frame.
                WFDB_Sample *values = row;
                for (FileGroup *g : st.run_groups) {
                    g->take_frames(values, n, stride);
                    values += g->values();
                }
                count_some(st.frames, n);
                done += n;
                last = static_cast<int>(st.signals.size());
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
    if (st.segments.active || !st.vectors_are_frames || st.run_groups.empty()) return -1;
    // Reading ends with the shortest file.
    long hint = -1;
    for (const FileGroup *g : st.run_groups) {
        long frames = g->frames_hint();
        if (frames < 0) return -1;
        if (hint < 0 || frames < hint) hint = frames;
    }
    return hint;
}
