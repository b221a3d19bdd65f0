/*
 * Formats each library message, keeps the newest for wfdberror and prints it on stderr unless
 * quiet is set.
 */
#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <wfdb/wfdb.h>

namespace wfdb {
namespace {

struct MessageState {
    bool quiet = false;
    // What wfdberror returns until the first message replaces it.
    std::string last = "WFDB library version 10.5.24 (" __DATE__ ").\n";
};

// Never destroyed: messages may still be printed while the process exits.
MessageState &messages() {
    static MessageState *state = new MessageState;
    return *state;
}

}  // namespace

void report(const char *format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 2047 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    MessageState &m = messages();
    m.last = text;
    if (!m.quiet) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

}  // namespace wfdb

extern "C" {

void wfdbquiet(void) { wfdb::messages().quiet = true; }
void wfdbverbose(void) { wfdb::messages().quiet = false; }
// The pointer leads into last, so the next report can change or invalidate the text.
char *wfdberror(void) { return const_cast<char *>(wfdb::messages().last.c_str()); }
char *wfdbversion(void) { return const_cast<char *>("10.5.24"); }

}
