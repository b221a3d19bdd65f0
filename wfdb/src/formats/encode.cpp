/*
 * Switches on the format number to pick a group's frame encoder, to bound the bytes one frame
 * adds, and to complete an unfinished packing group.
 */
#include "encode.h"

namespace wfdb {

FrameEncoder frame_encoder(int fmt) {
    switch (fmt) {
    case 8: return difference_encoder();
    case 212: return packed212_encoder();
    case 310: case 311: return packed310_encoder(fmt);
    case 508: case 516: case 524: return sample_store_encoder(fmt);
    default: return fixed_width_encoder(fmt);
    }
}

size_t max_frame_bytes(int fmt, size_t values) {
    switch (fmt) {
    case 0: return 0;
    case 8: case 80: return values;
    case 16: case 61: case 160: return 2 * values;
    case 24: return 3 * values;
    case 32: return 4 * values;
    // Pairs and triples run across frames: a frame may complete the
    // group its predecessor began.
    case 212: return 2 * values + 3;
    // With two samples pending, a one-sample frame writes 4 bytes, within the bound of 6.
    case 310: case 311: return 2 * values + 4;
    case 508: case 516: case 524: return sizeof(WFDB_Sample) * values;
    default: return 4 * values;
    }
}

size_t pending_tail(int fmt, const EncodeState &state, unsigned char *out) {
    // Must come before the switch: the tail functions take a waiting sample for granted and would
    // write bytes without one.
    if (state.npending == 0) return 0;
    switch (fmt) {
    case 212: return packed212_tail(state, out);
    case 310: case 311: return packed310_tail(fmt, state, out);
    default: return 0;
    }
}

}  // namespace wfdb
