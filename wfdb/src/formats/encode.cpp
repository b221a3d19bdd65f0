#include "encode.h"

#include "format_table.h"

namespace wfdb {

// A number that is no format writes as format 0 (nothing): such groups are
// refused before they are opened.
FrameEncoder frame_encoder(int fmt) {
    const FormatRow *row = format_row(fmt);
    return row ? row->encoder(fmt) : fixed_width_encoder(0);
}

size_t max_frame_bytes(int fmt, size_t values) {
    const FormatRow *row = format_row(fmt);
    return row ? row->bytes_per_value * values + row->frame_extra : 4 * values;
}

size_t pending_tail(int fmt, const EncodeState &state, unsigned char *out) {
    if (state.npending == 0) return 0;
    const FormatRow *row = format_row(fmt);
    return row && row->finish_unit ? row->finish_unit(fmt, state, out) : 0;
}

}  // namespace wfdb
