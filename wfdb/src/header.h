// Reading header files: the record line, the signal lines and the segment
// lines of a multi-segment record, with the record-wide parameters that a
// header read sets (frame frequency, counter, length, base time).
#pragma once

#include <string>
#include <vector>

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

struct SegmentLine {
    std::string name;      // "~" for a null segment
    long nsamp = 0;
};

struct Header {
    std::string record;    // the name as the caller gave it
    int nsig = 0;
    double frequency = 0;  // frame frequency as written (0 when absent)
    double counter_frequency = 0;  // as written after '/', 0 when absent
    double base_count = 0;         // as written in '(...)', 0 when absent
    long nsamples = 0;     // record length in frames as written (for a
                           // multi-segment record with 0 written: the sum)
    std::string base_time; // the base time and date text, "" when absent
    std::vector<SignalLine> signals;
    std::vector<SegmentLine> segments;  // non-empty for a multi-segment record
    bool multi_segment = false;         // the record line said NAME/NSEG
    bool edf = false;      // an EDF/BDF file: its data are the file `record` names
};

// What a header is read for. A segment of a multi-segment record may not
// itself be a multi-segment record, and its length does not take part in
// the record-length rule (the master's total is the record length).
enum class HeaderUse { record, segment };

// Reads the header of `record` (already stripped of ".hea"; a name with a
// suffix is an EDF or BDF file), applies the
// sticky parameter rules, and keeps it as the most recent header read.
// Returns 0, or -1 (cannot be opened, or asks for a newer library) or -2
// (malformed), having printed the library's message.
int read_header(const char *record, Header &out, HeaderUse use = HeaderUse::record);

// The most recent header read successfully, or nullptr.
const Header *last_header();

// Fills a WFDB_Siginfo from a signal line; the strings point into `line`.
void describe_signal(const SignalLine &line, WFDB_Siginfo &info);

// What the record line of a WFDB header states, applied: the frame
// frequency (WFDB_DEFFREQ when neither the header nor an earlier one
// gives one), counter frequency and base count; then (apply_extent) the
// record length and base time, -2 when the base time is refused.
void apply_frequencies(const Header &h);
int apply_extent(const Header &h, HeaderUse use);

// The record-wide parameters a header sets, with the rules every kind of
// header shares. The frame frequency sticks once set: another one only
// warns. The record length too, but a different one leaves the shorter
// (not for segments). The base time is taken only while none is set;
// returns setbasetime's result.
void apply_frame_frequency(const char *record, double frequency);
void apply_record_length(const char *record, long nsamples, HeaderUse use);
int apply_base_time(const std::string &text);

// Forgets the most recent header (wfdbquit).
void header_quit();

}  // namespace wfdb
