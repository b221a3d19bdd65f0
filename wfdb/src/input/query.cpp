// What the open inputs say about their files: start offsets and skews.
#include <wfdb/wfdb.h>

#include "header.h"
#include "state.h"

namespace {
constexpr long kNoReportedSkew = -1L - 0x7fffffffL;  // below any int
}

extern "C" long wfdbgetstart(WFDB_Signal s) {
    using namespace wfdb::input;
    InputState &st = state();
    if (s < st.signals.size()) {
        size_t g = static_cast<size_t>(st.signals[s].group);
        return g < st.groups.size() ? st.groups[g]->offset() : 0;
    }
    // With no such input signal, signal 0 of the last header read.
    if (s == 0) {
        const wfdb::Header *h = wfdb::last_header();
        if (h != nullptr && !h->signals.empty()) return h->signals[0].offset;
    }
    return 0;
}

extern "C" int wfdbgetskew(WFDB_Signal s) {
    using namespace wfdb::input;
    InputState &st = state();
    if (s >= st.signals.size()) return 0;
    if (s < st.reported_skews.size() && st.reported_skews[s] != kNoReportedSkew)
        return static_cast<int>(st.reported_skews[s]);
    return st.signals[s].line.skew;
}

// Changes only what wfdbgetskew reports: the signals stay deskewed by the
// skews of their header.
extern "C" void wfdbsetiskew(WFDB_Signal s, int skew) {
    using namespace wfdb::input;
    InputState &st = state();
    if (s >= st.signals.size()) return;
    if (st.reported_skews.size() <= s) st.reported_skews.resize(s + 1, kNoReportedSkew);
    st.reported_skews[s] = skew;
}
