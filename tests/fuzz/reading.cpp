#include "reading.h"

#include <algorithm>

#include "scratch.h"

namespace tavo_fuzz {
namespace {

// Bounds the reading work of one input: every getvec or getframe call is
// charged the values of a frame (what it may decode, or report missing
// sample by sample at the end of the data), so a record of huge frames is
// read a few dozen times and one of small frames thousands of times.
constexpr long kValuesPerInput = 16L << 20;
long budget = kValuesPerInput;

}  // namespace

void reset_read_budget() { budget = kValuesPerInput; }

OpenRecord::OpenRecord(const std::string &record) {
    std::string name = record;
    int count = isigopen(c_str(name), nullptr, 0);
    if (count <= 0) {
        status_ = count;
        return;
    }
    int n = std::min(count, kMaxSignals);
    si_.assign(static_cast<size_t>(n), WFDB_Siginfo{});
    name = record;
    status_ = isigopen(c_str(name), si_.data(), n);
}

OpenRecord::~OpenRecord() { free_siginfo(si_, signals()); }

int read_vectors(int calls, bool frames) {
    int size = frames ? wfdb_getframe_size() : wfdb_getvec_size();
    if (size <= 0) size = 1;
    long cost = std::max(1, wfdb_getframe_size());
    std::vector<WFDB_Sample> v(static_cast<size_t>(size) + 1);
    int done = 0;
    for (int i = 0; i < calls && budget >= cost; i++) {
        budget -= cost;
        int r = frames ? getframe(v.data()) : getvec(v.data());
        if (r < 0) break;
        done++;
    }
    return done;
}

void query_signals(const OpenRecord &rec) {
    for (int s = 0; s < rec.signals() && s < 64; s++) {
        WFDB_Signal sig = static_cast<WFDB_Signal>(s);
        wfdbgetskew(sig);
        wfdbgetstart(sig);
        WFDB_Sample a = rec.info(s).initval;
        double v = aduphys(sig, a);
        physadu(sig, v);
        muvadu(sig, 1000);
        adumuv(sig, a);
    }
    // Signals that are not open: signal 0 of the last header, or nothing.
    WFDB_Signal beyond = static_cast<WFDB_Signal>(rec.signals());
    wfdbgetstart(beyond);
    wfdbgetskew(beyond);
    aduphys(beyond, 0);
}

void seek_and_read(long t) {
    isigsettime(t);
    read_vectors(2);
}

std::vector<uint8_t> take_plan(FuzzInput &in, int bytes) {
    std::vector<uint8_t> plan;
    for (int i = 0; i < bytes && !in.empty(); i++) plan.push_back(static_cast<uint8_t>(in.byte()));
    return plan;
}

void follow_read_plan(FuzzInput &in, const OpenRecord &rec) {
    for (int op = 0; op < 24 && !in.empty(); op++) {
        switch (in.byte() % 8) {
        case 0: read_vectors(static_cast<int>(in.range(1, 600))); break;
        case 1: read_vectors(static_cast<int>(in.range(1, 600)), true); break;
        case 2: isigsettime(in.wide_number()); break;
        case 3: isgsettime(in.byte() % 3, in.wide_number()); break;
        case 4: setgvmode(in.flag() ? WFDB_HIGHRES : WFDB_LOWRES); break;
        case 5: {
            std::string end = "e";
            strtim(c_str(end));
            sampfreq(nullptr);
            getspf();
            break;
        }
        case 6: setifreq(static_cast<double>(in.range(0, 2000))); break;
        default: query_signals(rec); break;
        }
    }
    read_vectors(2000);
}

}  // namespace tavo_fuzz
