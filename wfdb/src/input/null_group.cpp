// The group of null (format 0) signals: no file, every sample invalid.
#include "group.h"

#include <climits>

namespace wfdb::input {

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
