// wfdbquit, and what happens when the library is unloaded or the process
// exits: no written data may be lost, so every output signal file and
// output annotation file is completed then, and libcurl is released.
#include <wfdb/wfdb.h>

#include "annotations/annotations.h"
#include "convert.h"
#include "info.h"
#include "input.h"
#include "netfiles/netfiles.h"
#include "output.h"
#include "params.h"
#include "path.h"

extern "C" void wfdbquit(void) {
    wfdb::annotations_quit();
    wfdb::info_quit();
    wfdb::input_quit();
    wfdb::output_quit();
    wfdb::reset_params_on_quit();
    wfdb::conversion_quit();
    wfdb::restore_path_on_quit();
    wfdb::forget_added_folders();
    wfdb::net::forget_recent();
}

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
