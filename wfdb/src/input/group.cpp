#include "group.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "messages.h"
#include "path.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wfdb::input {
namespace {

// Signal files are read in blocks of this size.
constexpr size_t kReadBlock = 64 * 1024;

void report_unexpected_end(int signal) {
    // Printed twice for each missing sample, as the library always did.
    report("getvec: unexpected EOF in signal %d\n", signal);
    report("getvec: unexpected EOF in signal %d\n", signal);
}

// Adds each value of `frames` whole frames to the sum of its place in the
// frame (the checksums count stored values), then maps the stored invalid
// code, when the format has one, to WFDB_INVALID_SAMPLE: one pass over the
// block.
#ifdef __SSE2__
// Frames of V vectors of four values, summed in V accumulators that the
// compiler keeps in registers: accumulator j holds places 4j ... 4j + 3
// of every frame. Returns the end of the frames.
template <int V>
WFDB_Sample *sum_vectors(WFDB_Sample *q, WFDB_Sample *end, unsigned *sums, bool map, WFDB_Sample code) {
    const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
    __m128i acc[V];
    for (int j = 0; j < V; j++) acc[j] = _mm_setzero_si128();
    for (; q < end; q += 4 * V) {
        for (int j = 0; j < V; j++) {
            __m128i *at = reinterpret_cast<__m128i *>(q + 4 * j);
            __m128i v = _mm_loadu_si128(at);
            acc[j] = _mm_add_epi32(acc[j], v);
            if (map) {
                __m128i m = _mm_cmpeq_epi32(v, c);
                _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
            }
        }
    }
    for (int j = 0; j < V; j++) {
        alignas(16) unsigned lane[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lane), acc[j]);
        for (int k = 0; k < 4; k++) sums[4 * j + k] += lane[k];
    }
    return q;
}

// Frames of up to this many vectors of four values are summed in vectors.
constexpr int kVectorSums = 16;
using SumVectors = WFDB_Sample *(*)(WFDB_Sample *, WFDB_Sample *, unsigned *, bool, WFDB_Sample);
const SumVectors kSumVectors[kVectorSums + 1] = {
    nullptr,         sum_vectors<1>,  sum_vectors<2>,  sum_vectors<3>,  sum_vectors<4>,  sum_vectors<5>,
    sum_vectors<6>,  sum_vectors<7>,  sum_vectors<8>,  sum_vectors<9>,  sum_vectors<10>, sum_vectors<11>,
    sum_vectors<12>, sum_vectors<13>, sum_vectors<14>, sum_vectors<15>, sum_vectors<16>};
#endif

void sum_and_map(WFDB_Sample *p, long frames, int values, unsigned *sums, bool map, WFDB_Sample code) {
    WFDB_Sample *end = p + frames * values;
    WFDB_Sample *q = p;
#ifdef __SSE2__
    if (values == 1 || values == 2 || values == 4) {
        // Lane k of four consecutive values always holds place k % values.
        const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
        __m128i acc = _mm_setzero_si128();
        for (; q + 4 <= end; q += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            acc = _mm_add_epi32(acc, v);
            if (map) {
                __m128i m = _mm_cmpeq_epi32(v, c);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(q),
                                 _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
            }
        }
        alignas(16) unsigned lane[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(lane), acc);
        for (int k = 0; k < 4; k++) sums[k % values] += lane[k];
    } else if (values % 4 == 0 && values <= kVectorSums * 4) {
        q = kSumVectors[values / 4](p, end, sums, map, code);
    }
#endif
    // The rest frame by frame, each value to the sum of its place.
    for (; q < end; q += values) {
        for (int i = 0; i < values; i++) {
            sums[i] += static_cast<unsigned>(q[i]);
            if (map && q[i] == code) q[i] = WFDB_INVALID_SAMPLE;
        }
    }
}

// Stored invalid codes read as WFDB_INVALID_SAMPLE.
void map_invalid(WFDB_Sample *p, WFDB_Sample *end, WFDB_Sample code) {
#ifdef __SSE2__
    const __m128i c = _mm_set1_epi32(code), invalid = _mm_set1_epi32(WFDB_INVALID_SAMPLE);
    for (; p + 4 <= end; p += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i m = _mm_cmpeq_epi32(v, c);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, invalid)));
    }
#endif
    for (; p < end; p++)
        if (*p == code) *p = WFDB_INVALID_SAMPLE;
}

// Local and remote signal files alike are read through their stream; a
// read error ends the data as the end of the file does.
long read_some(std::FILE *file, unsigned char *into, size_t bytes) {
    return static_cast<long>(std::fread(into, 1, bytes, file));
}

}  // namespace

Group::Group(std::vector<GroupSignal> signals, long offset)
    : signals_(std::move(signals)), offset_(offset) {
    for (const GroupSignal &s : signals_) {
        values_ += s.spf;
        if (s.skew != 0) has_skew_ = true;
    }
}

int Group::max_skew() const {
    int skew = 0;
    for (const GroupSignal &s : signals_) skew = std::max(skew, s.skew);
    return skew;
}

int Group::prime(int lookahead) {
    if (primed_) return kFrameOk;
    primed_ = true;
    int status = kFrameOk;
    // Past the end of the data every read still reports (the library always
    // made all of them), but the silent ones are not repeated, nor are the
    // reports of an absurdly long skew, nor those of huge frames (each read
    // reports every missing sample).
    constexpr int kMaxReadsPastEnd = 64;
    constexpr long kMaxSamplesPastEnd = 64L << 10;
    int past_end = 0;
    long samples_past_end = 0;
    for (long i = frames_in_window(); i < lookahead; i++) {
        int code = read_next();
        if (code != kFrameOk) status = code;
        if (code == kEndOfData) break;
        if (ends_reading(code) &&
            (++past_end >= kMaxReadsPastEnd || (samples_past_end += values_) >= kMaxSamplesPastEnd))
            break;
    }
    return status;
}

// ---------------------------------------------------------------------------

FileGroup::FileGroup(std::FILE *file, const Decoder &decoder, std::vector<GroupSignal> signals,
                     long offset, int number, FileRules rules, std::unique_ptr<FrameSource> source)
    : Group(std::move(signals), source ? 0 : offset),
      file_(file),
      decoder_(decoder),
      number_(number),
      verify_checksums_(rules.verify_checksums),
      block_(source ? kReadBlock : read_block(file, kReadBlock)),
      raw_(block_ + static_cast<size_t>(decoder.unit_bytes)),
      source_(std::move(source)) {
    rewind_at_start_ = rules.rewind_at_start;
    capacity_ = (raw_.size() / static_cast<size_t>(decoder_.unit_bytes) + 1) *
                    static_cast<size_t>(decoder_.unit_samples) +
                static_cast<size_t>(values_);
    storage_.reset(new WFDB_Sample[capacity_]);
    buf_ = storage_.get();
    clear_buffers(0);
    sums_.assign(static_cast<size_t>(values_), 0);
    for (const GroupSignal &s : signals_) length_ = std::max(length_, s.nsamp);
    if (decoder_.integrate) {
        for (size_t i = 0; i < signals_.size(); i++) {
            signal_of_.insert(signal_of_.end(), static_cast<size_t>(signals_[i].spf), static_cast<int>(i));
            previous_.push_back(signals_[i].initval);
        }
    }
    // Local files are read straight into the decoder's blocks (standard
    // input may have been read already; a remote file has its own buffer;
    // a compressed file's source has read its stream's header already).
    if (!source_ && file_ != stdin && fileno(file_) >= 0) setvbuf(file_, nullptr, _IONBF, 0);
    // Sample 0 starts after the prolog; a stream that cannot seek has the
    // prolog read and dropped.
    if (offset_ > 0 && std::fseek(file_, offset_, SEEK_SET) != 0) {
        long left = offset_;
        while (left > 0) {
            long n = read_some(file_, raw_.data(), std::min(raw_.size(), static_cast<size_t>(left)));
            if (n <= 0) break;
            left -= n;
        }
    }
    file_pos_ = offset_;
    update_fast_end();
}

FileGroup::~FileGroup() {
    // A source closes the file it reads.
    if (!source_) close_file(file_);
}

void FileGroup::clear_buffers(long frame) {
    buf_frame0_ = frame;
    base_ = rd_ = processed_ = end_ = fast_end_ = buf_;
}

void FileGroup::fill() {
    // Keep the window and a partial frame, at the front of the buffer.
    if (base_ != buf_) {
        long shift = base_ - buf_;
        buf_frame0_ += shift / values_;
        size_t keep = static_cast<size_t>(end_ - base_ + tail_known_);
        std::memmove(buf_, base_, keep * sizeof(WFDB_Sample));
        rd_ -= shift;
        processed_ -= shift;
        end_ -= shift;
        base_ = buf_;
    }
    size_t used = static_cast<size_t>(end_ - buf_);
    size_t block = (raw_.size() / static_cast<size_t>(decoder_.unit_bytes) + 1) *
                   static_cast<size_t>(decoder_.unit_samples);
    block = std::max(block, static_cast<size_t>(values_));
    if (capacity_ < used + block) {
        // A long window (large skew) or a very wide frame needs more room.
        size_t capacity = std::max(used + block, capacity_ * 2);
        std::unique_ptr<WFDB_Sample[]> bigger(new WFDB_Sample[capacity]);
        std::memcpy(bigger.get(), buf_, used * sizeof(WFDB_Sample));
        long rd = rd_ - buf_, processed = processed_ - buf_;
        storage_ = std::move(bigger);
        capacity_ = capacity;
        buf_ = base_ = storage_.get();
        rd_ = buf_ + rd;
        processed_ = buf_ + processed;
        end_ = buf_ + used;
    }
    untouched_ = false;
    decode_more();
    process_frames();
    update_fast_end();
}

void FileGroup::decode_more() {
    if (source_) return take_from_source();
    const size_t ub = static_cast<size_t>(decoder_.unit_bytes);
    const size_t us = static_cast<size_t>(decoder_.unit_samples);
    for (;;) {
        size_t room = (capacity_ - static_cast<size_t>(end_ - buf_)) / us;
        size_t units = (raw_len_ - raw_pos_) / ub;
        if (units > 0) {
            units = std::min(units, room);
            decoder_.decode(raw_.data() + raw_pos_, units, end_);
            end_ += units * us;
            raw_pos_ += units * ub;
            return;
        }
        size_t left = raw_len_ - raw_pos_;
        if (file_ended_) {
            // An incomplete last unit still gives the samples whose bytes
            // are all there.
            if (left > 0 && room > 0) {
                int known = 0;
                int delivered = decoder_.decode_tail(raw_.data() + raw_pos_, left, end_, &known);
                end_ += delivered;
                tail_known_ = known - delivered;
            }
            raw_pos_ = raw_len_;
            return;
        }
        std::memmove(raw_.data(), raw_.data() + raw_pos_, left);
        raw_pos_ = 0;
        raw_len_ = left;
        // Reads end at block boundaries of the file, so that after a seek
        // a remote file is asked for one page, not for the ends of two.
        size_t to_boundary = block_ - static_cast<size_t>(file_pos_) % block_;
        long n = read_some(file_, raw_.data() + left, std::min(raw_.size() - left, to_boundary));
        if (n <= 0) {
            file_ended_ = true;
        } else {
            raw_len_ += static_cast<size_t>(n);
            file_pos_ += n;
        }
    }
}

// Whole frames straight from a compressed file's decoder. A source that
// gives none has reached the end of its data, or damage, which is reported
// once; the reads after it give -3 without a word.
void FileGroup::take_from_source() {
    size_t room = (capacity_ - static_cast<size_t>(end_ - buf_)) / static_cast<size_t>(values_);
    size_t n = source_->read_frames(end_, room);
    end_ += n * static_cast<size_t>(values_);
    if (n > 0) return;
    file_ended_ = true;
    if (const char *why = source_->failure()) {
        report("getvec: %s\n", why);
        source_failed_ = true;
    }
}

void FileGroup::add_to_sums(const WFDB_Sample *frame, int count) {
    for (int i = 0; i < count; i++) sums_[static_cast<size_t>(i)] += static_cast<unsigned>(frame[i]);
}

void FileGroup::process_frames() {
    // The first samples after a seek into a packed unit belong to earlier
    // frames.
    if (drop_ > 0) {
        tail_known_ = 0;
        long n = std::min(drop_, static_cast<long>(end_ - processed_));
        std::memmove(processed_, processed_ + n,
                     static_cast<size_t>(end_ - processed_ - n) * sizeof(WFDB_Sample));
        end_ -= n;
        drop_ -= n;
    }
    long frames = (end_ - processed_) / values_;
    if (frames == 0) return;
    WFDB_Sample *p = processed_;
    WFDB_Sample *stop = p + frames * values_;
    // Checksums count the stored values, before invalid codes are mapped.
    // Format 8 is summed as it is read, when its values are known.
    long summed = 0;
    if (checks_ && verify_checksums_ && !decoder_.integrate) {
        long first = frame_of(p);
        summed = std::max(0L, std::min(first + frames, length_) - first);
        if (summed > 0) sum_and_map(p, summed, values_, sums_.data(), decoder_.has_invalid, decoder_.invalid);
    }
    if (decoder_.has_invalid) map_invalid(p + summed * values_, stop, decoder_.invalid);
    processed_ = stop;
}

void FileGroup::update_fast_end() {
    fast_end_ = processed_;
    if (decoder_.integrate) {
        fast_end_ = buf_;
        return;
    }
    if (checks_ && length_ > 0) {
        // The read that makes the count reach the stated length checks the
        // sums; it must not take the fast path.
        // (Compared in frames: the stated length may be near LONG_MAX.)
        long check_frame = length_ - 1 - end_reads_;
        if (check_frame >= buf_frame0_) {
            long frames = check_frame - buf_frame0_;
            if (frames < (fast_end_ - buf_) / values_) fast_end_ = buf_ + frames * values_;
        }
    }
}

int FileGroup::read_next() {
    while (rd_ + values_ > processed_) {
        if (file_ended_ && raw_pos_ == raw_len_) return source_failed_ ? kUnexpectedEnd : read_at_end();
        fill();
    }
    WFDB_Sample *frame = rd_;
    if (decoder_.integrate) {
        decoder_.integrate(frame, values_, signal_of_.data(), previous_.data());
        if (checks_ && verify_checksums_ && frame_of(frame) < length_) add_to_sums(frame, values_);
    }
    rd_ += values_;
    if (checks_ && length_ > 0 && reads_made() == length_) return verdict();
    return kFrameOk;
}

int FileGroup::read_at_end() {
    long reads = reads_made();  // before this one
    int available = static_cast<int>(end_ - rd_);
    if (decoder_.integrate && available > 0)
        decoder_.integrate(rd_, available, signal_of_.data(), previous_.data());
    int code = kFrameOk;
    for (size_t i = 0; i < signals_.size(); i++) {
        const GroupSignal &s = signals_[i];
        bool counting = checks_ && s.nsamp > 0;
        for (int j = 0; j < s.spf; j++) {
            int v = s.slot + j;
            // Samples read count in the checksum, and so do samples whose
            // value is known although their unit is cut short.
            if (v < available + tail_known_ && counting && verify_checksums_ && reads < length_)
                sums_[static_cast<size_t>(v)] += static_cast<unsigned>(rd_[v]);
            if (v < available) continue;
            if (counting && s.nsamp > reads) {
                report_unexpected_end(s.number);
                code = kUnexpectedEnd;
            } else {
                code = kEndOfData;
            }
        }
        if (counting && verify_checksums_ && reads == s.nsamp - 1) {
            unsigned sum = 0;
            for (int j = 0; j < s.spf; j++) sum += sums_[static_cast<size_t>(s.slot + j)];
            if ((static_cast<unsigned>(s.cksum) - sum) & 0xFFFFu) {
                report("getvec: checksum error in signal %d\n", s.number);
                code = kChecksumError;
            }
        }
    }
    // The samples of a partial frame are read once; after it, nothing
    // (but what is known of the next frame's).
    int leftover = available + tail_known_ - values_;
    if (leftover > 0) {
        std::memmove(rd_, rd_ + values_, static_cast<size_t>(leftover) * sizeof(WFDB_Sample));
        tail_known_ = leftover;
    } else {
        tail_known_ = 0;
    }
    end_ = rd_;
    if (end_reads_ < LONG_MAX) end_reads_++;
    return code;
}

int FileGroup::verdict() {
    if (!verify_checksums_) return kFrameOk;
    int code = kFrameOk;
    for (const GroupSignal &s : signals_) {
        if (s.nsamp != length_) continue;
        unsigned sum = 0;
        for (int j = 0; j < s.spf; j++) sum += sums_[static_cast<size_t>(s.slot + j)];
        if ((static_cast<unsigned>(s.cksum) - sum) & 0xFFFFu) {
            report("getvec: checksum error in signal %d\n", s.number);
            code = kChecksumError;
        }
    }
    return code;
}

int FileGroup::seek_source(long t) {
    bool ok = t <= LONG_MAX / values_ && source_->seek(t);
    untouched_ = false;
    clear_buffers(t);
    tail_known_ = 0;
    primed_ = false;
    file_ended_ = source_failed_ = false;
    end_reads_ = 0;
    checks_ = false;
    update_fast_end();
    if (ok) return 0;
    // The next read reports the source's failure.
    report("isigsettime: improper seek on signal group %d\n", number_);
    return -1;
}

int FileGroup::seek(long t) {
    if (source_) return seek_source(t);
    // Frame t's first sample, the packed unit that holds it and how far
    // into that unit it lies.
    bool past_end = t > LONG_MAX / values_;
    long unit = 0, skip = 0, pos = 0;
    if (!past_end) {
        long sample = t * values_;
        unit = sample / decoder_.unit_samples;
        skip = sample % decoder_.unit_samples;
        past_end = unit > (LONG_MAX - offset_) / decoder_.unit_bytes;
        if (!past_end) pos = offset_ + unit * decoder_.unit_bytes;
    }
    untouched_ = false;
    long length = file_length(file_);
    if (past_end || (length >= 0 && pos > length)) {
        // Beyond the end of the data: reads fail from now on, and the
        // counters go on as they were.
        clear_buffers(frame_of(rd_));
        tail_known_ = 0;
        primed_ = false;
        raw_pos_ = raw_len_ = 0;
        file_ended_ = true;
        drop_ = 0;
        update_fast_end();
        return -1;
    }
    if (std::fseek(file_, pos, SEEK_SET) != 0) {
        report("isigsettime: improper seek on signal group %d\n", number_);
        return -1;
    }
    file_pos_ = pos;
    clear_buffers(t);
    tail_known_ = 0;
    primed_ = false;
    raw_pos_ = raw_len_ = 0;
    file_ended_ = false;
    drop_ = skip;
    end_reads_ = 0;
    // After any repositioning the length and checksum can no longer be
    // judged.
    checks_ = false;
    update_fast_end();
    return 0;
}

long FileGroup::frames_hint() const {
    // A compressed file's size says nothing of its frames; its stream's
    // header does.
    if (source_) return source_->frames();
    // A remote file's length is known from its first answer, so counting
    // need not fetch its pages a second time.
    long length = file_length(file_);
    if (length < 0) return -1;
    long bytes = std::max(0L, length - offset_);
    long units = bytes / decoder_.unit_bytes + (bytes % decoder_.unit_bytes != 0);
    if (units > LONG_MAX / decoder_.unit_samples) return LONG_MAX / values_;
    return units * decoder_.unit_samples / values_;
}

void FileGroup::rewind_prolog() {
    // Nothing read yet: the group is at frame 0 already. Positioning there
    // counts as a seek, which ends the checks, unless the file stops short
    // of its prolog: that seek fails and changes nothing, and the first
    // read meets the unexpected end of the file.
    if (untouched_) {
        long length = file_length(file_);
        bool short_file = length >= 0 && offset_ > length;
        if (!short_file) {
            checks_ = false;
            update_fast_end();
        }
        return;
    }
    seek(0);
}

void FileGroup::restart_differences() {
    for (size_t i = 0; i < previous_.size(); i++) previous_[i] = signals_[i].initval;
}

// ---------------------------------------------------------------------------

NullGroup::NullGroup(std::vector<GroupSignal> signals, long record_length, bool in_segment)
    : Group(std::move(signals), 0), record_length_(record_length), in_segment_(in_segment) {
    invalid_.assign(static_cast<size_t>(values_), WFDB_INVALID_SAMPLE);
    for (const GroupSignal &s : signals_) counters_.push_back(s.nsamp);
}

int NullGroup::prime(int lookahead) {
    if (primed_) return kFrameOk;
    if (!ended_) {
        long silent = lookahead - window_frames_;
        for (long count : counters_) {
            if (count >= 0 && count < silent) silent = count;
        }
        if (silent > 0) {
            for (long &count : counters_) count = count < LONG_MIN + silent ? LONG_MIN : count - silent;
            window_frames_ += silent;
        }
    }
    return Group::prime(lookahead);
}

int NullGroup::read_next() {
    int code = kFrameOk;
    for (size_t i = 0; i < signals_.size(); i++) {
        // The data end when a signal's count runs out, and stay ended for
        // the whole group. Each sample of the frame then reports.
        if (counters_[i] == 0) ended_ = true;
        if (ended_) {
            if (counters_[i] > 0) {
                for (int j = 0; j < signals_[i].spf; j++) report_unexpected_end(signals_[i].number);
                code = kUnexpectedEnd;
            } else {
                code = kEndOfData;
            }
        }
        if (counters_[i] > LONG_MIN) counters_[i]--;
    }
    window_frames_++;
    return code;
}

int NullGroup::seek(long t) {
    window_frames_ = 0;
    primed_ = false;
    // Only the count of the group's first signal restarts (of all of them
    // in a segment).
    size_t restarted = in_segment_ ? counters_.size() : 1;
    if (t < record_length_) {
        for (size_t i = 0; i < restarted; i++) counters_[i] = record_length_ - t;
        ended_ = false;
        return 0;
    }
    for (size_t i = 0; i < restarted; i++) counters_[i] = 0;
    return -1;
}

}  // namespace wfdb::input
