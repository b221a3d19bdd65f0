// Finding signals and samples: findsig, sample and sample_valid, tnextvec;
// and the input buffer size.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wfdb/wfdb.h>

#include "messages.h"
#include "state.h"

namespace wfdb::input {
namespace {

// The description findsig matches signal s by: for a fixed-layout
// multi-segment record, that of the segment being read.
const std::string &description_of(const InputState &st, size_t s) {
    const Segments &sg = st.segments;
    if (sg.active && !sg.variable && s < sg.descriptions.size()) return sg.descriptions[s];
    return st.signals[s].line.desc;
}

// Reads on from where the buffer ends up to time t. Returns false when
// getvec ends first.
bool fill_to(SampleBuffer &b, long t) {
    while (b.newest < t) {
        long next = b.newest + 1;
        if (getvec(b.slot(next)) < 0) {
            // The failed read may have written over the oldest vector.
            if (b.count == SampleBuffer::kFrames) b.count--;
            b.position = read_position();
            return false;
        }
        b.newest = next;
        if (b.count < SampleBuffer::kFrames) b.count++;
    }
    b.position = read_position();
    return true;
}

int input_buffer_size = 0;  // setibsize; 0 = unset (BUFSIZ)

}  // namespace
}  // namespace wfdb::input

extern "C" {

// A string of decimal digits (also the empty string) is a signal number,
// if there is such a signal; otherwise the string is a description.
int findsig(char *signame) {
    using namespace wfdb::input;
    InputState &st = state();
    if (signame == nullptr) return -1;
    const size_t n = st.signals.size();
    bool numeral = true;
    for (const char *p = signame; *p; p++)
        if (!std::isdigit(static_cast<unsigned char>(*p))) numeral = false;
    if (numeral) {
        // A numeral too long for any signal number is not one.
        errno = 0;
        unsigned long long v = std::strtoull(signame, nullptr, 10);
        if (errno == 0 && v < n) return static_cast<int>(v);
    }
    for (size_t s = 0; s < n; s++)
        if (description_of(st, s) == signame) return static_cast<int>(s);
    return -1;
}

// Random access to the open input signals: the last 4096 vectors read are
// kept, so that requests near each other read the files once. Slot k holds
// the vector of time k; the buffer reads on only when getvec still stands
// where it left it, and otherwise seeks first.
WFDB_Sample sample(WFDB_Signal s, WFDB_Time t) {
    using namespace wfdb::input;
    InputState &st = state();
    SampleBuffer &b = st.sample_buffer;
    const size_t width = st.signals.size();
    if (b.width != width || b.ring.empty()) {
        b = SampleBuffer();
        b.width = width;
        b.ring.assign(static_cast<size_t>(SampleBuffer::kFrames) * (width ? width : 1), 0);
    }
    if (s >= width) {
        b.valid = -1;
        return WFDB_INVALID_SAMPLE;
    }
    if (t < 0) t = 0;
    bool held = b.count > 0 && t <= b.newest && t > b.newest - b.count;
    if (!held) {
        bool reads_on = b.count > 0 && t > b.newest && t - b.newest <= SampleBuffer::kFrames &&
                        read_position() == b.position;
        if (!reads_on) {
            long start = t - (SampleBuffer::kFrames - 1);
            if (start < 0) start = 0;
            b.count = 0;
            b.newest = start - 1;
            if (isigsettime(start) < 0) {
                b.position = -1;
                b.valid = 0;
                return WFDB_INVALID_SAMPLE;
            }
        }
        if (!fill_to(b, t)) {
            // The data end before t: the newest vector there is.
            b.valid = 0;
            return b.count > 0 ? b.slot(b.newest)[s] : WFDB_INVALID_SAMPLE;
        }
    }
    WFDB_Sample v = b.slot(t)[s];
    b.valid = v == WFDB_INVALID_SAMPLE ? -1 : 1;
    return v;
}

int sample_valid(void) { return wfdb::input::state().sample_buffer.valid; }

// The time of the next valid sample of signal s at or after |t|, with
// getvec left positioned on it; -1 when there is none.
WFDB_Time tnextvec(WFDB_Signal s, WFDB_Time t) {
    using namespace wfdb::input;
    InputState &st = state();
    if (t < 0) t = t == LONG_MIN ? LONG_MAX : -t;
    if (t != read_position() && isigsettime(t) < 0) return -1;
    if (s >= st.signals.size()) {
        wfdb::report("nextvect: illegal signal number %d\n", static_cast<int>(s));
        return -1;
    }
    std::vector<WFDB_Sample> v(static_cast<size_t>(st.values) + 1);
    for (long tt = t;; tt++) {
        if (getvec(v.data()) <= 0) return -1;
        if (v[s] != WFDB_INVALID_SAMPLE) return isigsettime(tt) < 0 ? -1 : tt;
    }
}

// Reading does not depend on the block size, so the value is only kept
// (and given back) for programs that set it.
int setibsize(int input_buffer_size) {
    using namespace wfdb::input;
    if (!state().signals.empty()) {
        wfdb::report("setibsize: can't change buffer size after isigopen\n");
        return -1;
    }
    if (input_buffer_size < 0) {
        wfdb::report("setibsize: illegal buffer size %d\n", input_buffer_size);
        return -2;
    }
    if (input_buffer_size == 0) input_buffer_size = BUFSIZ;
    wfdb::input::input_buffer_size = input_buffer_size;
    return input_buffer_size;
}

}
