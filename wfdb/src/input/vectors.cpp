// getvec: one value per signal, at the frame rate (averaging the samples of
// a frame, low resolution), at the sample rate of the fastest signal (high
// resolution), or at the frequency set by setifreq.
#include <cstdint>

#include <wfdb/wfdb.h>

#include "params.h"
#include "state.h"

namespace wfdb::input {
namespace {

// Low resolution: the mean of a frame's samples, truncated toward zero;
// invalid if any of them is.
void average_frame(const InputState &st, WFDB_Sample *vector) {
    for (size_t i = 0; i < st.signals.size(); i++) {
        const InputSignal &s = st.signals[i];
        const WFDB_Sample *v = st.frame.data() + s.value;
        int spf = s.line.spf;
        if (spf == 1) {
            vector[i] = v[0];
            continue;
        }
        int64_t sum = 0;
        bool invalid = false;
        for (int j = 0; j < spf && !invalid; j++) {
            if (v[j] == WFDB_INVALID_SAMPLE) invalid = true;
            sum += v[j];
        }
        vector[i] = invalid ? WFDB_INVALID_SAMPLE : static_cast<WFDB_Sample>(sum / spf);
    }
}

// Resampling: linear interpolation between the two input vectors around
// each output time.
int resampled_vector(InputState &st, WFDB_Sample *vector) {
    Resampler &r = st.resampler;
    size_t n = st.signals.size();
    if (!r.primed) {
        r.previous.assign(n + 1, 0);
        r.next.assign(st.values + 1, 0);
        r.status = read_vector(r.next.data());
        r.previous = r.next;
        r.in_time = r.out_time = 0;
        r.primed = true;
    }
    // Once the data have ended, more reads give nothing new; at a high input
    // frequency one output vector would cost millions of them.
    while (r.in_time < r.out_time && r.status >= 0) {
        r.previous = r.next;
        r.status = read_vector(r.next.data());
        r.in_time += r.in_ticks;
    }
    long into = r.out_time - (r.in_time - r.in_ticks);
    for (size_t i = 0; i < n; i++) {
        WFDB_Sample a = r.previous[i], b = r.next[i];
        if (into >= r.in_ticks || a == b) {
            vector[i] = b;
        } else if (a == WFDB_INVALID_SAMPLE || b == WFDB_INVALID_SAMPLE) {
            vector[i] = WFDB_INVALID_SAMPLE;
        } else {
            vector[i] = static_cast<WFDB_Sample>(a + (static_cast<int64_t>(b) - a) * into / r.in_ticks);
        }
    }
    r.out_time += r.out_ticks;
    // Both clocks move back together once past a common period, so they
    // never grow without bound.
    long period = r.in_ticks * r.out_ticks;
    if (r.in_time > period && r.out_time > period) {
        r.in_time -= period;
        r.out_time -= period;
    }
    return r.status;
}

}  // namespace

int read_vector(WFDB_Sample *vector) {
    InputState &st = state();
    if (!st.multirate) {
        int status = read_frame(vector);
        count_one(st.frames);
        return status;
    }
    const int m = params().ispfmax;
    if (high_resolution()) {
        // A frame is read every ISPFMAX vectors; each signal repeats its
        // samples in between (zero-order hold).
        if (st.sample_in_frame >= m) {
            st.frame_status = read_frame(st.frame.data());
            count_one(st.frames);
            st.sample_in_frame = 0;
            for (InputState::HeldSample &h : st.held) h.index = h.first, h.phase = 0;
        }
        hand_out_held(st, vector);
        return st.frame_status;
    }
    int status = read_frame(st.frame.data());
    count_one(st.frames);
    st.sample_in_frame = m;
    average_frame(st, vector);
    return status;
}

}  // namespace wfdb::input

namespace wfdb::input {
namespace {

__attribute__((noinline)) int getvec_slow(WFDB_Sample *vector) {
    InputState &st = state();
    if (st.signals.empty()) {
        count_one(st.frames);
        return 0;
    }
    if (vector == nullptr) vector = st.scratch.data();
    const RecordParams &p = params();
    if (st.resampler.active && p.ifreq > 0 && p.ifreq != p.sfreq) return resampled_vector(st, vector);
    return read_vector(vector);
}

}  // namespace
}  // namespace wfdb::input

extern "C" int getvec(WFDB_Sample *vector) {
    using namespace wfdb::input;
    InputState &st = state();
    // A lone group, read straight from its decoded block while no check
    // is due.
    FileGroup *g = direct_now(st, st.direct_vectors);
    if (g != nullptr && vector != nullptr && g->take_frame(vector, st.values)) {
        wfdb::count_one(st.frames);
        return static_cast<int>(st.signals.size());
    }
    // In high resolution, the vectors after a frame's first.
    if (st.held_vectors && vector != nullptr && st.sample_in_frame < st.spf_max) {
        hand_out_held(st, vector);
        return st.frame_status;
    }
    return getvec_slow(vector);
}

extern "C" int wfdb_getvec_size(void) { return static_cast<int>(wfdb::input::state().signals.size()); }

extern "C" int wfdb_getframe_size(void) { return wfdb::input::state().values; }
