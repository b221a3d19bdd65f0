// Formats 508, 516 and 524: one FLAC stream per signal file, one channel
// per signal of the group, 8, 16 or 24 bits. libFLAC's stream decoder reads
// the file through stdio callbacks (so any FILE the path lookup hands out
// will do, local or not) and delivers whole blocks; they are laid out here
// as the group's frames. Seeks go through libFLAC's own seek (seek table or
// binary search over the file), never a decode from the start.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <FLAC/stream_decoder.h>

#include "decoder.h"
#include "format_table.h"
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
        stop_worker();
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
            size_t block = current_.size() / values;  // frames
            if (taken_ < block) {
                size_t n = std::min(frames - done, block - taken_);
                deliver(out + done * values, n, block);
                taken_ += n;
                done += n;
                continue;
            }
            // One block at a time: damage further on is reported when its
            // frames are wanted, not before.
            if (done > 0 || !next_block()) break;
        }
        return done;
    }

    const char *failure() const override { return reported_; }

    // STREAMINFO's count of samples per channel, in whole frames.
    long frames() const override {
        uint64_t frames = total_ / static_cast<uint64_t>(spf_);
        return total_ > 0 && frames <= static_cast<uint64_t>(LONG_MAX) ? static_cast<long>(frames) : -1;
    }

    bool seek(long t) override {
        stop_worker();
        // A failed seek or read leaves the decoder unable to seek until
        // its state is cleared.
        FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder_);
        if (state == FLAC__STREAM_DECODER_SEEK_ERROR || state == FLAC__STREAM_DECODER_ABORTED ||
            failure_ != nullptr)
            FLAC__stream_decoder_flush(decoder_);
        current_.clear();
        taken_ = 0;
        carried_ = 0;
        error_ = failure_ = reported_ = nullptr;
        ended_ = finished_ = false;
        const uint64_t sample = static_cast<uint64_t>(t) * static_cast<uint64_t>(spf_);
        // The end of the data is a position too: reads there end silently.
        if (total_ > 0 && sample == total_) {
            ended_ = finished_ = true;
            return true;
        }
        // The seek decodes the block that holds the sample, from the
        // sample on, into current_.
        filling_ = &current_;
        bool ok = FLAC__stream_decoder_seek_absolute(decoder_, sample) || at_end_of_blocks(sample);
        filling_ = nullptr;
        if (!ok) {
            current_.clear();
            failure_ = kUnexpected;
            finished_ = true;
            return false;
        }
        // An error met on the way is not the new position's.
        error_ = nullptr;
        return true;
    }

private:
    // Copies n frames of the current block (of `block` frames) from taken_
    // on. With one sample per frame, blocks are kept as libFLAC gives them,
    // a channel after another, and interleaved here: the reader has time to
    // spare, the worker has none.
    void deliver(WFDB_Sample *out, size_t n, size_t block) {
        const size_t nch = static_cast<size_t>(channels_);
        if (spf_ > 1 || nch == 1) {
            const size_t values = nch * static_cast<size_t>(spf_);
            std::copy_n(current_.data() + taken_ * values, n * values, out);
            return;
        }
        for (size_t c = 0; c < nch; c++) {
            const WFDB_Sample *from = current_.data() + c * block + taken_;
            for (size_t i = 0; i < n; i++) out[i * nch + c] = from[i];
        }
    }

    // Decoding runs in a worker thread a few blocks ahead of the reader, so
    // that it overlaps with what the caller does with the frames. The
    // decoder is only ever used by one thread: the worker, or (while no
    // worker runs) the caller's seeks.
    // The worker stays at most this many decoded values ahead (4 MB).
    static constexpr size_t kValuesAhead = size_t{1} << 20;
    // A reader that finds no block waits this long for one before it
    // sleeps: a block takes the worker some tens of microseconds, much
    // less than a sleeping thread may take to wake up again.
    static constexpr auto kSpin = std::chrono::microseconds(200);

    // Makes the next decoded block current; false at the end of the data
    // or on a failure (then in reported_).
    bool next_block() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!worker_.joinable() && !finished_) {
            try {
                worker_ = std::thread(&FlacSource::work, this);
            } catch (const std::system_error &) {
                // No thread to be had: decode here instead.
                lock.unlock();
                decode_ahead_once();
                lock.lock();
            }
        }
        if (ready_.empty() && !finished_) {
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kSpin;
            while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            lock.lock();
        }
        changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
        if (ready_.empty()) {
            reported_ = failure_;
            return false;
        }
        spare_.push_back(std::move(current_));
        current_ = std::move(ready_.front());
        ready_.pop_front();
        queued_values_ -= current_.size();
        queued_.store(ready_.size() + (finished_ ? 1 : 0), std::memory_order_release);
        taken_ = 0;
        changed_.notify_all();
        return true;
    }

    void work() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || queued_values_ < kValuesAhead; });
                if (stop_) return;
            }
            if (!decode_ahead_once()) return;
        }
    }

    // Decodes one block and queues it; false once the data have ended or
    // failed (finished_ is then set).
    bool decode_ahead_once() {
        std::vector<WFDB_Sample> block;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                block = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        block.clear();
        filling_ = &block;
        bool more = decode_block();
        filling_ = nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        queued_values_ += block.size();
        if (!block.empty()) ready_.push_back(std::move(block));
        if (!more) finished_ = true;
        queued_.store(ready_.size() + (finished_ ? 1 : 0), std::memory_order_release);
        changed_.notify_all();
        return more;
    }

    void stop_worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (worker_.joinable()) worker_.join();
        stop_ = false;
        for (auto &block : ready_) spare_.push_back(std::move(block));
        ready_.clear();
        queued_values_ = 0;
        queued_.store(0, std::memory_order_relaxed);
    }

    // Decodes the next block that holds a whole frame into *filling_; false
    // when none is left (the end of the data, or a failure in failure_).
    bool decode_block() {
        while (filling_->empty()) {
            if (ended_ || failure_ != nullptr) return false;
            if (!FLAC__stream_decoder_process_single(decoder_)) {
                failure_ = error_ != nullptr ? error_ : kUnexpected;
            } else if (error_ != nullptr) {
                // A damaged block is not skipped: what follows it would be
                // delivered at the wrong time.
                failure_ = error_;
                filling_->clear();
            } else if (FLAC__stream_decoder_get_state(decoder_) == FLAC__STREAM_DECODER_END_OF_STREAM) {
                ended_ = true;
            }
        }
        return !ended_ && failure_ == nullptr;
    }

    // Whether `sample` is where the decodable data end (a cut file's last
    // whole block ends there): libFLAC cannot seek to it, but reading from
    // it is well defined, it meets the damage.
    bool at_end_of_blocks(uint64_t sample) {
        if (sample == 0) return false;
        FLAC__stream_decoder_flush(decoder_);
        last_block_ = 0;
        if (!FLAC__stream_decoder_seek_absolute(decoder_, sample - 1) || last_block_ != 1) return false;
        filling_->clear();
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
        if (frame->header.channels != static_cast<unsigned>(s.channels_) || s.error_ != nullptr ||
            s.filling_ == nullptr) {
            if (s.error_ == nullptr) s.error_ = describe(FLAC__STREAM_DECODER_ERROR_STATUS_UNPARSEABLE_STREAM);
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        s.last_block_ = frame->header.blocksize;
        s.lay_out(channel, frame->header.blocksize);
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    // Appends a block to *filling_: with one sample per frame as it comes,
    // channel after channel (see deliver); with several, as whole frames,
    // the samples of a frame that a block boundary cuts waiting in partial_.
    void lay_out(const FLAC__int32 *const channel[], unsigned block) {
        const size_t nch = static_cast<size_t>(channels_), spf = static_cast<size_t>(spf_);
        size_t have = carried_ + block;
        size_t frames = have / spf;
        size_t start = filling_->size();
        filling_->resize(start + frames * nch * spf);
        WFDB_Sample *out = filling_->data() + start;
        if (spf == 1) {
            for (size_t c = 0; c < nch; c++) out = std::copy_n(channel[c], frames, out);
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

    // The reader's side.
    std::vector<WFDB_Sample> current_;  // the block being delivered
    size_t taken_ = 0;                  // its frames delivered
    const char *reported_ = nullptr;    // why reading stopped

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    std::deque<std::vector<WFDB_Sample>> ready_;  // decoded blocks, in order
    std::vector<std::vector<WFDB_Sample>> spare_; // their storage, for reuse
    bool stop_ = false;
    bool finished_ = false;             // nothing more will be queued
    size_t queued_values_ = 0;          // values in ready_
    std::atomic<size_t> queued_{0};     // blocks in ready_ (+1 when finished), for a reader that spins

    // The decoder's side: whoever decodes (see above).
    std::vector<WFDB_Sample> *filling_ = nullptr;  // where decoded frames go
    std::vector<WFDB_Sample> partial_;  // per channel: samples of a frame cut by a block's end
    size_t carried_ = 0;
    unsigned last_block_ = 0;           // samples per channel of the last block decoded
    const char *error_ = nullptr;       // what libFLAC reported
    const char *failure_ = nullptr;     // why decoding stopped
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

template <int Fmt>
constexpr Decoder kFlacDecoder = {Fmt, 1, 1, no_units, no_tail, nullptr, maps_invalid_code(Fmt), invalid_code(Fmt), open_flac};

}  // namespace

template <> const Decoder *flac_decoder<508>() { return &kFlacDecoder<508>; }
template <> const Decoder *flac_decoder<516>() { return &kFlacDecoder<516>; }
template <> const Decoder *flac_decoder<524>() { return &kFlacDecoder<524>; }

}  // namespace wfdb
