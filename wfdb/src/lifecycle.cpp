// wfdbquit, and what happens when the library is unloaded or the process
// exits: no written data may be lost, so every output signal file and
// output annotation file is completed then, and libcurl is released.
#include <wfdb/wfdb.h>

#include "library_state.h"
#include "netfiles/netfiles.h"

// What it does to each piece of the library's state is listed in
// library_state.cpp. (Defined here, so that a program linking the static
// library gets the unload handler below with it.)
extern "C" void wfdbquit(void) { wfdb::quit_library(); }

namespace {

// Runs at dlclose (Octave's "clear all", "clear mex") and at exit. The
// library's state lives in never-destroyed singletons, so it is still
// intact here whatever order the runtime tears things down in.
__attribute__((destructor)) void complete_files_on_unload() {
    wfdbquit();
    // libcurl goes with the library, so that reloading it starts afresh.
    wfdb::net::shutdown();
}

}  // namespace
