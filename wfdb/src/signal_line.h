// The description of one signal: what a header's signal line states, and
// what an output signal was opened as (the line its header will get).
#pragma once

#include <string>

#include <wfdb/wfdb.h>

namespace wfdb {

// One signal line, with the defaults of absent fields filled in.
struct SignalLine {
    std::string fname;
    std::string desc;
    std::string units;     // meaningful only when has_units
    bool has_units = false;
    double gain = 0;
    int initval = 0;
    unsigned group = 0;    // consecutive lines with the same file share a group
    int fmt = 0;
    int spf = 1;
    int bsize = 0;
    int adcres = 0;
    int adczero = 0;
    int baseline = 0;
    long nsamp = 0;        // the record length when the line has a checksum, else 0
    int cksum = 0;
    int skew = 0;          // in frames
    long offset = 0;       // bytes before sample 0 in the signal file
};

// Fills a WFDB_Siginfo from a signal line; the strings point into `line`.
void describe_signal(const SignalLine &line, WFDB_Siginfo &info);

}  // namespace wfdb
