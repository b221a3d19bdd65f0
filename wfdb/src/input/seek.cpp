// isigsettime and isgsettime: repositioning all signal groups, or one.
#include <climits>

#include <wfdb/wfdb.h>

#include "messages.h"
#include "params.h"
#include "state.h"

namespace wfdb::input {
namespace {

// Frame seek of group g.
int seek_group(unsigned g, long t) {
    InputState &st = state();
    Group &group = *st.groups[g];
    // A lone group already at frame t, at a frame boundary, is left as it is.
    if (st.groups.size() < 2 && st.frames == t && st.sample_in_frame >= params().ispfmax &&
        !group.rewinds_at_start())
        return 0;
    int status = st.segments.active ? seek_segments(g, t) : group.seek(t);
    if (status == 0) {
        st.sample_in_frame = params().ispfmax;
        if (g == 0) st.frames = t;
    }
    return status;
}

}  // namespace
}  // namespace wfdb::input

extern "C" int isgsettime(WFDB_Group g, WFDB_Time t) {
    using namespace wfdb;
    using namespace wfdb::input;
    InputState &st = state();
    if (g >= st.groups.size()) {
        report("isgsettime: incorrect signal group number %d\n", static_cast<int>(g));
        return -2;
    }
    // Negative times count as their absolute value, so that times of day
    // from strtim can be given.
    if (t < 0) t = t == LONG_MIN ? LONG_MAX : -t;
    const RecordParams &p = params();
    if (p.ifreq > 0) {
        double scaled = static_cast<double>(t) * p.sfreq / p.ifreq;
        t = scaled >= static_cast<double>(LONG_MAX) ? LONG_MAX : static_cast<long>(scaled);
    }
    // In high resolution the time is in samples: a frame, then samples
    // into it.
    long remainder = 0;
    if (p.sfreq != p.ffreq && p.ffreq > 0) {
        long spf = static_cast<long>(p.sfreq / p.ffreq);
        if (spf > 1) {
            remainder = t % spf;
            t /= spf;
        }
    }
    st.resampler.primed = false;
    int status = seek_group(g, t);
    if (status == 0 && g == 0) {
        while (remainder-- > 0) {
            if (read_vector(st.scratch.data()) < 0) {
                report("isigsettime: improper seek on signal group %d\n", 0);
                return -1;
            }
        }
    }
    return status;
}

extern "C" int isigsettime(WFDB_Time t) {
    using namespace wfdb::input;
    InputState &st = state();
    if (st.groups.empty()) return 0;
    // Nothing to do when already there (in the caller's units); under
    // setifreq the position is not known in those units.
    if (!(wfdb::params().ifreq > 0) && t == read_position()) return 0;
    for (size_t g = 1; g < st.groups.size(); g++) {
        int status = isgsettime(static_cast<WFDB_Group>(g), t);
        if (status < 0) return status;
    }
    return isgsettime(0, t);
}
