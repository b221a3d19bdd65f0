// The EDF/BDF header layout: 256 bytes for the file, then 256 bytes per
// signal, each field a fixed number of ASCII bytes. Every field is read
// from exactly its own bytes, whatever they hold.
#include "layout.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "bounds.h"

namespace wfdb::edf {
namespace {

constexpr size_t kFixedBytes = 256;
constexpr size_t kSignalBytes = 256;

// The text of a field: its bytes up to the first NUL, as the C string it
// was written from.
std::string field_text(const char *bytes, size_t n) { return std::string(bytes, strnlen(bytes, n)); }

std::string trimmed(const char *bytes, size_t n) {
    std::string s = field_text(bytes, n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Numbers are read as the C library reads them: leading blanks skipped,
// the longest prefix that makes a number. False when there is none.
bool field_long(const char *bytes, size_t n, long &value) {
    std::string s = field_text(bytes, n);
    char *end = nullptr;
    value = std::strtol(s.c_str(), &end, 10);
    return end != s.c_str();
}

bool field_double(const char *bytes, size_t n, double &value) {
    std::string s = field_text(bytes, n);
    char *end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end != s.c_str() && std::isfinite(value);
}

// "dd.mm.yy" or "hh.mm.ss", any single character separating the numbers.
bool field_triple(const char *bytes, size_t n, int v[3]) {
    std::string s = field_text(bytes, n);
    const char *p = s.c_str();
    for (int i = 0; i < 3; i++) {
        if (i > 0) {
            if (*p == '\0') return false;
            p++;
        }
        char *end = nullptr;
        long x = std::strtol(p, &end, 10);
        if (end == p || x < 0 || x > 9999) return false;
        v[i] = static_cast<int>(x);
        p = end;
    }
    return true;
}

// The start date and time, with EDF's two-digit years: 85-99 are 19xx,
// 00-84 20xx. A blank or unusable field leaves the record without a start.
void read_start(const char *fixed, EdfLayout &out) {
    int date[3], time[3];
    if (!field_triple(fixed + 168, 8, date) || !field_triple(fixed + 176, 8, time)) return;
    if (date[0] < 1 || date[0] > 31 || date[1] < 1 || date[1] > 12 || date[2] > 99) return;
    if (time[0] > 23 || time[1] > 59 || time[2] > 59) return;
    out.day = date[0];
    out.month = date[1];
    out.year = date[2] + (date[2] < 85 ? 2000 : 1900);
    out.hour = time[0];
    out.minute = time[1];
    out.second = time[2];
    out.has_start = true;
}

bool read_signals(const std::vector<char> &bytes, size_t nsig, EdfLayout &out) {
    // Each field is an array of nsig entries; these are their widths, in
    // the order they follow each other.
    enum { label, transducer, units, pmin, pmax, dmin, dmax, prefilter, spf, kFields };
    static const size_t width[kFields] = {16, 80, 8, 8, 8, 8, 8, 80, 8};
    size_t start[kFields];
    size_t at = 0;
    for (int f = 0; f < kFields; f++) {
        start[f] = at;
        at += width[f] * nsig;
    }
    auto field = [&](int f, size_t s) { return bytes.data() + start[f] + width[f] * s; };

    out.signals.resize(nsig);
    long values = 0;
    for (size_t s = 0; s < nsig; s++) {
        EdfSignal &sig = out.signals[s];
        sig.label = trimmed(field(label, s), width[label]);
        sig.units = trimmed(field(units, s), width[units]);
        long samples = 0;
        if (!field_double(field(pmin, s), 8, sig.physical_min) ||
            !field_double(field(pmax, s), 8, sig.physical_max) ||
            !field_long(field(dmin, s), 8, sig.digital_min) ||
            !field_long(field(dmax, s), 8, sig.digital_max) || !field_long(field(spf, s), 8, samples))
            return false;
        // A data record of absurd size (a garbled samples field) is not
        // read at all.
        if (samples < 1 || samples > kMaxFrameSamples - values) return false;
        values += samples;
        sig.spf = static_cast<int>(samples);
    }
    return true;
}

}  // namespace

bool read_layout(std::FILE *file, EdfLayout &out) {
    char fixed[kFixedBytes];
    if (std::fread(fixed, 1, kFixedBytes, file) != kFixedBytes) return false;
    // EDF's version field is "0" and blanks; BDF's is any byte and "BIOSEMI".
    if (std::memcmp(fixed, "0       ", 8) == 0) {
        out.format = 16;
    } else if (std::memcmp(fixed + 1, "BIOSEMI", 7) == 0) {
        out.format = 24;
    } else {
        return false;
    }
    long nsig = 0;
    if (!field_long(fixed + 252, 4, nsig) || nsig < 1) return false;
    if (!field_long(fixed + 184, 8, out.header_bytes) ||
        out.header_bytes != (nsig + 1) * static_cast<long>(kSignalBytes))
        return false;

    read_start(fixed, out);
    // -1 says the number of data records is unknown; the data are then
    // read to the end of the file, as they are when the field is unusable.
    if (!field_long(fixed + 236, 8, out.records) || out.records < 0) out.records = 0;
    // A duration that is not positive stands for 1 s.
    if (!field_double(fixed + 244, 8, out.duration) || !(out.duration > 0)) out.duration = 1;

    std::vector<char> bytes(static_cast<size_t>(nsig) * kSignalBytes);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
    return read_signals(bytes, static_cast<size_t>(nsig), out);
}

}  // namespace wfdb::edf
