// Encoders: how putvec turns one frame of a signal group into the bytes of
// the group's signal file. There is one encoder per format family; the
// encoder of a group is chosen once, when the group is opened, so the
// per-frame loop makes one direct call and never asks which format it
// writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <wfdb/wfdb.h>

namespace wfdb {

// Running totals of one output signal.
struct SignalTally {
    uint32_t cksum = 0;    // sum of every sample written, modulo 2^32
    WFDB_Sample prev = 0;  // format 8: the value the differences have reached
};

// What an encoder works on: the frame layout of one group, the tallies of
// its signals and the free end of the group's output buffer.
struct EncodeState {
    unsigned nsig = 0;              // signals in the group
    const int *spf = nullptr;       // samples per frame of each
    bool single_spf = true;         // every spf is 1
    SignalTally *tally = nullptr;   // one per signal
    unsigned char *out = nullptr;   // where the next byte goes
    // Packed formats: samples written but waiting for the rest of their
    // packing group (a pair for 212, a triple for 310 and 311).
    WFDB_Sample pending[2] = {0, 0};
    int npending = 0;
    bool clamped = false;           // format 8: a difference had to be clamped
};

// Encodes one frame: the group's signals in order, spf values each.
using FrameEncoder = void (*)(EncodeState &state, const WFDB_Sample *values);

// The encoder of a legal format (format 0 tallies and writes nothing).
FrameEncoder frame_encoder(int fmt);

// The most bytes one frame of `values` samples can add to the buffer.
size_t max_frame_bytes(int fmt, size_t values);

// The bytes that complete an unfinished packing group with zero samples,
// written into out (at most 4); returns their number, 0 when nothing is
// pending. The pending samples stay pending.
size_t pending_tail(int fmt, const EncodeState &state, unsigned char *out);

// Compressed formats (FLAC): the frame encoder stores each value itself,
// as a WFDB_Sample, in the group's buffer; the group's sink compresses the
// buffered frames when the buffer is flushed, and completes the file.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    // Takes `frames` whole frames. false on a failed write.
    virtual bool write(const WFDB_Sample *values, size_t frames) = 0;
    // Compresses what is left and completes the file (which the caller
    // then closes). false on a failed write.
    virtual bool finish() = 0;
};

// Whether groups of this format write through a sink.
bool writes_through_sink(int fmt);
// The sink of a new group of `nsig` signals of `spf` samples per frame in
// a compressed format, writing to `file`; nullptr, having reported with
// `caller`'s name, when the codec refuses the layout.
std::unique_ptr<SampleSink> open_sample_sink(int fmt, std::FILE *file, unsigned nsig, int spf,
                                             const char *caller);

// Per-family entry points, named in the format table (format_table.h).
FrameEncoder fixed_width_encoder(int fmt);   // 0, 16, 61, 80, 160, 24, 32
FrameEncoder difference_encoder(int fmt);    // 8
FrameEncoder packed212_encoder(int fmt);     // 212
FrameEncoder packed310_encoder(int fmt);     // 310, 311
FrameEncoder sample_store_encoder(int fmt);  // 508, 516, 524
size_t packed212_tail(int fmt, const EncodeState &state, unsigned char *out);
size_t packed310_tail(int fmt, const EncodeState &state, unsigned char *out);

// Calls put(state, tally, value, out) for every value of a frame, with the
// tally of the signal the value belongs to. `out` is a local copy of
// state.out: byte stores may alias anything, so the buffer position is
// kept out of memory while the frame is encoded.
template <typename Put>
inline void for_each_value(EncodeState &state, const WFDB_Sample *values, Put put) {
    unsigned char *out = state.out;
    SignalTally *tally = state.tally;
    const unsigned nsig = state.nsig;
    if (state.single_spf) {
        for (unsigned s = 0; s < nsig; s++) put(state, tally[s], values[s], out);
    } else {
        for (unsigned s = 0; s < nsig; s++)
            for (int k = 0, n = state.spf[s]; k < n; k++) put(state, tally[s], *values++, out);
    }
    state.out = out;
}

inline void put_le16(unsigned char *&out, uint32_t word) {
    out[0] = static_cast<unsigned char>(word);
    out[1] = static_cast<unsigned char>(word >> 8);
    out += 2;
}

}  // namespace wfdb
