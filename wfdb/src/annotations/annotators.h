// The annotators' state, shared by the entry points and the two file
// codecs (MIT and AHA). Each annotator is given its codec when it is
// opened, so reading and writing never ask which format a file is in.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include <wfdb/wfdb.h>

namespace wfdb {

enum class ReadStatus {
    ok,         // an annotation was read completely
    end,        // the file's end marker
    truncated,  // the data stop without an end marker (or in mid-annotation)
};

// An aux string: length byte, up to 255 bytes, and a terminating NUL.
constexpr size_t kAuxSize = 1 + 255 + 1;

struct InputAnnotator;
struct OutputAnnotator;

// Where a decoder is in its file, between two annotations: enough to go
// back there with one seek (wfdb_anntell, wfdb_annseek).
struct DecoderPosition {
    long offset = 0;       // bytes of the file the decoder has consumed
    long raw_time = 0;
    unsigned word = 0;
    unsigned char chan = 0;
    signed char num = 0;
    bool have_word = false;
};

struct InputCodec {
    // Positions the decoder at the file's first annotation (open, rewind).
    void (*start)(InputAnnotator &);
    // Reads the next annotation: its time in the file's own units (raw),
    // its fields, and its aux string into `aux` (or a null aux).
    ReadStatus (*read)(InputAnnotator &, long &raw_time, WFDB_Annotation &, unsigned char *aux);
};

struct OutputCodec {
    // Writes one annotation; false when the file reports a write error.
    bool (*write)(OutputAnnotator &, const WFDB_Annotation &);
    // Completes the file: the end marker (MIT) or the fill block (AHA).
    void (*finish)(OutputAnnotator &);
    // Whether the file can hold the annotation's time; reports why not.
    bool (*holds_time)(const OutputAnnotator &, const WFDB_Annotation &);
};

extern const InputCodec kMitInput;
extern const InputCodec kAhaInput;
extern const OutputCodec kMitOutput;
extern const OutputCodec kAhaOutput;

struct InputAnnotator {
    std::string name;
    std::string record;
    std::FILE *file = nullptr;
    const InputCodec *codec = nullptr;
    double time_multiplier = 1;  // stored times times this give times read

    // Decoder state. MIT: the running time, the carried chan and num, and
    // the word that follows the annotation last read (read ahead, since
    // the words after an annotation belong to it). Both codecs count the
    // bytes they consume in `offset`.
    long raw_time = 0;
    unsigned char chan = 0;
    signed char num = 0;
    unsigned word = 0;
    bool have_word = false;
    long offset = 0;

    // The next annotation to deliver, when already read (after the label
    // block at open, or when iannsettime looked ahead), and where the
    // decoder was before reading it.
    bool have_next = false;
    WFDB_Annotation next{};
    DecoderPosition before_next;

    unsigned long long serial = 0;  // tells this annotator's positions from others'
    long reads = 0;                 // annotations decoded since the open
    ReadStatus status = ReadStatus::ok;  // what ended the data, once it ended

    // An annotation handed back by ungetann: the next getann returns it.
    // Its aux pointer is the caller's.
    bool have_pushed = false;
    WFDB_Annotation pushed{};

    // Aux strings alternate between two buffers, so that the aux of the
    // annotation delivered stays valid until the next read.
    unsigned char aux[2][kAuxSize] = {};
    int aux_slot = 0;
};

struct OutputAnnotator {
    std::string name;
    std::string record;
    std::string path;     // the file's name, for messages
    std::FILE *file = nullptr;
    int write_errno = 0;  // why the first failed write failed (0: none failed)
    const OutputCodec *codec = nullptr;
    WFDB_Time time = 0;   // the last annotation written
    unsigned char chan = 0;
    signed char num = 0;
    bool out_of_order = false;
    unsigned serial = 0;  // AHA: the number of the last annotation written
    double resolution = 0;  // the time resolution its labels declared last
    long bytes = 0;       // bytes written so far
};

// Input annotator `an`, or nullptr when there is none of that number.
InputAnnotator *input_annotator(WFDB_Annotator an);

DecoderPosition decoder_position(const InputAnnotator &ia);
// Moves the file and the decoder back to `p`; false when the file cannot
// be repositioned.
bool restore_decoder(InputAnnotator &ia, const DecoderPosition &p);

// Little-endian 16-bit words and the "PDP-11" 32-bit layout of the
// formats: the high half first, each half little-endian.
inline unsigned get_le16(const unsigned char *p) { return p[0] | (p[1] << 8u); }

inline long get_pdp32(const unsigned char *p) {
    unsigned long v = (static_cast<unsigned long>(get_le16(p)) << 16) | get_le16(p + 2);
    return static_cast<long>(static_cast<int>(static_cast<unsigned>(v)));
}

inline void put_le16(unsigned char *p, unsigned word) {
    p[0] = static_cast<unsigned char>(word & 0xFF);
    p[1] = static_cast<unsigned char>((word >> 8) & 0xFF);
}

// Times are stored in 32 bits; a longer one keeps its low 32 bits.
inline void put_pdp32(unsigned char *p, long value) {
    unsigned v = static_cast<unsigned>(value);
    put_le16(p, v >> 16);
    put_le16(p + 2, v & 0xFFFF);
}

}  // namespace wfdb
