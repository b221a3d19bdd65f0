/*
 * Keeps the state of the open inputs and recomputes what follows from its signals and groups. The
 * updates form a chain: signals_changed lays out the frame and calls groups_changed, which picks
 * the groups that can be read directly and calls signals_changed_resampling for the remaining
 * flags. Code that alters one of these lists must then enter the chain at the matching point, or
 * offsets and raw group pointers go stale.
 */
#include "state.h"

#include <algorithm>

#include "input.h"
#include "params.h"

namespace wfdb::input {

// Allocated with new, so no destructor runs for it at program exit.
InputState *const the_state = new InputState;

void close_signals() {
    InputState &st = state();
    st.segments.clear();
    st.groups.clear();
    st.signals.clear();
    st.frames = 0;
    st.direct = st.direct_vectors = nullptr;
    st.run_groups.clear();
    st.resampler = Resampler();
    st.sample_buffer = SampleBuffer();
    signals_changed();
}

void signals_changed() {
    InputState &st = state();
    int value = 0, spfmax = 1;
    st.held.clear();
    for (InputSignal &s : st.signals) {
        s.value = value;
        st.held.push_back({value, s.line.spf, value, 0});
        value += s.line.spf;
        spfmax = std::max(spfmax, s.line.spf);
    }
    st.values = value;
    st.multirate = spfmax > 1;
    params().ispfmax = spfmax;
    st.spf_max = spfmax;
    st.same_spf = true;
    for (const InputSignal &s : st.signals) st.same_spf = st.same_spf && s.line.spf == spfmax;
    st.frame.assign(static_cast<size_t>(value), 0);
    st.scratch.assign(static_cast<size_t>(value) + 1, 0);
    // Marks the current frame as used up, so reading starts with a fresh one.
    st.sample_in_frame = spfmax;
    groups_changed();
}

void groups_changed() {
    InputState &st = state();
    int skew = 0;
    for (auto &g : st.groups) skew = std::max(skew, g->max_skew());
    // Groups primed for another lookahead must start over.
    if (skew != st.lookahead)
        for (auto &g : st.groups) g->unprime();
    st.lookahead = skew;
    st.run_groups.clear();
    st.prolog = false;
    if (skew == 0 && !st.segments.variable) {
        for (auto &group : st.groups) {
            auto *g = dynamic_cast<FileGroup *>(group.get());
            // Direct reading is all or nothing: one unsuitable group empties the list.
            if (g == nullptr || !g->direct_readable()) {
                st.run_groups.clear();
                break;
            }
            st.run_groups.push_back(g);
            if (g->rewinds_at_start()) st.prolog = true;
        }
    }
    st.direct = st.run_groups.size() == 1 ? st.run_groups[0] : nullptr;
    signals_changed_resampling();
}

void signals_changed_resampling() {
    InputState &st = state();
    st.vectors_are_frames = !st.resampler.active && !st.multirate;
    st.direct_vectors = st.vectors_are_frames ? st.direct : nullptr;
    st.held_vectors = high_resolution() && !st.resampler.active;
}

void update_sfreq_after_header(const Header &h) {
    if (h.edf && state().signals.empty()) {
        // The header alone describes the record as its signals will be
        // read: every sample of the fastest signal, so that the record's
        // length (strtim("e")) is in those samples too.
        int spfmax = 1;
        for (const SignalLine &s : h.signals) spfmax = std::max(spfmax, s.spf);
        params().ispfmax = spfmax;
        return;
    }
    update_sfreq();
}

bool high_resolution() { return (params().gvmode & WFDB_HIGHRES) && params().ispfmax > 1; }

long read_position() {
    InputState &st = state();
    if (!high_resolution()) return st.frames;
    long m = params().ispfmax;
    long samples = saturating_product(st.frames, m);
    // With 4 samples per frame, 10 frames read and sample_in_frame 1, the position is 40 - 3 = 37.
    return samples == LONG_MAX ? samples : samples - (m - st.sample_in_frame);
}

}  // namespace wfdb::input

namespace wfdb {

void input_quit() {
    input::close_signals();
    // Reported skews outlast close_signals and are dropped here.
    input::state().reported_skews.clear();
}

WFDB_Time input_frame_counter() { return input::state().frames; }

}  // namespace wfdb
