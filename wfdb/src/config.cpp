// What the library was built as, and what an allocation failure does.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <wfdb/wfdb.h>

#include "messages.h"

#ifndef WFDB_INCLUDE_DIR
#define WFDB_INCLUDE_DIR "/usr/local/include"
#endif
#ifndef WFDB_LIBRARY_DIR
#define WFDB_LIBRARY_DIR "/usr/local/lib"
#endif

namespace wfdb {
namespace {

// Whether an allocation failure ends the process (wfdbmemerr, and the
// MEMERR macro of programs). It lasts for the process: wfdbquit keeps it.
bool exit_on_memory_error = true;

}  // namespace
}  // namespace wfdb

extern "C" {

void wfdbmemerr(int exit_on_error) { wfdb::exit_on_memory_error = exit_on_error != 0; }

int wfdb_me_fatal(void) { return wfdb::exit_on_memory_error ? 1 : 0; }

void wfdb_error(const char *format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    wfdb::report("%s", text);
}

const char *wfdbcflags(void) { return "-I" WFDB_INCLUDE_DIR; }

const char *wfdbldflags(void) {
    return "-L" WFDB_LIBRARY_DIR " -lwfdb -Wl,--enable-new-dtags,-rpath," WFDB_LIBRARY_DIR;
}

const char *wfdbdefwfdbcal(void) { return "wfdbcal"; }

}
