// The scratch buffer that getvec and getframe fill.
#pragma once

#include <mex.h>
#include <wfdb/wfdb.h>

namespace tavo {

enum class ReadKind { vector, frame };

// A buffer with room for every value one read delivers, whatever NSIG is
// (a read writes one value per open signal, or a whole frame), and never
// fewer than NSIG values. Values a read does not deliver read as 0.
WFDB_Sample *sample_buffer(unsigned nsig, ReadKind kind);

}  // namespace tavo
