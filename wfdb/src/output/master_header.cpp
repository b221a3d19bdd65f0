// setmsheader: the master header of a multi-segment record made of
// records that exist already.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "header.h"
#include "input/state.h"
#include "messages.h"
#include "output/output_state.h"
#include "params.h"
#include "path.h"

namespace wfdb {
namespace {

struct Segment {
    std::string name;
    long length;
};

// Reads each segment's header as a segment: its signal count must be the
// first one's, its frequency too, and its length must be stated.
int read_segments(char **segnames, unsigned n, const char *record, std::vector<Segment> &out, int &nsig) {
    double frequency = 0;
    for (unsigned i = 0; i < n; i++) {
        const char *name = segnames[i] ? segnames[i] : "";
        if (std::strlen(name) > WFDB_MAXRNL) {
            report("setmsheader: `%s' is too long for a segment name in record %s\n", name, record);
            return -2;
        }
        // The name is written as given; its header is found without ".hea".
        std::string stripped = name;
        strip_hea(stripped.data());
        Header h;
        if (read_header(stripped.c_str(), h, HeaderUse::segment) < 0) {
            report("setmsheader: can't read segment %s header\n", name);
            return -3;
        }
        // The first segment gives the layout: it must have signals.
        if (i == 0 && h.nsig == 0) {
            report("setmsheader: segment %s has no signals\n", name);
            return -3;
        }
        if (h.nsig > 0 && h.signals[0].nsamp <= 0) {
            report("setmsheader: length of segment %s must be specified\n", name);
            return -4;
        }
        double f = h.frequency > 0 ? h.frequency : WFDB_DEFFREQ;
        if (i == 0) {
            nsig = h.nsig;
            frequency = f;
        } else if (h.nsig != nsig) {
            report("setmsheader: incorrect number of signals in segment %s\n", name);
            return -4;
        } else if (f != frequency) {
            report("setmsheader: incorrect sampling frequency in segment %s\n", name);
            return -4;
        }
        out.push_back(Segment{name, h.signals[0].nsamp});
    }
    return 0;
}

}  // namespace
}  // namespace wfdb

extern "C" int setmsheader(char *record, char **segnames, unsigned int nsegments) {
    using namespace wfdb;
    input::close_signals();
    close_output_header();
    strip_hea(record);
    if (!valid_record_name(record)) return -1;
    if (nsegments < 1 || segnames == nullptr) {
        report("setmsheader: record must contain at least one segment\n");
        return -1;
    }
    std::vector<Segment> segments;
    int nsig = 0;
    int status = read_segments(segnames, nsegments, record, segments, nsig);
    if (status < 0) return status;

    std::FILE *file = create_output_file("hea", record);
    if (file == nullptr) {
        report("setmsheader: can't create header file for record %s\n", record);
        return -1;
    }
    long total = 0;
    for (const Segment &s : segments) total += s.length;
    std::string text = header_record_line(std::string(record) + "/" + std::to_string(segments.size()),
                                          static_cast<unsigned>(nsig), total);
    for (const Segment &s : segments) text += s.name + " " + std::to_string(s.length) + "\r\n";
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed, so that the record can be read at once; left open for
    // putinfo, as setheader leaves its header.
    std::fflush(file);
    output_state().header = file;
    return 0;
}
