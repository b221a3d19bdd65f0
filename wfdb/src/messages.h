// Library messages: printed on stderr as they occur (unless wfdbquiet() is in
// effect) and kept for wfdberror().
#pragma once

#include <string>

namespace wfdb {

// `text` with the password of every URL's user:password@ shown as ***.
std::string hide_passwords(const std::string &text);

// Messages printed again, and the last one as a fresh process has it
// (restore_fresh_library).
void restore_messages();

// printf-style; the format carries its own trailing newline, as every
// message of the library does.
void report(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace wfdb
