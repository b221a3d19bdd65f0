// Format 8: first differences in one signed byte each, taken against the
// previous sample of the same signal. A step that does not fit is clamped
// to -128..127 and the signal catches up on later samples; the checksum
// adds the values as the differences rebuild them.
#include "encode.h"

namespace wfdb {
namespace {

inline void put_difference(EncodeState &state, SignalTally &tally, WFDB_Sample v,
                           unsigned char *&out) {
    // In 64 bits: the difference of two extreme samples does not fit an int.
    long long d = static_cast<long long>(v) - tally.prev;
    if (d < -128) {
        d = -128;
        state.clamped = true;
    } else if (d > 127) {
        d = 127;
        state.clamped = true;
    }
    tally.prev = static_cast<WFDB_Sample>(tally.prev + d);
    tally.cksum += static_cast<uint32_t>(tally.prev);
    *out++ = static_cast<unsigned char>(d);
}

void encode_frame(EncodeState &state, const WFDB_Sample *values) {
    for_each_value(state, values, put_difference);
}

}  // namespace

FrameEncoder difference_encoder(int) { return encode_frame; }

}  // namespace wfdb
