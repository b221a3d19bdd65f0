// getframe: one frame of every open signal, assembled from the groups'
// windows of raw frames (which is where skew is undone).
#include <cstring>

#include <wfdb/wfdb.h>

#include "state.h"

namespace wfdb::input {
namespace {

// One frame of every open group, in group order.
int read_groups(WFDB_Sample *vector) {
    InputState &st = state();
    if (st.frames == 0) {
        // A read at frame 0 starts the differences of format 8 afresh, and
        // puts groups with a prolog at their first sample.
        for (auto &g : st.groups) {
            g->restart_differences();
            if (g->rewinds_at_start()) g->rewind_prolog();
        }
    }
    int status = static_cast<int>(st.signals.size());
    WFDB_Sample *out = vector;
    for (auto &group : st.groups) {
        Group &g = *group;
        int group_status = g.prime(st.lookahead);
        int code = g.read_next();
        if (code != kFrameOk) group_status = code;
        // Every group is read, also after one has ended; the last condition
        // met is the frame's.
        if (group_status != kFrameOk) status = group_status;
        if (g.window_ready(st.lookahead)) {
            if (!g.has_skew()) {
                std::memcpy(out, g.window(0), static_cast<size_t>(g.values()) * sizeof(WFDB_Sample));
            } else {
                for (const GroupSignal &s : g.signals())
                    std::memcpy(out + s.slot, g.window(s.skew) + s.slot,
                                static_cast<size_t>(s.spf) * sizeof(WFDB_Sample));
            }
        }
        g.next();
        out += g.values();
    }
    return status;
}

}  // namespace

int read_frame(WFDB_Sample *vector) {
    InputState &st = state();
    if (st.groups.empty()) return 0;
    Segments &sg = st.segments;
    for (;;) {
        int status = read_groups(sg.variable ? sg.raw.data() : vector);
        // A multi-segment record goes on with its next segment where one
        // ends.
        if (status == kEndOfData && sg.active) {
            int next = next_segment();
            if (next == 0) continue;
            if (next < 0) return kUnexpectedEnd;
        }
        if (sg.variable && !ends_reading(status)) map_variable_frame(vector);
        return status;
    }
}

}  // namespace wfdb::input

namespace wfdb::input {
namespace {

__attribute__((noinline)) int getframe_slow(WFDB_Sample *vector) {
    InputState &st = state();
    if (vector == nullptr) vector = st.scratch.data();
    int status = read_frame(vector);
    count_one(st.frames);
    return status;
}

}  // namespace
}  // namespace wfdb::input

extern "C" int getframe(WFDB_Sample *vector) {
    using namespace wfdb::input;
    InputState &st = state();
    // A lone group, read straight from its decoded block while no check
    // is due.
    FileGroup *g = direct_now(st, st.direct);
    if (g != nullptr && vector != nullptr && g->take_frame(vector, st.values)) {
        wfdb::count_one(st.frames);
        return static_cast<int>(st.signals.size());
    }
    return getframe_slow(vector);
}
