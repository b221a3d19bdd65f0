// The storage formats: one row per format, from which every fact the
// readers and writers ask about a format is derived. A new format is a new
// row here and its codec files (a decoder, an encoder).
#pragma once

#include <cstddef>

#include <wfdb/wfdb.h>

#include "formats/decoder.h"
#include "formats/encode.h"

namespace wfdb {

struct FormatRow {
    int fmt;
    int resolution;          // ADC bits assumed when a signal line gives none
    int sample_bits;         // bits one stored value has (format 8: one difference)
    WFDB_Sample invalid;     // stored for WFDB_INVALID_SAMPLE, read back as it
    // The reader; nullptr when this build cannot read the format (the FLAC
    // formats without libFLAC), which makes it illegal.
    const Decoder *(*decoder)();
    FrameEncoder (*encoder)(int fmt);
    // The most bytes one frame of n values adds to an output buffer:
    // n * bytes_per_value + frame_extra (a frame may complete the packed
    // unit its predecessor began).
    unsigned bytes_per_value;
    unsigned frame_extra;
    // How a file ends in an incomplete packed unit when writing stops: the
    // bytes that hold the waiting samples, with zero for the rest of the
    // unit (nullptr: every unit is one sample). Reading such a file ends as
    // the decoder's decode_tail says.
    size_t (*finish_unit)(int fmt, const EncodeState &state, unsigned char *out);
};

// Plain decoders, known when the library is built.
template <const Decoder &D>
const Decoder *plain_decoder() { return &D; }

// In the order of WFDB_FMT_LIST.
inline constexpr FormatRow kFormats[] = {
    // fmt res bits invalid               decoder                       encoder                bytes extra finish
    {0,   WFDB_DEFRES, 0, WFDB_INVALID_SAMPLE, plain_decoder<kDecodeNull>, fixed_width_encoder, 0, 0, nullptr},
    {8,   WFDB_DEFRES, 8, WFDB_INVALID_SAMPLE, plain_decoder<kDecode8>, difference_encoder, 1, 0, nullptr},
    {16,  WFDB_DEFRES, 16, WFDB_INVALID_SAMPLE, plain_decoder<kDecode16>, fixed_width_encoder, 2, 0, nullptr},
    {61,  WFDB_DEFRES, 16, WFDB_INVALID_SAMPLE, plain_decoder<kDecode61>, fixed_width_encoder, 2, 0, nullptr},
    {80,  8, 8, -128, plain_decoder<kDecode80>, fixed_width_encoder, 1, 0, nullptr},
    {160, 16, 16, WFDB_INVALID_SAMPLE, plain_decoder<kDecode160>, fixed_width_encoder, 2, 0, nullptr},
    {212, 12, 12, -2048, fastest_decoder_212, packed212_encoder, 2, 3, packed212_tail},
    {310, 10, 10, -512, plain_decoder<kDecode310>, packed310_encoder, 2, 4, packed310_tail},
    {311, 10, 10, -512, plain_decoder<kDecode311>, packed310_encoder, 2, 4, packed310_tail},
    {24,  WFDB_DEFRES, 24, -(1 << 23), plain_decoder<kDecode24>, fixed_width_encoder, 3, 0, nullptr},
    {32,  WFDB_DEFRES, 32, -2147483647 - 1, plain_decoder<kDecode32>, fixed_width_encoder, 4, 0, nullptr},
    // Compressed: the output buffer holds WFDB_Sample values for the sink.
    {508, 8, 8, -128, flac_decoder<508>, sample_store_encoder, sizeof(WFDB_Sample), 0, nullptr},
    {516, 16, 16, WFDB_INVALID_SAMPLE, flac_decoder<516>, sample_store_encoder, sizeof(WFDB_Sample), 0, nullptr},
    {524, 24, 24, -(1 << 23), flac_decoder<524>, sample_store_encoder, sizeof(WFDB_Sample), 0, nullptr},
};

// The row of a format, legal in this build or not; nullptr for a number
// that is no format.
constexpr const FormatRow *format_row(int fmt) {
    for (const FormatRow &row : kFormats)
        if (row.fmt == fmt) return &row;
    return nullptr;
}

// A format this build reads and writes: 0 8 16 24 32 61 80 160 212 310 311,
// and the FLAC formats 508 516 524 when the library is built with libFLAC.
bool is_legal_format(int fmt);

// 508, 516 or 524 (whether or not this build can read them), and the bits
// of their samples.
constexpr bool is_flac_format(int fmt) { return fmt == 508 || fmt == 516 || fmt == 524; }
constexpr int flac_bits(int fmt) { return format_row(fmt)->sample_bits; }

// ADC resolution assumed when a signal line gives none.
constexpr int default_adcres(int fmt) {
    const FormatRow *row = format_row(fmt);
    return row ? row->resolution : WFDB_DEFRES;
}

// The sample value a format stores for WFDB_INVALID_SAMPLE: written by
// putvec in its place, and read back as WFDB_INVALID_SAMPLE.
constexpr WFDB_Sample invalid_code(int fmt) {
    const FormatRow *row = format_row(fmt);
    return row ? row->invalid : WFDB_INVALID_SAMPLE;
}

// Whether the reader maps a stored code to WFDB_INVALID_SAMPLE: where the
// code is another value (format 8 stores differences, so has none).
constexpr bool maps_invalid_code(int fmt) { return invalid_code(fmt) != WFDB_INVALID_SAMPLE; }

// What a FLAC format stores for a value given to putvec: values beyond the
// format's range are clamped to it (wrapping them would corrupt the signal),
// the most negative code stays the invalid sample, and WFDB_INVALID_SAMPLE
// becomes that code.
// (stored_within: the same, given the format's invalid code, which is also
// the bottom of its range.)
constexpr WFDB_Sample stored_within(WFDB_Sample code, WFDB_Sample v) {
    if (v == WFDB_INVALID_SAMPLE) return code;
    const WFDB_Sample top = -code - 1;
    if (v > top) return top;
    if (v < code) return -top;
    return v;
}
constexpr WFDB_Sample flac_stored_value(int fmt, WFDB_Sample v) {
    return stored_within(invalid_code(fmt), v);
}

}  // namespace wfdb
