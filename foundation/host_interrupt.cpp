// The host's interrupt, registered with the signal library when a plug-in
// is loaded and removed when it is unloaded: a network transfer that waits
// asks it, so that Ctrl-C ends the wait instead of being held until the
// transfer ends (it may never end).
#include "gateway.h"

#include <wfdb/wfdb.h>

#ifdef WFDB_HAVE_INTERRUPT_HOOK

#ifdef MATLAB_MEX_FILE
// MATLAB's own query (libut).
extern "C" bool utIsInterruptPending(void);
#else
#include <octave/quit.h>
#endif

namespace tavo {
namespace {

// Octave records a signal as caught and handles it (raising the interrupt)
// at its next check, after the plug-in returns.
int host_interrupt_pending(void) {
#ifdef MATLAB_MEX_FILE
    return utIsInterruptPending() ? 1 : 0;
#else
    return octave_signal_caught != 0 || octave_interrupt_state > 0;
#endif
}

struct InterruptHook {
    InterruptHook() { wfdb_add_interrupt_hook(host_interrupt_pending); }
    ~InterruptHook() { wfdb_remove_interrupt_hook(host_interrupt_pending); }
};

const InterruptHook registered;

}  // namespace

void link_interrupt_hook() {}

}  // namespace tavo

#else

namespace tavo {
void link_interrupt_hook() {}
}  // namespace tavo

#endif
