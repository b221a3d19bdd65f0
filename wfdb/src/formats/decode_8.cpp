// Format 8: 8-bit first differences, each taken against the previous sample
// of the same signal. No value is reserved for invalid samples.
#include "decoder.h"
#include "format_table.h"

namespace wfdb {
namespace {

void decode(const unsigned char *in, size_t units, WFDB_Sample *out) {
    for (size_t i = 0; i < units; i++) out[i] = static_cast<signed char>(in[i]);
}

int decode_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

void integrate(WFDB_Sample *frame, int values, const int *signal_of, WFDB_Sample *previous) {
    for (int i = 0; i < values; i++) {
        WFDB_Sample &prev = previous[signal_of[i]];
        // Wraps like the int arithmetic of the files' writers, without
        // overflowing.
        prev = static_cast<WFDB_Sample>(static_cast<unsigned>(prev) + static_cast<unsigned>(frame[i]));
        frame[i] = prev;
    }
}

}  // namespace

const Decoder kDecode8 = {8, 1, 1, decode, decode_tail, integrate, maps_invalid_code(8), invalid_code(8)};

}  // namespace wfdb
