// Input signals: what the rest of the library asks of the reading side.
#pragma once

#include <wfdb/wfdb.h>

namespace wfdb {

// Closes every input signal and forgets multi-segment and skew state
// (wfdbquit; header_quit then forgets the header they came from).
void input_quit();

// The input frame counter (strtim "i").
WFDB_Time input_frame_counter();

}  // namespace wfdb
