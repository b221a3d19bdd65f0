// Formats 508, 516 and 524: one FLAC stream per signal file, one channel
// per signal of the group, 8, 16 or 24 bits. libFLAC's stream decoder reads
// the file through stdio callbacks (so any FILE the path lookup hands out
// will do, local or not) and delivers whole blocks; they are laid out here
// as the group's frames. Seeks go through libFLAC's own seek (seek table or
// binary search over the file), never a decode from the start.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <FLAC/stream_decoder.h>

#include "decoder.h"
#include "messages.h"
#include "path.h"

namespace wfdb {
namespace {

static_assert(sizeof(FLAC__int32) == sizeof(WFDB_Sample), "samples are copied as they come");

// What a failed read says, as the library has always worded it.
const char *describe(FLAC__StreamDecoderErrorStatus status) {
    switch (status) {
    case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC: return "unable to decode FLAC (lost sync)";
    case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER: return "unable to decode FLAC (bad header)";
    case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH: return "unable to decode FLAC (CRC mismatch)";
    default: return "unable to decode FLAC (unparseable stream)";
    }
}
constexpr const char *kUnexpected = "unexpected FLAC decoding error";

class FlacSource final : public FrameSource {
public:
    FlacSource(std::FILE *file, const SourceLayout &layout)
        : file_(file), channels_(layout.signals), spf_(layout.spf) {
        decoder_ = FLAC__stream_decoder_new();
        partial_.assign(static_cast<size_t>(channels_) * static_cast<size_t>(spf_), 0);
    }
    ~FlacSource() override {
        if (decoder_ != nullptr) FLAC__stream_decoder_delete(decoder_);
        close_file(file_);
    }

    // Reads the stream's metadata; reports and returns false when the file
    // is no FLAC stream of the layout's channels and bits.
    bool start(const SourceLayout &layout) {
        if (decoder_ == nullptr) return false;
        if (FLAC__stream_decoder_init_stream(decoder_, on_read, on_seek, on_tell, on_length, on_eof, on_write,
                                             on_metadata, on_error, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
            !FLAC__stream_decoder_process_until_end_of_metadata(decoder_) || !have_info_ || error_ != nullptr) {
            report("isigopen: %s is not a FLAC stream\n", layout.fname);
            return false;
        }
        if (info_channels_ != static_cast<unsigned>(layout.signals) ||
            info_bits_ != static_cast<unsigned>(layout.bits)) {
            report("isigopen: %s holds %u channels of %u bits, not %d of %d as its header says\n",
                   layout.fname, info_channels_, info_bits_, layout.signals, layout.bits);
            return false;
        }
        return true;
    }

    size_t read_frames(WFDB_Sample *out, size_t frames) override {
        size_t done = 0;
        const size_t values = static_cast<size_t>(channels_) * static_cast<size_t>(spf_);
        while (done < frames) {
            if (pending_pos_ < pending_.size()) {
                size_t n = std::min(frames - done, (pending_.size() - pending_pos_) / values);
                std::copy_n(pending_.data() + pending_pos_, n * values, out + done * values);
                pending_pos_ += n * values;
                done += n;
                continue;
            }
            // One block at a time: damage further on is met when its
            // frames are wanted, not before.
            if (done > 0 || !decode_block()) break;
        }
        return done;
    }

    const char *failure() const override { return failure_; }

    bool seek(long t) override {
        // A failed seek or read leaves the decoder unable to seek until
        // its state is cleared.
        FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder_);
        if (state == FLAC__STREAM_DECODER_SEEK_ERROR || state == FLAC__STREAM_DECODER_ABORTED ||
            failure_ != nullptr)
            FLAC__stream_decoder_flush(decoder_);
        pending_.clear();
        pending_pos_ = 0;
        carried_ = 0;
        error_ = failure_ = nullptr;
        ended_ = false;
        const uint64_t sample = static_cast<uint64_t>(t) * static_cast<uint64_t>(spf_);
        // The end of the data is a position too: reads there end silently.
        if (total_ > 0 && sample == total_) {
            ended_ = true;
            return true;
        }
        if (!FLAC__stream_decoder_seek_absolute(decoder_, sample) && !at_end_of_blocks(sample)) {
            failure_ = kUnexpected;
            return false;
        }
        // The block that holds the sample is decoded by the seek, from the
        // sample on; an error met on the way is not the new position's.
        error_ = nullptr;
        return true;
    }

private:
    // Decodes the next block that holds a whole frame into pending_; false
    // at the end of the data or on a failure.
    bool decode_block() {
        pending_.clear();
        pending_pos_ = 0;
        while (pending_.empty()) {
            if (ended_ || failure_ != nullptr) return false;
            if (!FLAC__stream_decoder_process_single(decoder_)) {
                failure_ = error_ != nullptr ? error_ : kUnexpected;
            } else if (error_ != nullptr) {
                // A damaged block is not skipped: what follows it would be
                // delivered at the wrong time.
                failure_ = error_;
                pending_.clear();
            } else if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_END_OF_STREAM) {
                ended_ = true;
            }
        }
        return true;
    }

    // Whether `sample` is where the decodable data end (a cut file's last
    // whole block ends there): libFLAC cannot seek to it, but reading from
    // it is well defined, it meets the damage.
    bool at_end_of_blocks(uint64_t sample) {
        if (sample == 0) return false;
        FLAC__stream_decoder_flush(decoder_);
        last_block_ = 0;
        if (!FLAC__stream_decoder_seek_absolute(decoder_, sample - 1) || last_block_ != 1) return false;
        pending_.clear();
        carried_ = 0;
        return true;
    }

    static FlacSource &self(void *data) { return *static_cast<FlacSource *>(data); }

    static FLAC__StreamDecoderReadStatus on_read(const FLAC__StreamDecoder *, FLAC__byte *buffer, size_t *bytes,
                                                  void *data) {
        std::FILE *f = self(data).file_;
        if (*bytes == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
        *bytes = std::fread(buffer, 1, *bytes, f);
        if (*bytes > 0) return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
        return std::ferror(f) ? FLAC__STREAM_DECODER_READ_STATUS_ABORT : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    static FLAC__StreamDecoderSeekStatus on_seek(const FLAC__StreamDecoder *, FLAC__uint64 offset, void *data) {
        std::FILE *f = self(data).file_;
        if (offset > static_cast<FLAC__uint64>(INT64_MAX) || fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0)
            return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
        return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
    }
    static FLAC__StreamDecoderTellStatus on_tell(const FLAC__StreamDecoder *, FLAC__uint64 *offset, void *data) {
        off_t at = ftello(self(data).file_);
        if (at < 0) return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
        *offset = static_cast<FLAC__uint64>(at);
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }
    static FLAC__StreamDecoderLengthStatus on_length(const FLAC__StreamDecoder *, FLAC__uint64 *length, void *data) {
        std::FILE *f = self(data).file_;
        struct stat st;
        int fd = fileno(f);
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            *length = static_cast<FLAC__uint64>(st.st_size);
            return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
        }
        // A stream that is no plain file (a remote one) may still know its
        // size through seeking.
        off_t here = ftello(f);
        if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;
        off_t end = ftello(f);
        if (fseeko(f, here, SEEK_SET) != 0 || end < 0) return FLAC__STREAM_DECODER_LENGTH_STATUS_ERROR;
        *length = static_cast<FLAC__uint64>(end);
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }
    static FLAC__bool on_eof(const FLAC__StreamDecoder *, void *data) { return std::feof(self(data).file_) != 0; }

    static void on_metadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *m, void *data) {
        FlacSource &s = self(data);
        if (m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
        s.have_info_ = true;
        s.info_channels_ = m->data.stream_info.channels;
        s.info_bits_ = m->data.stream_info.bits_per_sample;
        s.total_ = m->data.stream_info.total_samples;
    }
    static void on_error(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus status, void *data) {
        FlacSource &s = self(data);
        if (s.error_ == nullptr) s.error_ = describe(status);
    }
    static FLAC__StreamDecoderWriteStatus on_write(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                                   const FLAC__int32 *const channel[], void *data) {
        FlacSource &s = self(data);
        if (frame->header.channels != static_cast<unsigned>(s.channels_) || s.error_ != nullptr) {
            if (s.error_ == nullptr) s.error_ = describe(FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM);
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        s.last_block_ = frame->header.blocksize;
        s.lay_out(channel, frame->header.blocksize);
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    // Appends a block's whole frames to pending_; with several samples per
    // frame, the samples of a frame a block boundary cuts wait in partial_.
    void lay_out(const FLAC__int32 *const channel[], unsigned block) {
        const size_t nch = static_cast<size_t>(channels_), spf = static_cast<size_t>(spf_);
        size_t have = carried_ + block;
        size_t frames = have / spf;
        size_t start = pending_.size();
        pending_.resize(start + frames * nch * spf);
        WFDB_Sample *out = pending_.data() + start;
        if (spf == 1) {
            for (size_t i = 0; i < frames; i++)
                for (size_t c = 0; c < nch; c++) *out++ = channel[c][i];
            return;
        }
        for (size_t f = 0; f < frames; f++)
            for (size_t c = 0; c < nch; c++)
                for (size_t k = 0; k < spf; k++) {
                    size_t j = f * spf + k;  // in the carried samples, then the block
                    *out++ = j < carried_ ? partial_[c * spf + j] : channel[c][j - carried_];
                }
        size_t left = have - frames * spf;
        for (size_t c = 0; c < nch; c++)
            for (size_t k = 0; k < left; k++) partial_[c * spf + k] = channel[c][block - left + k];
        carried_ = left;
    }

    std::FILE *file_;
    FLAC__StreamDecoder *decoder_ = nullptr;
    int channels_, spf_;
    bool have_info_ = false;
    unsigned info_channels_ = 0, info_bits_ = 0;
    uint64_t total_ = 0;  // samples per channel; 0 = not stated

    std::vector<WFDB_Sample> pending_;  // decoded frames not yet delivered
    size_t pending_pos_ = 0;
    std::vector<WFDB_Sample> partial_;  // per channel: samples of a frame cut by a block's end
    size_t carried_ = 0;
    unsigned last_block_ = 0;           // samples per channel of the last block decoded
    const char *error_ = nullptr;       // what libFLAC reported
    const char *failure_ = nullptr;     // why reading stopped
    bool ended_ = false;
};

std::unique_ptr<FrameSource> open_flac(std::FILE *file, const SourceLayout &layout) {
    auto source = std::make_unique<FlacSource>(file, layout);
    if (!source->start(layout)) return nullptr;
    return source;
}

// Only the checksum rules and the invalid code differ; the bytes are
// libFLAC's business.
void no_units(const unsigned char *, size_t, WFDB_Sample *) {}
int no_tail(const unsigned char *, size_t, WFDB_Sample *, int *known) {
    *known = 0;
    return 0;
}

}  // namespace

const Decoder kDecode508 = {508, 1, 1, no_units, no_tail, nullptr, true, -128, open_flac};
const Decoder kDecode516 = {516, 1, 1, no_units, no_tail, nullptr, false, 0, open_flac};
const Decoder kDecode524 = {524, 1, 1, no_units, no_tail, nullptr, true, -(1 << 23), open_flac};

}  // namespace wfdb
