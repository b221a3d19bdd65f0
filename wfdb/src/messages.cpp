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

void restore_messages() { messages() = MessageState(); }

std::string hide_passwords(const std::string &text) {
    std::string out;
    size_t p = 0;
    for (size_t scheme; (scheme = text.find("://", p)) != std::string::npos;) {
        size_t host = scheme + 3;
        // The authority ends at the first '/', blank or quote.
        size_t end = text.find_first_of("/ \t\r\n\"'<>", host);
        if (end == std::string::npos) end = text.size();
        size_t at = text.rfind('@', end - 1);
        size_t colon = text.find(':', host);
        if (at != std::string::npos && at >= host && at < end && colon < at) {
            out.append(text, p, colon + 1 - p);
            out += "***";
            p = at;
        } else {
            out.append(text, p, host - p);
            p = host;
        }
    }
    out.append(text, p, std::string::npos);
    return out;
}

void report(const char *format, ...) {
    // Formatted whole, however long: a message cut short would lose its
    // newline, and the host's next output would run on after it.
    char small[2048];
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n >= static_cast<int>(sizeof small)) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    } else if (n > 0) {
        text.assign(small, static_cast<size_t>(n));
    }
    va_end(again);
    // A URL's password is never printed (nor kept for wfdberror).
    if (text.find("://") != std::string::npos) text = hide_passwords(text);
    MessageState &m = messages();
    m.last = text;
    if (!m.quiet) {
        std::fputs(text.c_str(), stderr);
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
