// Writing headers: setheader from the caller's descriptions, newheader from
// the output signals as they stand, and the byte offsets that wfdbsetstart
// leaves for the next header.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages.h"
#include "output/output_state.h"
#include "params.h"
#include "path.h"
#include "timefmt.h"

namespace wfdb {
namespace {

void append(std::string &text, const char *format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string &text, const char *format, ...) {
    char piece[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof piece) {
        text += piece;
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    text += big.data();
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string header_record_line(const std::string &name, unsigned nsig, long length) {
    const RecordParams &p = params();
    // A frame frequency never set is written as the one readers assume.
    double freq = p.ffreq != 0 ? p.ffreq : WFDB_DEFFREQ;
    std::string line;
    append(line, "%s %u %.12g", name.c_str(), nsig, freq);
    if ((p.cfreq > 0 && p.cfreq != freq) || p.bcount != 0) {
        append(line, "/%.12g", p.cfreq);
        if (p.bcount != 0) append(line, "(%.12g)", p.bcount);
    }
    append(line, " %ld", length);
    if (p.btime != 0 || p.bdate != 0) {
        line += ' ';
        line += p.btime == 0 ? std::string("0:00")
                             : elapsed_time_text(static_cast<double>(p.btime), 1000.0, p.btime % 1000 != 0);
        if (p.bdate != 0) line += wfdb::date_text(p.bdate);
    }
    line += "\r\n";
    return line;
}

namespace {

// The byte offset written on line s: the offset of output signal s's group,
// or else the latest one given by wfdbsetstart to any signal of the line's
// group (adjacent lines naming the same file) or to a signal that has no
// line of its own, which, as always, stands for the whole record.
long line_offset(const OutputState &st, const WFDB_Siginfo *siarray, unsigned nsig, unsigned s) {
    if (s < st.signals.size()) {
        long start = st.groups[st.signals[s].group_index]->start;
        if (start != 0) return start;
    }
    auto same_file = [siarray](unsigned i, unsigned j) {
        const char *a = siarray[i].fname ? siarray[i].fname : "";
        const char *b = siarray[j].fname ? siarray[j].fname : "";
        return std::strcmp(a, b) == 0;
    };
    unsigned first = s, last = s;
    while (first > 0 && same_file(first - 1, s)) first--;
    while (last + 1 < nsig && same_file(last + 1, s)) last++;
    long bytes = 0;
    unsigned long order = 0;
    auto consider = [&](const PendingOffset &pending) {
        if (pending.order > order) {
            order = pending.order;
            bytes = pending.bytes;
        }
    };
    for (auto it = st.pending_offsets.lower_bound(first);
         it != st.pending_offsets.end() && it->first <= last; ++it)
        consider(it->second);
    for (auto it = st.pending_offsets.lower_bound(nsig); it != st.pending_offsets.end(); ++it)
        consider(it->second);
    return bytes;
}

std::string signal_line(const OutputState &st, const WFDB_Siginfo *siarray, unsigned nsig,
                        unsigned s) {
    const WFDB_Siginfo &si = siarray[s];
    std::string line = si.fname ? si.fname : "~";
    append(line, " %d", si.fmt);
    if (si.spf > 1) append(line, "x%d", si.spf);
    // A skew is written in samples of the signal.
    if (s < st.signals.size() && st.signals[s].skew != 0)
        append(line, ":%ld", static_cast<long>(st.signals[s].skew) * si.spf);
    long offset = line_offset(st, siarray, nsig, s);
    if (offset != 0) append(line, "+%ld", offset);
    append(line, " %.12g", si.gain);
    if (si.baseline != si.adczero) append(line, "(%d)", si.baseline);
    // Only the first word of the units is written; the caller's string is
    // left as it is.
    if (si.units != nullptr) {
        const char *u = si.units;
        while (*u && is_blank(*u)) u++;
        size_t n = 0;
        while (u[n] && !is_blank(u[n])) n++;
        if (n > 0) line += "/" + std::string(u, n);
    }
    append(line, " %d %d %d %d %d", si.adcres, si.adczero, si.initval,
           static_cast<int>(static_cast<short>(si.cksum & 0xFFFF)), si.bsize);
    // The description ends at the first line end.
    if (si.desc != nullptr) {
        size_t n = 0;
        while (si.desc[n] && !is_line_end(si.desc[n])) n++;
        if (n > 0) line += " " + std::string(si.desc, n);
    }
    line += "\r\n";
    return line;
}

}  // namespace

bool valid_record_name(const char *record) {
    const char *p = record ? record : "";
    if (*p == '\0') {
        report("init: illegal character %d in record name\n", 0);
        return false;
    }
    for (; *p; p++) {
        char c = *p;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '~' || c == '-' || c == '/';
        if (!ok) {
            report("init: illegal character %d in record name\n", c);
            return false;
        }
    }
    return true;
}

std::FILE *output_header() { return output_state().header; }

const std::string &output_header_name() { return output_state().header_name; }

void close_output_header() {
    OutputState &st = output_state();
    if (st.header != nullptr) close_file(st.header);
    st.header = nullptr;
}

}  // namespace wfdb

extern "C" {

int setheader(char *record, WFDB_Siginfo *siarray, unsigned int nsig) {
    using namespace wfdb;
    close_output_header();
    if (siarray == nullptr) nsig = 0;
    strip_hea(record);
    if (!valid_record_name(record)) return -1;
    // A header on disk never describes samples that are not: when a
    // signal file could not be written, no header is.
    if (!flush_output_signals("newheader")) {
        report("newheader: header for record %s not written\n", record);
        return -1;
    }
    std::string name;
    std::FILE *file = create_output_file("hea", record, &name);
    if (file == nullptr) {
        report("newheader: can't create header for record %s\n", record);
        return -1;
    }

    OutputState &st = output_state();
    std::string text = header_record_line(record, nsig, nsig > 0 ? siarray[0].nsamp : 0L);
    for (unsigned s = 0; s < nsig; s++) text += signal_line(st, siarray, nsig, s);
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        report("newheader: write error in header file %s (%s)\n", name.c_str(), std::strerror(errno));
        close_file(file);
        return -1;
    }
    st.header = file;
    st.header_name = name;
    st.pending_offsets.clear();
    return 0;
}

int newheader(char *record) {
    using namespace wfdb;
    strip_hea(record);
    OutputState &st = output_state();
    std::vector<WFDB_Siginfo> copies(st.signals.size());
    for (size_t s = 0; s < st.signals.size(); s++) {
        const OutputSignal &o = st.signals[s];
        const OutputGroup &g = *st.groups[o.group_index];
        WFDB_Siginfo &si = copies[s];
        si = describe_output(o);
        si.nsamp = g.frames;
        si.cksum = static_cast<int>(g.tally[s - g.first_signal].cksum);
    }
    return setheader(record, copies.empty() ? nullptr : copies.data(),
                     static_cast<unsigned>(copies.size()));
}

void wfdbsetstart(WFDB_Signal s, long bytes) {
    using namespace wfdb;
    OutputState &st = output_state();
    if (s < st.signals.size()) st.groups[st.signals[s].group_index]->start = bytes;
    st.pending_offsets[s] = PendingOffset{bytes, ++st.offset_calls};
}

// Only what headers say: the samples are written as they are given.
void wfdbsetskew(WFDB_Signal s, int skew) {
    wfdb::OutputState &st = wfdb::output_state();
    if (s < st.signals.size()) st.signals[s].skew = skew;
}

// Writes a prolog to the file of output signal s at once (ahead of the
// samples the library still holds), and makes its length the file's byte
// offset.
int wfdbputprolog(char *prolog, long bytes, WFDB_Signal s) {
    using namespace wfdb;
    OutputState &st = output_state();
    if (s >= st.signals.size() || bytes < 0 || (prolog == nullptr && bytes > 0)) return -1;
    OutputGroup &g = *st.groups[st.signals[s].group_index];
    if (g.file == nullptr) return -1;
    long written = bytes > 0 ? static_cast<long>(std::fwrite(prolog, 1, static_cast<size_t>(bytes), g.file)) : 0;
    wfdbsetstart(s, written);
    if (written != bytes) {
        report("wfdbputprolog: only %ld of %ld bytes written\n", written, bytes);
        return -1;
    }
    return 0;
}

}
