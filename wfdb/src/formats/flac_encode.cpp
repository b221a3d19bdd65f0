// Writing formats 508, 516 and 524 with libFLAC's stream encoder, at the
// settings the WFDB library has always used for them, so that its files and
// ours are the same bytes: one channel per signal of the group, the
// format's bits, a nominal 96 kHz (FLAC has no use for the record's
// frequency), compression level 5 and that level's block size unless
// WFDB_FLAC_COMPRESSION_LEVEL or WFDB_FLAC_BLOCK_SIZE say otherwise.
#include <cstdlib>
#include <vector>

#include <FLAC/stream_encoder.h>

#include "encode.h"
#include "format_table.h"
#include "messages.h"

namespace wfdb {
namespace {

constexpr unsigned kNominalRate = 96000;
constexpr unsigned kMaxChannels = 8;

// A setting from the environment; `fallback` when unset or not a number.
long setting(const char *name, long fallback) {
    const char *text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    return *end == '\0' ? v : fallback;
}

class FlacSink final : public SampleSink {
public:
    FlacSink(std::FILE *file, unsigned nsig, int spf) : file_(file), nsig_(nsig), spf_(static_cast<size_t>(spf)) {
        if (spf_ > 1) channel_.resize(nsig);
    }
    ~FlacSink() override {
        if (encoder_ != nullptr) FLAC__stream_encoder_delete(encoder_);
    }

    bool start(int fmt) {
        encoder_ = FLAC__stream_encoder_new();
        if (encoder_ == nullptr) return false;
        long level = setting("WFDB_FLAC_COMPRESSION_LEVEL", 5);
        long block = setting("WFDB_FLAC_BLOCK_SIZE", 0);
        bool ok = FLAC__stream_encoder_set_channels(encoder_, nsig_) &&
                  FLAC__stream_encoder_set_bits_per_sample(encoder_, static_cast<unsigned>(flac_bits(fmt))) &&
                  FLAC__stream_encoder_set_sample_rate(encoder_, kNominalRate) &&
                  FLAC__stream_encoder_set_compression_level(encoder_, level < 0 ? 0 : static_cast<unsigned>(level));
        if (ok && block > 0) ok = FLAC__stream_encoder_set_blocksize(encoder_, static_cast<unsigned>(block));
        return ok && FLAC__stream_encoder_init_stream(encoder_, on_write, on_seek, on_tell, nullptr, this) ==
                         FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    }

    bool write(const WFDB_Sample *values, size_t frames) override {
        if (frames == 0) return !failed_;
        bool ok;
        if (spf_ == 1) {
            ok = FLAC__stream_encoder_process_interleaved(encoder_, values, static_cast<unsigned>(frames));
        } else {
            // Each channel holds its signal's samples one after another.
            const FLAC__int32 *channels[kMaxChannels];
            for (unsigned c = 0; c < nsig_; c++) {
                std::vector<FLAC__int32> &ch = channel_[c];
                ch.resize(frames * spf_);
                for (size_t f = 0; f < frames; f++)
                    for (size_t k = 0; k < spf_; k++) ch[f * spf_ + k] = values[(f * nsig_ + c) * spf_ + k];
                channels[c] = ch.data();
            }
            ok = FLAC__stream_encoder_process(encoder_, channels, static_cast<unsigned>(frames * spf_));
        }
        return ok && !failed_;
    }

    bool finish() override {
        bool ok = FLAC__stream_encoder_finish(encoder_);
        return ok && !failed_;
    }

private:
    static FlacSink &self(void *data) { return *static_cast<FlacSink *>(data); }
    static FLAC__StreamEncoderWriteStatus on_write(const FLAC__StreamEncoder *, const FLAC__byte buffer[],
                                                   size_t bytes, uint32_t, uint32_t, void *data) {
        FlacSink &s = self(data);
        if (std::fwrite(buffer, 1, bytes, s.file_) != bytes) {
            s.failed_ = true;
            return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
        }
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    }
    // Seeking lets the encoder complete the stream's header (length, frame
    // sizes, MD5 signature) at the end; a pipe keeps the provisional one.
    static FLAC__StreamEncoderSeekStatus on_seek(const FLAC__StreamEncoder *, FLAC__uint64 offset, void *data) {
        std::FILE *f = self(data).file_;
        if (offset > static_cast<FLAC__uint64>(INT64_MAX)) return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
        if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    }
    static FLAC__StreamEncoderTellStatus on_tell(const FLAC__StreamEncoder *, FLAC__uint64 *offset, void *data) {
        off_t at = ftello(self(data).file_);
        if (at < 0) return FLAC__STREAM_ENCODER_TELL_STATUS_UNSUPPORTED;
        *offset = static_cast<FLAC__uint64>(at);
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    }

    std::FILE *file_;
    FLAC__StreamEncoder *encoder_ = nullptr;
    unsigned nsig_;
    size_t spf_;
    std::vector<std::vector<FLAC__int32>> channel_;  // several samples per frame: one signal each
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<SampleSink> open_sample_sink(int fmt, std::FILE *file, unsigned nsig, int spf,
                                             const char *caller) {
    if (nsig > kMaxChannels) {
        report("%s: a FLAC signal file holds at most %u signals\n", caller, kMaxChannels);
        return nullptr;
    }
    auto sink = std::make_unique<FlacSink>(file, nsig, spf);
    if (!sink->start(fmt)) {
        report("%s: can't set up the FLAC encoder\n", caller);
        return nullptr;
    }
    return sink;
}

}  // namespace wfdb
