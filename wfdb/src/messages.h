// Library messages: printed on stderr as they occur (unless wfdbquiet() is in
// effect) and kept for wfdberror().
#pragma once

namespace wfdb {

// printf-style; the format carries its own trailing newline, as every
// message of the library does.
void report(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace wfdb
