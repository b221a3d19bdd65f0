// An EDF/BDF header as a record's header: one group of format 16 (EDF) or
// 24 (BDF) signals whose frames are the file's data records, after the
// header's bytes.
#include <climits>
#include <cmath>
#include <cstring>

#include "annotations/annotations.h"
#include "edf.h"
#include "layout.h"
#include "messages.h"
#include "params.h"

namespace wfdb::edf {
namespace {

// Halves away from zero, into the range of int.
int rounded(double x) {
    double r = std::round(x);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

// The bits that hold every value of the digital range.
int resolution_bits(long digital_min, long digital_max) {
    long values = digital_max - digital_min + 1;
    int bits = 0;
    while (bits < 62 && (1L << bits) < values) bits++;
    return bits;
}

SignalLine signal_line(const EdfSignal &s, const std::string &fname, int format, const EdfLayout &layout) {
    SignalLine line;
    line.fname = fname;
    line.desc = s.label.substr(0, WFDB_MAXDSL);
    line.units = s.units;
    line.has_units = true;
    line.fmt = format;
    line.spf = s.spf;
    line.offset = layout.header_bytes;
    line.nsamp = layout.records;
    line.adcres = resolution_bits(s.digital_min, s.digital_max);
    // Both digital limits have at most 8 characters, so these fit an int.
    line.adczero = static_cast<int>((s.digital_max + 1 + s.digital_min) / 2);
    line.initval = line.adczero;
    // Equal physical limits leave the signal uncalibrated.
    if (s.physical_max != s.physical_min) {
        double gain = static_cast<double>(s.digital_max - s.digital_min) / (s.physical_max - s.physical_min);
        if (std::isfinite(gain)) {
            line.gain = gain;
            line.baseline = rounded(static_cast<double>(s.digital_max) - s.physical_max * gain);
        }
    }
    return line;
}

std::string last_component(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_edf_name(const char *record) {
    const char *last = record;
    for (const char *p = record; *p; p++)
        if (*p == '/') last = p + 1;
    return std::strchr(last, '.') != nullptr;
}

int read_edf_header(std::FILE *file, const std::string &found, const char *record, Header &out,
                    HeaderUse use) {
    EdfLayout layout;
    if (!read_layout(file, layout)) {
        report("init: '%s' is not EDF or EDF+\n", found.c_str());
        return -2;
    }
    out.edf = true;
    out.nsig = static_cast<int>(layout.signals.size());
    out.nsamples = layout.records;
    std::string fname = last_component(found);
    int spf_max = 1;
    for (const EdfSignal &s : layout.signals) {
        out.signals.push_back(signal_line(s, fname, layout.format, layout));
        if (s.spf > spf_max) spf_max = s.spf;
    }

    // One frame is one data record. A duration too short for any frequency
    // to describe it counts as 1 s, as a non-positive one does.
    double frequency = 1 / layout.duration;
    if (!std::isfinite(frequency * spf_max)) frequency = 1;
    out.frequency = frequency;
    RecordParams &p = params();
    apply_frame_frequency(record, frequency);
    // Every sample of a data record is a sample of its own: high
    // resolution, at the rate of the fastest signal.
    setgvmode(WFDB_HIGHRES);
    p.sfreq = p.ffreq * spf_max;
    p.cfreq = p.ffreq;
    p.bcount = 0;
    if (output_time_resolution() == 0) set_output_time_resolution(p.sfreq);
    apply_record_length(record, out.nsamples, use);
    if (layout.has_start) {
        char text[64];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%04d", layout.hour, layout.minute,
                      layout.second, layout.day, layout.month, layout.year);
        out.base_time = text;
        apply_base_time(out.base_time);
    }
    return 0;
}

}  // namespace wfdb::edf
