// Opening output signals: from the header of an existing record (osigopen)
// or from the caller's descriptions (osigfopen).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "formats/format_table.h"
#include "header.h"
#include "messages.h"
#include "output/output_state.h"
#include "path.h"

namespace wfdb {

OutputState &output_state() {
    static OutputState *state = new OutputState;
    return *state;
}

namespace {

constexpr size_t kBufferBytes = 65536;

// Lays out a group's frame and buffer once its signals are known; the
// encoder is chosen here, once for the life of the group.
void set_up_group(OutputGroup &g, const std::vector<OutputSignal> &signals) {
    g.spf.clear();
    g.values_per_frame = 0;
    for (unsigned k = 0; k < g.nsig; k++) {
        int spf = signals[g.first_signal + k].spf;
        g.spf.push_back(spf);
        g.values_per_frame += static_cast<size_t>(spf);
    }
    g.tally.assign(g.nsig, SignalTally{});
    g.encode = frame_encoder(g.file ? g.fmt : 0);
    g.max_frame = g.file ? max_frame_bytes(g.fmt, g.values_per_frame) : 0;
    g.enc = EncodeState{};
    g.enc.nsig = g.nsig;
    g.enc.spf = g.spf.data();
    g.enc.tally = g.tally.data();
    g.enc.single_spf = g.values_per_frame == g.nsig;
    if (g.file == nullptr) return;
    size_t capacity = std::max(kBufferBytes, 2 * g.max_frame + static_cast<size_t>(g.bsize));
    if (g.bsize > 0) {
        size_t block = static_cast<size_t>(g.bsize);
        capacity = (capacity + block - 1) / block * block;
    }
    g.buffer.assign(capacity, 0);
    g.enc.out = g.buffer.data();
    g.buffer_end = g.buffer.data() + (capacity - g.max_frame);
}

void update_frame_size(OutputState &st) {
    st.values_per_frame = 0;
    for (const auto &g : st.groups) st.values_per_frame += g->values_per_frame;
}

char *copy_string(const std::string &s) {
    char *copy = static_cast<char *>(std::malloc(s.size() + 1));
    if (copy) std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

int open_signals(const std::vector<OutputSignal> &specs, const char *caller) {
    OutputState &st = output_state();
    size_t first_new_group = st.groups.size();
    int result = 0;
    for (size_t i = 0; i < specs.size(); i++) {
        OutputSignal sig = specs[i];
        if (i == 0 || sig.fname != specs[i - 1].fname) {
            auto g = std::make_unique<OutputGroup>();
            // A format-0 signal named "~" is a null signal: no file at all.
            // Any other format-0 signal is written in format 16.
            if (!(sig.fmt == 0 && sig.fname == "~")) {
                if (sig.fmt == 0) sig.fmt = 16;
                g->file = create_output_file(nullptr, sig.fname.c_str());
                if (g->file == nullptr) {
                    report("%s: can't open %s\n", caller, sig.fname.c_str());
                    close_output_signals();
                    return -3;
                }
                g->to_stdout = g->file == stdout;
                if (!g->to_stdout) std::setvbuf(g->file, nullptr, _IONBF, 0);
            }
            g->fmt = sig.fmt;
            g->bsize = sig.bsize;
            g->first_signal = static_cast<unsigned>(st.signals.size());
            st.groups.push_back(std::move(g));
        } else {
            const OutputSignal &prev = st.signals.back();
            if (sig.fmt != prev.fmt || sig.bsize != prev.bsize) {
                report("%s: error in specification of signal %d or %d\n", caller,
                       static_cast<int>(i) - 1, static_cast<int>(i));
                result = -2;
                break;
            }
        }
        sig.group_index = static_cast<unsigned>(st.groups.size() - 1);
        st.groups.back()->nsig++;
        st.signals.push_back(sig);
    }
    for (size_t k = first_new_group; k < st.groups.size(); k++)
        set_up_group(*st.groups[k], st.signals);
    update_frame_size(st);
    return result;
}

}  // namespace

int open_output_signals(const std::vector<OutputSignal> &specs, const char *caller) {
    // Block sizes and frame layouts come from the caller; a buffer they
    // make too large to allocate fails the open instead of the process.
    try {
        return open_signals(specs, caller);
    } catch (const std::bad_alloc &) {
        report("%s: can't allocate buffers for the output signals\n", caller);
        close_output_signals();
        return -3;
    }
}

}  // namespace wfdb

extern "C" {

int osigopen(char *record, WFDB_Siginfo *siarray, unsigned int nsig) {
    using namespace wfdb;
    static char no_name[] = "";
    if (record == nullptr) record = no_name;
    // "+record" adds signals to those already open.
    bool keep = record[0] == '+';
    if (keep) {
        record++;
    } else {
        close_output_signals();
        close_output_header();
    }
    strip_hea(record);
    Header header;
    int status = read_header(record, header);
    if (status < 0) return status;
    if (nsig == 0) return 0;
    if (header.signals.size() < nsig) {
        report("osigopen: record %s has fewer signals than needed\n", record);
        return -3;
    }

    OutputState &st = output_state();
    unsigned group_offset = static_cast<unsigned>(st.groups.size());
    std::vector<OutputSignal> specs;
    for (unsigned i = 0; i < nsig; i++) {
        const SignalLine &line = header.signals[i];
        OutputSignal s;
        s.fname = line.fname;
        s.desc = line.desc;
        s.units = line.units;
        s.has_units = line.has_units;
        s.gain = line.gain;
        s.initval = line.initval;
        s.group = line.group + group_offset;
        s.fmt = line.fmt;
        s.spf = line.spf < 1 ? 1 : line.spf;
        s.bsize = line.bsize;
        s.adcres = line.adcres;
        s.adczero = line.adczero;
        s.baseline = line.baseline;
        specs.push_back(s);
    }
    status = open_output_signals(specs, "osigopen");
    if (status < 0) return status;

    // The caller's copies are its own (malloc'd strings it frees); they show
    // the template's format even where a format-0 signal is written as 16.
    if (siarray != nullptr) {
        for (unsigned i = 0; i < nsig; i++) {
            const OutputSignal &s = specs[i];
            WFDB_Siginfo &out = siarray[i];
            out.fname = copy_string(s.fname);
            out.desc = copy_string(s.desc);
            out.units = s.has_units ? copy_string(s.units) : nullptr;
            out.gain = s.gain;
            out.initval = s.initval;
            out.group = s.group;
            out.fmt = s.fmt;
            out.spf = s.spf;
            out.bsize = s.bsize;
            out.adcres = s.adcres;
            out.adczero = s.adczero;
            out.baseline = s.baseline;
            out.nsamp = 0;
            out.cksum = 0;
        }
    }
    return static_cast<int>(nsig);
}

int osigfopen(WFDB_Siginfo *siarray, unsigned int nsig) {
    using namespace wfdb;
    close_output_signals();
    close_output_header();
    if (siarray == nullptr || nsig == 0) return 0;

    // Every description is checked before any file is created.
    std::vector<OutputSignal> specs;
    for (unsigned i = 0; i < nsig; i++) {
        const WFDB_Siginfo &s = siarray[i];
        // A missing name is a null signal's "~"; a missing description is empty.
        const char *fname = s.fname ? s.fname : (s.fmt == 0 ? "~" : nullptr);
        const char *desc = s.desc ? s.desc : "";
        if (fname == nullptr || std::strlen(fname) + std::strlen(desc) > 200 || s.bsize < 0 ||
            !is_legal_format(s.fmt)) {
            report("osigfopen: error in specification of signal %d\n", static_cast<int>(i));
            return -2;
        }
        bool bad_group;
        if (i == 0) {
            bad_group = s.group != 0;
        } else if (specs.back().fname == fname) {
            bad_group = s.group != specs.back().group;
        } else {
            bad_group = s.group != specs.back().group + 1;
        }
        if (bad_group) {
            report("osigfopen: incorrect file name or group for signal %d\n", static_cast<int>(i));
            return -2;
        }
        OutputSignal o;
        o.fname = fname;
        o.desc = desc;
        o.has_units = s.units != nullptr;
        if (s.units) o.units = s.units;
        o.gain = s.gain;
        o.initval = s.initval;
        o.group = s.group;
        o.fmt = s.fmt;
        o.spf = s.spf < 1 ? 1 : s.spf;
        o.bsize = s.bsize;
        o.adcres = s.adcres;
        o.adczero = s.adczero;
        o.baseline = s.baseline;
        specs.push_back(o);
    }
    int status = open_output_signals(specs, "osigfopen");
    return status < 0 ? status : static_cast<int>(nsig);
}

}
