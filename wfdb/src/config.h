// Allocation failures inside the library.
#pragma once

#include <cstddef>

namespace wfdb {

// Reports that n * size bytes for `what` could not be allocated
// ("WFDB: can't allocate ..."), and ends the process with status 1 unless
// wfdbmemerr(0) was called; then returns false, and the caller fails the
// call cleanly.
bool memory_error(const char *what, size_t n, size_t size);

}  // namespace wfdb
