// The output signals: what osigopen/osigfopen open, putvec writes, the
// header writer describes and wfdbquit completes. Internal to the writer.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "formats/encode.h"

// Internal to the library: called directly, never through the dynamic
// linker (putvec reaches the state once per frame).
#pragma GCC visibility push(hidden)

namespace wfdb {

// The description of one output signal as it was opened.
struct OutputSignal {
    std::string fname;
    std::string desc;
    std::string units;
    bool has_units = false;
    double gain = 0;
    int initval = 0;       // the caller's or the template's until the first frame
    unsigned group = 0;
    int fmt = 0;
    int spf = 1;
    int bsize = 0;
    int adcres = 0;
    int adczero = 0;
    int baseline = 0;
    unsigned group_index = 0;  // the group's place in OutputState::groups
    int skew = 0;              // frames (wfdbsetskew), for the header only
};

// One signal file and the signals multiplexed into it.
struct OutputGroup {
    std::FILE *file = nullptr;     // nullptr for a null group (format 0, "~")
    std::string name;              // the file name, for messages
    bool to_stdout = false;
    int fmt = 0;
    int bsize = 0;
    long start = 0;                // byte offset for the header (wfdbsetstart)
    unsigned first_signal = 0;
    unsigned nsig = 0;
    size_t values_per_frame = 0;
    std::vector<int> spf;
    std::vector<SignalTally> tally;
    FrameEncoder encode = nullptr;
    size_t max_frame = 0;          // bytes one frame may add
    std::vector<unsigned char> buffer;
    unsigned char *buffer_end = nullptr;  // where room for a frame ends
    EncodeState enc;               // enc.out points into buffer
    std::unique_ptr<SampleSink> sink;  // compressed formats: takes the buffered frames
    long frames = 0;               // frames written since the group opened
    bool write_error = false;      // a write to the file failed; data are lost
    int write_errno = 0;           // why the first failed write failed
};

struct PendingOffset {
    long bytes = 0;
    unsigned long order = 0;       // later calls win
};

struct OutputState {
    std::vector<OutputSignal> signals;
    std::vector<std::unique_ptr<OutputGroup>> groups;  // stable addresses
    size_t values_per_frame = 0;   // what one putvec call takes
    WFDB_Time ostime = 0;          // putvec calls (strtim "o")
    std::map<WFDB_Signal, PendingOffset> pending_offsets;
    unsigned long offset_calls = 0;
    std::FILE *header = nullptr;   // the last header written, open for putinfo
    std::string header_name;       // its file name, for messages
};

OutputState &output_state();

// Opens `specs` after the signals already open, in one or more new groups
// (a new group starts where the file name changes). `caller` names the
// function in messages. Returns 0, or -2 (format or block size differs
// within a group; the signals before stay open) or -3 (a file cannot be
// created; every output is closed), having reported.
int open_output_signals(const std::vector<OutputSignal> &specs, const char *caller);

// An output signal as a library record describes it (spf below 1 is 1);
// the strings are copied.
OutputSignal output_signal(const WFDB_Siginfo &info);

// The library record describing an output signal, with nsamp and cksum 0;
// its strings point into `signal`.
WFDB_Siginfo describe_output(const OutputSignal &signal);

// Completes and closes every output signal file (pending packing groups,
// last blocks) and forgets the output signals. false when a file could not
// be written completely, at any time since it was opened; each such file is
// reported as `caller`'s write error, with the system's reason.
bool close_output_signals(const char *caller);

// How much of the buffered data a flush writes.
enum class FlushKind {
    full_blocks,   // putvec: the buffer is full; keep a partial block
    durable,       // header written, wfdbflush: everything complete on disk
};
void flush_group(OutputGroup &group, FlushKind kind);
// Flushes every output signal file for good (FlushKind::durable); false,
// having reported as `caller`, when a file could not be written
// completely at any time since it was opened.
bool flush_output_signals(const char *caller);

// Reports a group whose file could not be written ("%s: write error in
// signal file %s (reason)") and returns false; true for a sound group.
bool report_write_error(const OutputGroup &group, const char *caller);

// The first line of a header: NAME NSIG FREQ[/CFREQ[(BCOUNT)]] LENGTH
// [BASETIME [DATE]], CR LF, from the record-wide parameters.
std::string header_record_line(const std::string &name, unsigned nsig, long length);

// The output header: the file left open by the last header written, for
// putinfo. Closing it ends putinfo's binding.
std::FILE *output_header();
const std::string &output_header_name();
void close_output_header();

// Record names that headers and info files may carry: letters, digits and
// _ ~ - /. Reports "init: illegal character %d in record name" otherwise.
bool valid_record_name(const char *record);

}  // namespace wfdb

#pragma GCC visibility pop
