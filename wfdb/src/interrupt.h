// The host's interrupt (Ctrl-C in MATLAB or Octave), as the plug-ins'
// foundation reports it through the hooks registered with
// wfdb_add_interrupt_hook: long waits (network transfers) ask it and end.
#pragma once

namespace wfdb {

// Whether a registered hook says that the host has an interrupt pending.
bool interrupt_pending();

}  // namespace wfdb
