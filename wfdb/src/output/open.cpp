// Opening output signals: from the header of an existing record (osigopen)
// or from the caller's descriptions (osigfopen).
#include <algorithm>
#include <cerrno>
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

bool output_signals_open() { return !output_state().signals.empty(); }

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

// A compressed group stores one signal per channel of its stream, so its
// signals must agree on their frame.
bool open_sink(OutputGroup &g, const char *caller) {
    for (int spf : g.spf) {
        if (spf != g.spf[0]) {
            report("%s: the signals of a FLAC signal file must have the same samples per frame\n", caller);
            return false;
        }
    }
    g.sink = open_sample_sink(g.fmt, g.file, g.nsig, g.spf[0], caller);
    return g.sink != nullptr;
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
                    close_output_signals(caller);
                    return -3;
                }
                g->name = sig.fname;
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
    for (size_t k = first_new_group; k < st.groups.size(); k++) {
        OutputGroup &g = *st.groups[k];
        set_up_group(g, st.signals);
        if (g.file != nullptr && writes_through_sink(g.fmt) && !open_sink(g, caller)) {
            // A stream whose first bytes cannot be written is a file that
            // cannot be opened for output, not a bad description.
            bool unwritable = std::ferror(g.file) != 0;
            if (unwritable)
                report("%s: write error in signal file %s (%s)\n", caller, g.name.c_str(), std::strerror(errno));
            close_output_signals(caller);
            return unwritable ? -3 : -2;
        }
    }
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
        close_output_signals(caller);
        return -3;
    }
}

OutputSignal output_signal(const WFDB_Siginfo &info) {
    OutputSignal o;
    o.fname = info.fname ? info.fname : "";
    o.desc = info.desc ? info.desc : "";
    o.has_units = info.units != nullptr;
    if (info.units) o.units = info.units;
    o.gain = info.gain;
    o.initval = info.initval;
    o.group = info.group;
    o.fmt = info.fmt;
    o.spf = info.spf < 1 ? 1 : info.spf;
    o.bsize = info.bsize;
    o.adcres = info.adcres;
    o.adczero = info.adczero;
    o.baseline = info.baseline;
    return o;
}

WFDB_Siginfo describe_output(const OutputSignal &o) {
    WFDB_Siginfo si{};
    si.fname = const_cast<char *>(o.fname.c_str());
    si.desc = const_cast<char *>(o.desc.c_str());
    si.units = o.has_units ? const_cast<char *>(o.units.c_str()) : nullptr;
    si.gain = o.gain;
    si.initval = o.initval;
    si.group = o.group;
    si.fmt = o.fmt;
    si.spf = o.spf;
    si.bsize = o.bsize;
    si.adcres = o.adcres;
    si.adczero = o.adczero;
    si.baseline = o.baseline;
    return si;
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
        // Samples of the earlier outputs that never reached their files
        // are the caller's to know of before anything new is opened.
        bool completed = close_output_signals("osigopen");
        close_output_header();
        if (!completed) return -1;
    }
    strip_hea(record);
    Header header;
    int status = read_header(record, header);
    if (status < 0) return status;
    if (nsig == 0) return 0;
    // An EDF file's signals all name the file itself: writing them would
    // overwrite it with bare samples.
    if (header.edf) {
        report("osigopen: record %s is an EDF file, whose signals cannot be written as it describes them\n", record);
        return -2;
    }
    if (header.signals.size() < nsig) {
        report("osigopen: record %s has fewer signals than needed\n", record);
        return -3;
    }

    OutputState &st = output_state();
    unsigned group_offset = static_cast<unsigned>(st.groups.size());
    std::vector<OutputSignal> specs;
    for (unsigned i = 0; i < nsig; i++) {
        WFDB_Siginfo info;
        describe_signal(header.signals[i], info);
        OutputSignal s = output_signal(info);
        s.group += group_offset;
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
            out = describe_output(s);
            out.fname = copy_string(s.fname);
            out.desc = copy_string(s.desc);
            out.units = s.has_units ? copy_string(s.units) : nullptr;
        }
    }
    return static_cast<int>(nsig);
}

int osigfopen(WFDB_Siginfo *siarray, unsigned int nsig) {
    using namespace wfdb;
    bool completed = close_output_signals("osigfopen");
    close_output_header();
    if (!completed) return -1;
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
        WFDB_Siginfo named = s;
        named.fname = const_cast<char *>(fname);
        named.desc = const_cast<char *>(desc);
        specs.push_back(output_signal(named));
    }
    int status = open_output_signals(specs, "osigfopen");
    return status < 0 ? status : static_cast<int>(nsig);
}

}

namespace {
int output_buffer_size = 0;  // setobsize; 0 = unset (BUFSIZ)
}

// The bytes written do not depend on the buffer size, so the value is only
// kept (and given back) for programs that set it.
extern "C" int setobsize(int size) {
    using namespace wfdb;
    if (!output_state().signals.empty()) {
        report("setobsize: can't change buffer size after osig[f]open\n");
        return -1;
    }
    if (size < 0) {
        report("setobsize: illegal buffer size %d\n", size);
        return -2;
    }
    output_buffer_size = size == 0 ? BUFSIZ : size;
    return output_buffer_size;
}
