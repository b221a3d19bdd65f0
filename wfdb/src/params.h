// Record-wide parameters shared by every part of the library: frequencies,
// base time and counter, record length, resolution mode, current record.
#pragma once

#include <string>

namespace wfdb {

struct RecordParams {
    double ffreq = 0;      // frame frequency (the header's FREQ)
    double sfreq = 0;      // frequency seen by getvec and the time functions
    double ifreq = 0;      // setifreq frequency, 0 when not set
    double cfreq = 0;      // counter frequency
    double bcount = 0;     // base counter value
    long btime = 0;        // base time, milliseconds after midnight
    long bdate = 0;        // base date, Julian day number; 0 = no date
    long nsamples = 0;     // record length in frames; 0 = unknown
    int gvmode = 0;        // WFDB_LOWRES or WFDB_HIGHRES
    int ispfmax = 1;       // largest samples-per-frame of the open inputs
    std::string currec;    // current record name, path-stripped, <= 50 chars
};

RecordParams &params();

// SFREQ follows the frame frequency and, in high resolution, the largest
// samples-per-frame of the open inputs.
void update_sfreq();

// Remembers the record for %r in the path and for getinfo(NULL): the last
// path component, at most WFDB_MAXRNL characters; "-" is never kept.
void set_current_record(const char *record);

// Forgets the record parameters a header sets (frame and counter
// frequencies, base count, length, base time and date), so that the next
// header read sets them afresh: a plain isigopen starts a new record as
// the first one of the process would start.
void restart_record_params();

// What wfdbquit resets of the parameters (GVMODE, CFREQ, BCOUNT and the
// current record survive it).
void reset_params_on_quit();

// Every parameter as a fresh process has it (restore_fresh_library).
void restore_initial_params();

}  // namespace wfdb
