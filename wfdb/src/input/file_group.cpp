// A group stored in a file: block I/O, decoding into the frame buffer,
// format-8 integration, checksums and invalid codes, the end of the data.
// Seeks are in file_group_seek.cpp.
#include "group.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "messages.h"
#include "path.h"
#include "sample_sums.h"

namespace wfdb::input {
namespace {

// Signal files are read in blocks of this size.
constexpr size_t kReadBlock = 64 * 1024;

// Local and remote signal files alike are read through their stream; a
// read error ends the data as the end of the file does.
long read_some(std::FILE *file, unsigned char *into, size_t bytes) {
    return static_cast<long>(std::fread(into, 1, bytes, file));
}

}  // namespace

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
            drop_padding_of_last_unit();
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
        read_next_block();
    }
}

// Appends the file's next bytes to the raw buffer, or marks its end. Reads
// end at block boundaries of the file, so that after a seek a remote file
// is asked for one page, not for the ends of two.
bool FileGroup::read_next_block() {
    size_t to_boundary = block_ - static_cast<size_t>(file_pos_) % block_;
    long n = read_some(file_, raw_.data() + raw_len_, std::min(raw_.size() - raw_len_, to_boundary));
    if (n <= 0) {
        file_ended_ = true;
        return false;
    }
    raw_len_ += static_cast<size_t>(n);
    file_pos_ += n;
    return true;
}

// A packed unit holds several samples, so a file whose sample count is not
// a multiple of them ends in a unit completed with padding (two samples of
// format 310 need all four bytes of their unit). When the unit decoded
// last is the file's last and reaches past the length the header states,
// the values beyond that length are that padding, not samples.
void FileGroup::drop_padding_of_last_unit() {
    const long us = decoder_.unit_samples;
    if (us < 2 || length_ <= 0 || raw_pos_ != raw_len_) return;
    long stated, decoded;
    if (__builtin_mul_overflow(length_, static_cast<long>(values_), &stated) ||
        __builtin_mul_overflow(buf_frame0_, static_cast<long>(values_), &decoded) ||
        __builtin_add_overflow(decoded, (end_ - buf_) - drop_, &decoded))
        return;
    long beyond = decoded - stated;
    if (beyond <= 0 || beyond >= us || end_ - beyond < processed_) return;
    if (!file_ended_) {
        // Only the file's end makes them padding: look for more bytes.
        raw_pos_ = raw_len_ = 0;
        if (read_next_block()) return;
    }
    end_ -= beyond;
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

void FileGroup::restart_differences() {
    for (size_t i = 0; i < previous_.size(); i++) previous_[i] = signals_[i].initval;
}

}  // namespace wfdb::input
