// Formats with a fixed number of bytes per sample: 16 (little-endian), 61
// (big-endian), 160 (offset binary), 80 (offset binary byte), 24 and 32
// (little-endian), and format 0, which stores nothing. Values are masked
// to the width without a range check; the checksum adds the value itself.
#include "encode.h"
#include "format_table.h"


namespace wfdb {
namespace {

template <int Fmt>
inline void put_value(EncodeState &, SignalTally &tally, WFDB_Sample v, unsigned char *&out) {
    constexpr WFDB_Sample code = invalid_code(Fmt);
    if constexpr (code != WFDB_INVALID_SAMPLE) {
        if (v == WFDB_INVALID_SAMPLE) v = code;
    }
    tally.cksum += static_cast<uint32_t>(v);
    uint32_t u = static_cast<uint32_t>(v);
    if constexpr (Fmt == 16) {
        put_le16(out, u);
    } else if constexpr (Fmt == 61) {
        out[0] = static_cast<unsigned char>(u >> 8);
        out[1] = static_cast<unsigned char>(u);
        out += 2;
    } else if constexpr (Fmt == 160) {
        put_le16(out, u + 32768u);
    } else if constexpr (Fmt == 80) {
        *out++ = static_cast<unsigned char>(u + 128u);
    } else if constexpr (Fmt == 24) {
        out[0] = static_cast<unsigned char>(u);
        out[1] = static_cast<unsigned char>(u >> 8);
        out[2] = static_cast<unsigned char>(u >> 16);
        out += 3;
    } else if constexpr (Fmt == 32) {
        out[0] = static_cast<unsigned char>(u);
        out[1] = static_cast<unsigned char>(u >> 8);
        out[2] = static_cast<unsigned char>(u >> 16);
        out[3] = static_cast<unsigned char>(u >> 24);
        out += 4;
    }
}

template <int Fmt>
void encode_frame(EncodeState &state, const WFDB_Sample *values) {
    for_each_value(state, values, put_value<Fmt>);
}

}  // namespace

FrameEncoder fixed_width_encoder(int fmt) {
    switch (fmt) {
    case 16: return encode_frame<16>;
    case 61: return encode_frame<61>;
    case 160: return encode_frame<160>;
    case 80: return encode_frame<80>;
    case 24: return encode_frame<24>;
    case 32: return encode_frame<32>;
    default: return encode_frame<0>;
    }
}

}  // namespace wfdb
