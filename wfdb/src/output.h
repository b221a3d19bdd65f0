// Output signals: what the rest of the library asks of the writing side.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb {

// Flushes and closes every output signal and the output header (wfdbquit,
// library unload).
void output_quit();

// Whether any output signal is open (a record is being written).
bool output_signals_open();

// The number of frames written by putvec (strtim "o").
WFDB_Time output_frame_counter();

}  // namespace wfdb
