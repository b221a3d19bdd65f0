// Every piece of process state the library keeps, with what wfdbquit does
// to it and what a fresh library has. The pieces live beside the code that
// uses them (each a never-destroyed singleton, so that the unload handler
// still finds it whatever the teardown order); the table below is the one
// list of them.
//
// Why the kept ones are kept: programs set them once for the process
// (setgvmode, setcfreq, setbasecount, setannstr, setifreq, calopen,
// wfdbquiet, wfdbmemerr) and expect them to hold across records, as every
// WFDB library keeps them; the network session only saves connections;
// the hooks belong to the host's plug-ins, which remove their own. A
// plain isigopen (not "+record") also restarts the record parameters a
// header sets (restart_record_params), so that a new record starts as the
// first one of the process would.
#include "library_state.h"

#include <wfdb/wfdb.h>

#include "annotations/annotations.h"
#include "annotations/codes.h"
#include "convert.h"
#include "header.h"
#include "info.h"
#include "input.h"
#include "messages.h"
#include "netfiles/netfiles.h"
#include "output.h"
#include "params.h"
#include "path.h"

namespace wfdb {
namespace {

struct StatePiece {
    const char *what;   // the piece, and the file it lives in
    void (*at_quit)();  // what wfdbquit does to it; nullptr: kept
    void (*fresh)();    // what puts back a fresh process's value after
                        // wfdbquit; nullptr: wfdbquit does, or nothing to do
};

// In the order wfdbquit has always taken them (files are completed while
// the record parameters still describe them). The open remote files are
// closed with the input signals that read them.
const StatePiece kPieces[] = {
    // Input annotators closed, output annotators completed and closed. The
    // time resolution that setifreq gives output annotators is kept.
    {"annotators (annotations/annotators)", annotations_quit, [] { set_output_time_resolution(0); }},
    {"info strings, setinfo file (info/)", info_quit, nullptr},
    {"input signals, skew reports (input/state)", input_quit, nullptr},
    {"last header read, segment table (header)", header_quit, nullptr},
    {"output signals, output header (output/)", output_quit, nullptr},
    // Frequencies, length and base time reset; resolution mode, counter
    // frequency, base count and current record kept.
    {"record parameters (params)", reset_params_on_quit, restore_initial_params},
    {"conversion table (convert)", conversion_quit, nullptr},
    // The path string goes back to its first value; a fresh library has
    // none until the first getwfdb reads WFDB.
    {"database path (path)", restore_path_on_quit, restore_unset_path},
    {"remote folders lookups added (path)", forget_added_folders, nullptr},
    {"recent remote files (netfiles/remote_file)", net::forget_recent, nullptr},
    {"code mnemonics, descriptions, labels (annotations/codes)", nullptr, restore_standard_codes},
    {"code mappings (annotations/mapping)", nullptr, restore_standard_mappings},
    {"calibration list (calibration)", nullptr, flushcal},
    {"quiet mode, last message (messages)", nullptr, restore_messages},
    {"exit on allocation failure (config)", nullptr, [] { wfdbmemerr(1); }},
    // Kept, with nothing to put back: the buffers timstr, mstimstr and
    // datstr return (timefmt/strings, dates); the network session, which
    // only saves connections (netfiles/session); the interrupt hooks,
    // which belong to the host's plug-ins (interrupt).
};

}  // namespace

void quit_library() {
    for (const StatePiece &piece : kPieces)
        if (piece.at_quit) piece.at_quit();
}

void restore_fresh_library() {
    quit_library();
    for (const StatePiece &piece : kPieces)
        if (piece.fresh) piece.fresh();
}

}  // namespace wfdb
