/*
 * Checks a name byte by byte, reporting and stopping at the first illegal character.
 */
#include "file_names.h"

#include "messages.h"

namespace wfdb {

bool is_legal_file_name(const char *name, const char *what) {
    const char *p = name ? name : "";
    // Testing before advancing makes an empty or null name fail on its terminating NUL.
    do {
        char c = *p;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '~' || c == '-' || c == '/';
        if (!ok) {
            report("init: illegal character %d in %s name\n", c, what);
            return false;
        }
    } while (*++p);
    return true;
}

}  // namespace wfdb
