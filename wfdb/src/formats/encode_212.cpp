// Format 212: pairs of 12-bit samples in three bytes, A[7:0], then
// B[11:8] and A[11:8] in one byte, then B[7:0]. Pairs run across signal
// and frame boundaries, so a sample may wait for its partner in the next
// frame.
#include "encode.h"
#include "format_table.h"

namespace wfdb {
namespace {

inline void put_pair(unsigned char *&out, uint32_t a, uint32_t b) {
    out[0] = static_cast<unsigned char>(a);
    out[1] = static_cast<unsigned char>(((b >> 4) & 0xF0) | ((a >> 8) & 0x0F));
    out[2] = static_cast<unsigned char>(b);
    out += 3;
}

constexpr WFDB_Sample kInvalid = invalid_code(212);

inline WFDB_Sample checked(SignalTally &tally, WFDB_Sample v) {
    if (v == WFDB_INVALID_SAMPLE) v = kInvalid;
    tally.cksum += static_cast<uint32_t>(v);
    return v;
}

inline void put_value(EncodeState &state, SignalTally &tally, WFDB_Sample v, unsigned char *&out) {
    v = checked(tally, v);
    if (state.npending == 0) {
        state.pending[0] = v;
        state.npending = 1;
    } else {
        put_pair(out, static_cast<uint32_t>(state.pending[0]), static_cast<uint32_t>(v));
        state.npending = 0;
    }
}

void encode_frame(EncodeState &state, const WFDB_Sample *values) {
    // Two signals of one sample each, the common layout: a whole pair per
    // frame, no waiting sample.
    if (state.single_spf && state.nsig == 2 && state.npending == 0) {
        WFDB_Sample a = checked(state.tally[0], values[0]);
        WFDB_Sample b = checked(state.tally[1], values[1]);
        unsigned char *out = state.out;
        put_pair(out, static_cast<uint32_t>(a), static_cast<uint32_t>(b));
        state.out = out;
        return;
    }
    for_each_value(state, values, put_value);
}

}  // namespace

FrameEncoder packed212_encoder(int) { return encode_frame; }

// A waiting sample A with a zero partner, cut to the two bytes that hold A.
size_t packed212_tail(int, const EncodeState &state, unsigned char *out) {
    unsigned char *p = out;
    put_le16(p, static_cast<uint32_t>(state.pending[0]) & 0xFFF);
    return 2;
}

}  // namespace wfdb
