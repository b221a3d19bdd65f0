// The library's process state as a whole: every piece is listed, with what
// wfdbquit does to it and why, in library_state.cpp.
#pragma once

namespace wfdb {

// wfdbquit: closes, completes and forgets what the table says, in its
// order, and leaves the rest as it is.
void quit_library();

// A fresh library, as a process that never called it has: wfdbquit, then
// every piece that outlives wfdbquit put back to its initial value
// (resolution mode, counter frequency and base count, code tables and
// mappings, calibration list, messages, database path, ...). For tests
// and fuzz harnesses that run many cases in one process; the host's
// interrupt hooks and the network session are left alone.
void restore_fresh_library();

}  // namespace wfdb
