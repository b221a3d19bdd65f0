// What the open inputs say about their files: start offsets and skews.
#include <wfdb/wfdb.h>

#include "header.h"
#include "state.h"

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
    if (s < st.signals.size()) return st.signals[s].line.skew;
    return 0;
}
