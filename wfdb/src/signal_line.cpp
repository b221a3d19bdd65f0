/*
 * Lends a signal line's strings to a WFDB_Siginfo and copies its numbers, leaving out skew and
 * offset.
 */
#include "signal_line.h"

namespace wfdb {

void describe_signal(const SignalLine &line, WFDB_Siginfo &info) {
    // These pointers dangle once line is destroyed or its strings change, so line must outlive
    // their use.
    info.fname = const_cast<char *>(line.fname.c_str());
    info.desc = const_cast<char *>(line.desc.c_str());
    // Null marks absent units, which an empty string could not.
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
