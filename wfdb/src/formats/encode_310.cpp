// Formats 310 and 311: triples of 10-bit samples in four bytes.
//   310: two little-endian words; bits 10-1 of the first hold A, of the
//        second B; their bits 15-11 hold C's low and high five bits.
//   311: one little-endian 32-bit word, A in bits 9-0, B in 19-10, C in
//        29-20.
// Triples run across signal and frame boundaries.
#include "encode.h"
#include "format_table.h"

namespace wfdb {
namespace {

template <int Fmt>
inline void put_triple(unsigned char *&out, uint32_t a, uint32_t b, uint32_t c) {
    if constexpr (Fmt == 310) {
        put_le16(out, ((c & 0x1F) << 11) | ((a & 0x3FF) << 1));
        put_le16(out, (((c >> 5) & 0x1F) << 11) | ((b & 0x3FF) << 1));
    } else {
        uint32_t w = (a & 0x3FF) | ((b & 0x3FF) << 10) | ((c & 0x3FF) << 20);
        put_le16(out, w & 0xFFFF);
        put_le16(out, w >> 16);
    }
}

template <int Fmt>
inline void put_value(EncodeState &state, SignalTally &tally, WFDB_Sample v, unsigned char *&out) {
    constexpr WFDB_Sample code = invalid_code(Fmt);
    if (v == WFDB_INVALID_SAMPLE) v = code;
    tally.cksum += static_cast<uint32_t>(v);
    if (state.npending < 2) {
        state.pending[state.npending++] = v;
        return;
    }
    put_triple<Fmt>(out, static_cast<uint32_t>(state.pending[0]),
                    static_cast<uint32_t>(state.pending[1]), static_cast<uint32_t>(v));
    state.npending = 0;
}

template <int Fmt>
void encode_frame(EncodeState &state, const WFDB_Sample *values) {
    for_each_value(state, values, put_value<Fmt>);
}

}  // namespace

FrameEncoder packed310_encoder(int fmt) {
    return fmt == 310 ? encode_frame<310> : encode_frame<311>;
}

// The waiting samples with zero for the rest of the triple, cut after the
// last word that holds one of them (311: after the byte that ends the
// second, bits 10-19, so that a reader does not take a third from the
// padding).
size_t packed310_tail(int fmt, const EncodeState &state, unsigned char *out) {
    uint32_t a = static_cast<uint32_t>(state.pending[0]);
    uint32_t b = static_cast<uint32_t>(state.pending[1]);
    unsigned char *p = out;
    if (fmt == 310) {
        put_le16(p, (a << 1) & 0x7FE);
        if (state.npending == 2) put_le16(p, (b << 1) & 0x7FE);
    } else if (state.npending == 1) {
        put_le16(p, a & 0x3FF);
    } else {
        put_le16(p, ((a & 0x3FF) | ((b & 0x3FF) << 10)) & 0xFFFF);
        *p++ = static_cast<unsigned char>((b >> 6) & 0xF);
    }
    return static_cast<size_t>(p - out);
}

}  // namespace wfdb
