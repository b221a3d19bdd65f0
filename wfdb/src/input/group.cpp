// What every input signal group shares: the window of raw frames a skew
// needs, and the report of a missing sample.
#include "group.h"

#include <algorithm>

#include "messages.h"

namespace wfdb::input {

void report_unexpected_end(int signal) {
    // Printed twice for each missing sample, as the library always did.
    report("getvec: unexpected EOF in signal %d\n", signal);
    report("getvec: unexpected EOF in signal %d\n", signal);
}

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

}  // namespace wfdb::input
