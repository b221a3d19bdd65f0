// The state of the input side: the open input signals and their groups,
// the input frame counter, the high-resolution and resampling state.
#pragma once

#include <memory>
#include <vector>

#include <wfdb/wfdb.h>

#include "bounds.h"
#include "group.h"
#include "header.h"
#include "segments.h"

namespace wfdb::input {

struct InputSignal {
    SignalLine line;   // as read from the header (owns the strings)
    int group = 0;     // among the open groups
    int value = 0;     // index of its first value in a frame
};

// getvec at another frequency (setifreq): linear interpolation between
// the vectors read at the input frequency.
struct Resampler {
    bool active = false;
    long in_ticks = 1;     // length of an input sample, in common ticks
    long out_ticks = 1;    // length of an output sample
    bool primed = false;
    long out_time = 0;     // time of the next output sample, in ticks
    long in_time = 0;      // time of `next`, in ticks
    int status = 0;        // status of the last read of `next`
    std::vector<WFDB_Sample> previous, next;
};

// The frames sample() keeps: a ring of the last kFrames getvec results
// (times newest - count + 1 .. newest), and where getvec stood after they
// were read, so that a later fill knows whether it may read on.
struct SampleBuffer {
    static constexpr long kFrames = 4096;
    std::vector<WFDB_Sample> ring;
    size_t width = 0;       // values per vector
    long newest = -1;       // time of the newest vector held
    long count = 0;         // vectors held
    long position = -1;     // read_position() after the last fill
    int valid = 0;          // what sample_valid() returns

    WFDB_Sample *slot(long t) { return ring.data() + static_cast<size_t>(t % kFrames) * width; }
};

struct InputState {
    std::vector<InputSignal> signals;
    std::vector<std::unique_ptr<Group>> groups;
    int values = 0;        // values per frame (the sum of the spf)
    int lookahead = 0;     // the largest skew, in frames
    bool multirate = false;  // some signal has more than one sample per frame
    long frames = 0;       // ISTIME: frames read or skipped

    // High resolution: the frame being handed out sample by sample.
    std::vector<WFDB_Sample> frame;
    int frame_status = 0;
    int sample_in_frame = 1;  // samples of `frame` handed out; ISPFMAX = none left
    // Vector k of a frame holds sample floor(spf * k / ISPFMAX) of each
    // signal; it is followed step by step, with no division per sample.
    struct HeldSample {
        int first;   // index in `frame` of the signal's sample 0
        int spf;
        int index;   // index in `frame` of the sample vector k holds
        int phase;   // spf * k mod ISPFMAX
    };
    std::vector<HeldSample> held;
    bool same_spf = false;   // every signal has ISPFMAX samples per frame
    int spf_max = 1;         // ISPFMAX
    // getvec hands out the samples of each frame one vector at a time
    // (high resolution, multi-frequency inputs, no resampling): the vectors
    // after a frame's first come straight from `frame`.
    bool held_vectors = false;

    // The lone group that getframe may read straight from its buffer, and
    // getvec too while it hands out frames as they are (one sample per
    // frame, no resampling). A read at frame 0 of a group with a prolog
    // still takes the slow path, which positions the group first.
    FileGroup *direct = nullptr;
    FileGroup *direct_vectors = nullptr;
    // For runs of reads (wfdb_getvecs, wfdb_getframes): every group, in
    // order, when all are such groups (none skewed); whether getvec hands
    // out frames as they are; whether a read at frame 0 puts some group
    // back at the end of its prolog.
    std::vector<FileGroup *> run_groups;
    bool vectors_are_frames = false;
    bool prolog = false;

    // Room for a frame when the caller gives no buffer, and for the
    // vectors a seek reads past.
    std::vector<WFDB_Sample> scratch;
    // Frames taken at once by a high-resolution run of getvec calls.
    std::vector<WFDB_Sample> held_run;

    Resampler resampler;
    Segments segments;
    SampleBuffer sample_buffer;
    // Skews set by wfdbsetiskew, by signal number: what wfdbgetskew then
    // reports (entries below INT_MIN: none set). Kept across opens, cleared by
    // wfdbquit.
    std::vector<long> reported_skews;
};

// Never destroyed: the library's unload still closes files through it.
extern InputState *const the_state __attribute__((visibility("hidden")));
inline InputState &state() { return *the_state; }

// Closes every input signal and any multi-segment record (isigopen without
// '+', wfdbquit): the frame counter restarts and ISPFMAX becomes 1.
void close_signals();

// Recomputes what depends on the set of open signals (frame layout,
// ISPFMAX), then on the open groups.
void signals_changed();

// Recomputes what depends on the open groups: the lookahead (largest skew)
// and the direct group.
void groups_changed();

// Recomputes what depends on whether getvec resamples, and on the
// resolution mode.
void signals_changed_resampling();

// The direct group g (direct or direct_vectors) when the next read may
// take its frames straight from the buffer; nullptr otherwise.
inline FileGroup *direct_now(const InputState &st, FileGroup *g) {
    return g != nullptr && (st.frames != 0 || !g->rewinds_at_start()) ? g : nullptr;
}

// Vector k of the frame in `frame` (k = sample_in_frame, which moves on),
// in high resolution.
inline void hand_out_held(InputState &st, WFDB_Sample *vector) {
    const int m = st.spf_max;
    const int k = st.sample_in_frame++;
    const size_t n = st.held.size();
    if (st.same_spf) {
        const WFDB_Sample *sample = st.frame.data() + k;
        for (size_t i = 0; i < n; i++) vector[i] = sample[i * static_cast<size_t>(m)];
        return;
    }
    const WFDB_Sample *frame = st.frame.data();
    InputState::HeldSample *held = st.held.data();
    for (size_t i = 0; i < n; i++) {
        InputState::HeldSample &h = held[i];
        vector[i] = frame[h.index];
        // spf <= ISPFMAX: at most one step to the next sample.
        int phase = h.phase + h.spf;
        if (phase >= m) {
            phase -= m;
            h.index++;
        }
        h.phase = phase;
    }
}

// SFREQ after a header read: as update_sfreq, except that an EDF file keeps
// the rate of its fastest signal while no input is open.
void update_sfreq_after_header(const Header &h);

// Reads one frame of every group (getframe without the counter).
int read_frame(WFDB_Sample *vector);

// The next n frames will be read: every signal file is told (readahead.cpp).
void announce_frames(long n);

// getvec at the frame rate, in the current resolution mode.
int read_vector(WFDB_Sample *vector);

// The read position in the caller's units: frames, or samples in high
// resolution.
long read_position();

// Whether getvec hands out several vectors per frame.
bool high_resolution();

}  // namespace wfdb::input
