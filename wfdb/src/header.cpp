// Placeholder until the header reader lands.
#include "header.h"

#include "messages.h"

namespace wfdb {

int read_header(const char *record, Header &) {
    report("init: can't open header for record %s\n", record);
    return -1;
}

const Header *last_header() { return nullptr; }

void describe_signal(const SignalLine &line, WFDB_Siginfo &info) {
    info.fname = const_cast<char *>(line.fname.c_str());
    info.desc = const_cast<char *>(line.desc.c_str());
    info.units = line.has_units ? const_cast<char *>(line.units.c_str()) : nullptr;
    info.gain = line.gain;
    info.initval = line.initval;
    info.group = line.group;
    info.fmt = line.fmt;
    info.spf = line.spf;
    info.bsize = line.bsize;
    info.adcres = line.adcres;
    info.adczero = line.adczero;
    info.baseline = line.baseline;
    info.nsamp = line.nsamp;
    info.cksum = line.cksum;
}

}  // namespace wfdb
