// Reading the storage formats: one decoder per format family, all behind
// this interface. A signal group's file is one stream of samples (frame
// after frame, signal after signal, spf samples each); a decoder turns
// whole packed units of that stream into samples. The reader picks the
// decoder once, when it opens the group, and calls it for large blocks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include <wfdb/wfdb.h>

namespace wfdb {

// Compressed formats (FLAC) are not cut into packed units: a codec library
// decodes the file itself, and the group takes whole frames from it.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Writes up to `frames` whole frames (signal after signal, spf samples
    // each, raw values as stored) into `out`, decoding as little as it can
    // (a block); returns how many. 0 only at the end of the data or on a
    // failure, and from then on until a seek.
    virtual size_t read_frames(WFDB_Sample *out, size_t frames) = 0;
    // Why the last read_frames stopped short: nullptr at the plain end of
    // the data, else the message (without the caller's prefix) that the
    // reader prints once, after which it reads nothing.
    virtual const char *failure() const = 0;
    // Positions the source at frame t. false: no such frame or a failed
    // seek; reads then fail until the next successful seek.
    virtual bool seek(long t) = 0;
    // The frames the stream holds, as its own header states them; -1 when
    // it does not say.
    virtual long frames() const { return -1; }
};

// What a compressed file must hold to be read as a signal group.
struct SourceLayout {
    const char *fname;  // for messages
    int signals;        // one channel each
    int spf;            // samples per frame, the same for every signal
    int bits;
};

struct Decoder {
    int fmt;
    int unit_bytes;    // bytes of one packed unit; 0 for format 0 (no file)
    int unit_samples;  // samples one unit holds
    // Decodes `units` whole units from `in` into units * unit_samples raw
    // values (what the checksum counts).
    void (*decode)(const unsigned char *in, size_t units, WFDB_Sample *out);
    // At the end of a file: the samples an incomplete last unit of `bytes`
    // bytes (fewer than unit_bytes) still gives. A sample is delivered when
    // all the bytes it needs exist. `*known` receives the number of values
    // written to `out`: the delivered ones, then any whose bits are all
    // there although a byte the reading needs is not (format 311's second
    // sample from three bytes). Those still count in the checksum.
    int (*decode_tail)(const unsigned char *in, size_t bytes, WFDB_Sample *out, int *known);
    // Format 8 stores first differences; this turns one frame of them into
    // samples, each signal continuing from its previous sample. `signal_of`
    // gives the signal (index into `previous`) of each value of the frame.
    // Null for the other formats.
    void (*integrate)(WFDB_Sample *frame, int values, const int *signal_of,
                      WFDB_Sample *previous);
    // Whether some raw value stands for an invalid sample that is to be
    // read as WFDB_INVALID_SAMPLE, and which (from the format's row:
    // maps_invalid_code, invalid_code).
    bool has_invalid;
    WFDB_Sample invalid;
    // Compressed formats: opens the source of a group's file, which it then
    // owns, or reports why the file cannot be read as such and returns
    // nullptr (the file is then closed). Null for the packed formats, whose
    // units are decoded by `decode`.
    std::unique_ptr<FrameSource> (*open_source)(std::FILE *file, const SourceLayout &layout) = nullptr;
};

// The decoder of a legal format (see is_legal_format); nullptr otherwise.
const Decoder *decoder_for(int fmt);

// The decoders of the FLAC formats (508, 516, 524); nullptr in a build
// without libFLAC.
template <int Fmt>
const Decoder *flac_decoder();
template <> const Decoder *flac_decoder<508>();
template <> const Decoder *flac_decoder<516>();
template <> const Decoder *flac_decoder<524>();

// The decoders of the format families, each in a file of its own.
extern const Decoder kDecodeNull;      // 0
extern const Decoder kDecode8;         // 8
extern const Decoder kDecode16;        // 16
extern const Decoder kDecode61;        // 61
extern const Decoder kDecode80;        // 80
extern const Decoder kDecode160;       // 160
extern const Decoder kDecode212;       // 212
const Decoder *fastest_decoder_212();  // 212, with the vector unit when there is one
extern const Decoder kDecode310;       // 310
extern const Decoder kDecode311;       // 311
extern const Decoder kDecode24;        // 24
extern const Decoder kDecode32;        // 32

}  // namespace wfdb
