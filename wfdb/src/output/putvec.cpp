// putvec: one frame of samples to every output signal.
#include "formats/format_table.h"
#include "messages.h"
#include "output.h"
#include "output/output_state.h"

namespace wfdb {
namespace {

// The first frame of a group sets each signal's initval (the value stored,
// where a format clamps), and the value format 8's differences start from.
void start_group(OutputGroup &g, const WFDB_Sample *values, OutputState &st) {
    for (unsigned k = 0; k < g.nsig; k++) {
        st.signals[g.first_signal + k].initval = is_flac_format(g.fmt) ? flac_stored_value(g.fmt, values[0]) : values[0];
        g.tally[k].prev = values[0];
        values += g.spf[k];
    }
}

// The rare outcomes of a frame: a clamped format-8 step (the call returns
// 0) or a failed write (every sample of the group reports it, -1).
[[gnu::noinline]] int group_status(OutputGroup &g, int status) {
    g.enc.clamped = false;
    if (g.write_error) {
        for (unsigned k = 0; k < g.nsig; k++)
            for (int c = 0; c < g.spf[k]; c++)
                report("putvec: write error in signal %d\n", static_cast<int>(g.first_signal + k));
        report_write_error(g, "putvec");
        return -1;
    }
    return status < 0 ? status : 0;
}

}  // namespace

WFDB_Time output_frame_counter() { return output_state().ostime; }

}  // namespace wfdb

extern "C" {

int putvec(WFDB_Sample *vector) {
    using namespace wfdb;
    OutputState &st = output_state();
    int status = static_cast<int>(st.signals.size());
    const WFDB_Sample *values = vector;
    for (auto &group : st.groups) {
        OutputGroup &g = *group;
        if (g.frames == 0) start_group(g, values, st);
        if (g.enc.out > g.buffer_end) flush_group(g, FlushKind::full_blocks);
        g.encode(g.enc, values);
        g.frames++;
        values += g.values_per_frame;
        if (g.enc.clamped || g.write_error) status = group_status(g, status);
    }
    st.ostime++;
    return status;
}

int wfdb_putvec_size(void) {
    size_t n = wfdb::output_state().values_per_frame;
    return n > 2147483647u ? 2147483647 : static_cast<int>(n);
}

}
