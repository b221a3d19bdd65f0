// One input signal group: the signals stored together in one file (or, for
// format 0, in none), read frame by frame.
//
// A group reads raw frames ahead of the frame being delivered: with skewed
// signals the frame delivered as number t takes signal s from raw frame
// t + skew(s), so every group keeps a window of the raw frames t ... t + L
// (L = the largest skew of the open groups). Reading raw frame t + L is
// what counts for the end-of-data and checksum checks.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "formats/decoder.h"
#include "header.h"

namespace wfdb::input {

// Results of reading one raw frame, as getframe returns them.
constexpr int kFrameOk = 0;
constexpr int kEndOfData = -1;      // the data ended where it may
constexpr int kUnexpectedEnd = -3;  // the file ended before the stated length
constexpr int kChecksumError = -4;  // the stated length was reached with a wrong sum

inline bool ends_reading(int code) { return code == kEndOfData || code == kUnexpectedEnd; }

// Reports a sample the file (or the null group's count) ended before.
void report_unexpected_end(int signal);

// What a group knows of each of its signals.
struct GroupSignal {
    int number;        // the signal's number among all open inputs
    int slot;          // index of its first value in the group's frame
    int spf;
    int skew;          // frames
    long nsamp;        // stated length; 0 = unchecked
    int cksum;
    int initval;
};

// How a group's file is read. Header records check their length and
// checksums (not in the segments of a multi-segment record) and go back to
// the end of their prolog at the first read; EDF data check their length
// only, and start where the open left them, so that the length check
// survives the header's bytes.
struct FileRules {
    bool verify_checksums = true;
    bool rewind_at_start = true;
};

class Group {
public:
    virtual ~Group() = default;

    // After an open or a seek: reads the raw frames that fill the window up
    // to `lookahead` frames, whatever each read gives (at the end of the
    // data each still reports). Returns kFrameOk or the last condition met.
    virtual int prime(int lookahead);
    // Whether the window holds raw frames t ... t + lookahead.
    bool window_ready(int lookahead) const { return frames_in_window() > lookahead; }
    // The window must be filled again (the lookahead changed).
    void unprime() { primed_ = false; }
    // Reads the next raw frame (the last of the window). Prints the
    // messages of the conditions it meets and returns the last of them.
    virtual int read_next() = 0;
    // Raw frame t + k of the window (t = the frame delivered next).
    virtual const WFDB_Sample *window(int k) const = 0;
    // Drops frame t from the window, if the window holds it.
    virtual void next() = 0;
    // Positions the group at frame t (t >= 0). Returns 0, or -1 for a
    // position past the end of the data (silently) or a failed seek.
    virtual int seek(long t) = 0;
    // The reposition to frame 0 that a read at input frame 0 makes of a
    // group with a prolog; like every seek it ends the group's checks.
    virtual void rewind_prolog() {}
    // Format 8: every signal starts again from its initial value.
    virtual void restart_differences() {}

    int values() const { return values_; }
    long offset() const { return offset_; }
    // Whether a read at input frame 0 first puts the group at its sample 0.
    bool rewinds_at_start() const { return offset_ > 0 && rewind_at_start_; }
    bool has_skew() const { return has_skew_; }
    int max_skew() const;
    const std::vector<GroupSignal> &signals() const { return signals_; }

protected:
    Group(std::vector<GroupSignal> signals, long offset);
    virtual long frames_in_window() const = 0;

    std::vector<GroupSignal> signals_;
    bool primed_ = false;
    int values_ = 0;   // values per frame
    long offset_ = 0;  // prolog bytes before sample 0
    bool has_skew_ = false;
    bool rewind_at_start_ = true;
};

// A group stored in a file, decoded in large blocks (file_group.cpp; its
// seeks in file_group_seek.cpp, checksum and invalid-code passes in
// sample_sums.cpp).
class FileGroup : public Group {
public:
    // `file` comes from open_input_file and is closed with the group.
    // `number` is the group's number among the open groups, for messages.
    // A compressed format reads `file` only through `source`, which owns it.
    FileGroup(std::FILE *file, const Decoder &decoder, std::vector<GroupSignal> signals,
              long offset, int number, FileRules rules, std::unique_ptr<FrameSource> source = nullptr);
    ~FileGroup() override;

    int read_next() override;
    const WFDB_Sample *window(int k) const override { return base_ + static_cast<long>(k) * values_; }
    void next() override {
        if (base_ < rd_) base_ += values_;
    }
    int seek(long t) override;
    void rewind_prolog() override;
    void restart_differences() override;
    // Whether frames can be taken straight from the buffer (no format-8
    // integration at read time).
    bool direct_readable() const { return decoder_.integrate == nullptr; }

    // The fast path of getvec, getframe and the runs of wfdb_getvecs and
    // wfdb_getframes, for groups without skew, prolog or differences:
    // decoded frames up to fast_end_ need no check at all. The group alone
    // moves its read position and decides where checks are due
    // (update_fast_end); callers only take frames.
    //
    // Copies the next frame of n values out of the decoded block when no
    // check is due; false when the slow path has to read it.
    bool take_frame(WFDB_Sample *vector, int n) {
        const WFDB_Sample *p = rd_;
        if (p + n > fast_end_) return false;
        for (int i = 0; i < n; i++) vector[i] = p[i];
        rd_ += n;
        base_ = rd_;
        return true;
    }
    // Runs of frames: how many the decoded block holds that need no check,
    // and copying n of them (n <= fast_frames()) into rows `stride` values
    // apart.
    long fast_frames() const { return static_cast<long>((fast_end_ - rd_) / values_); }
    void take_frames(WFDB_Sample *out, long n, long stride) {
        const size_t values = static_cast<size_t>(values_);
        if (stride == values_) {
            std::memcpy(out, rd_, static_cast<size_t>(n) * values * sizeof(WFDB_Sample));
        } else {
            const WFDB_Sample *p = rd_;
            for (long j = 0; j < n; j++, out += stride, p += values)
                for (size_t i = 0; i < values; i++) out[i] = p[i];
        }
        rd_ += static_cast<size_t>(n) * values;
        base_ = rd_;
    }
    // Frames the file can hold from sample 0 on, from its size and the
    // frame layout (a last partial unit counted whole), or for a
    // compressed file the frames its stream's header states; -1 for a file
    // of unknown length (a pipe, standard input, a stream that does not
    // state it).
    long frames_hint() const;
    // The next n frames will be read: a remote file is told which bytes
    // (readahead.cpp).
    void expect_frames(long n) const;

private:
    WFDB_Sample *rd_ = nullptr;        // the next raw frame to read
    WFDB_Sample *fast_end_ = nullptr;  // frames wholly before this need no check
    WFDB_Sample *base_ = nullptr;      // frame t of the window

    long frames_in_window() const override { return (rd_ - base_) / values_; }
    void fill();
    void decode_more();
    void drop_padding_of_last_unit();
    bool read_next_block();
    void take_from_source();
    int seek_source(long t);
    void process_frames();
    void update_fast_end();
    int read_at_end();
    int verdict();
    // Frame numbers and read counts stop at LONG_MAX: a file whose size is
    // unknown (not a regular file) can be sought to any frame, however
    // close to the largest time.
    long frame_of(const WFDB_Sample *p) const {
        long frame;
        return __builtin_add_overflow(buf_frame0_, (p - buf_) / values_, &frame) ? LONG_MAX : frame;
    }
    long reads_made() const {
        long reads;
        return __builtin_add_overflow(frame_of(rd_), end_reads_, &reads) ? LONG_MAX : reads;
    }
    void clear_buffers(long frame);
    void add_to_sums(const WFDB_Sample *frame, int count);

    std::FILE *file_;
    const Decoder &decoder_;
    int number_;
    bool verify_checksums_;

    size_t block_;                // the file is read in blocks of this size
    long file_pos_ = 0;           // where the next read starts
    std::vector<unsigned char> raw_;
    size_t raw_pos_ = 0, raw_len_ = 0;
    bool file_ended_ = false;     // read() gave 0: no more bytes

    std::unique_ptr<FrameSource> source_;  // compressed formats: the decoded frames
    bool source_failed_ = false;  // the source stopped on damage: reads give -3 silently

    std::unique_ptr<WFDB_Sample[]> storage_;
    size_t capacity_ = 0;
    WFDB_Sample *buf_ = nullptr;
    WFDB_Sample *processed_ = nullptr;  // samples before it are whole, converted frames
    WFDB_Sample *end_ = nullptr;        // end of the decoded samples
    long buf_frame0_ = 0;               // the frame that starts at buf_
    long drop_ = 0;                     // samples to drop after a seek inside a unit
    bool untouched_ = true;             // nothing read or sought since the open
    int tail_known_ = 0;                // values past end_ known only for the checksum

    // Length and checksum checks, until a seek ends them.
    bool checks_ = true;
    long length_ = 0;                   // stated length of the checked signals
    long end_reads_ = 0;                // reads made after the data ended
    std::vector<unsigned> sums_;        // per value of a frame

    std::vector<int> signal_of_;        // format 8: signal of each value
    std::vector<WFDB_Sample> previous_; // format 8: last sample of each signal
};

// A group of null (format 0) signals: no file, every sample invalid. Its
// length is that of the record, and its end is seen through the counter of
// its first signal, as the files written for such records expect. A seek
// restarts the count of that signal only, except in a segment of a
// multi-segment record, where the segment's frames must stay aligned with
// the record's.
class NullGroup : public Group {
public:
    NullGroup(std::vector<GroupSignal> signals, long record_length, bool in_segment);

    // The frames before any signal's count runs out are all alike, so they
    // join the window at once, however long the skew.
    int prime(int lookahead) override;
    int read_next() override;
    const WFDB_Sample *window(int) const override { return invalid_.data(); }
    void next() override {
        if (window_frames_ > 0) window_frames_--;
    }
    int seek(long t) override;

private:
    long frames_in_window() const override { return window_frames_; }

    std::vector<WFDB_Sample> invalid_;
    std::vector<long> counters_;  // remaining frames of each signal
    long record_length_;
    bool in_segment_;
    bool ended_ = false;
    long window_frames_ = 0;
};

}  // namespace wfdb::input
