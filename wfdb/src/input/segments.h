// Multi-segment records: the segment list of the open record and which
// segment is being read.
#pragma once

#include <string>
#include <vector>

#include "header.h"

namespace wfdb::input {

struct Segments {
    bool active = false;              // a multi-segment record is open
    std::vector<SegmentLine> list;    // its segments, in order
    std::vector<long> starts;         // frame at which each segment starts
    long total = 0;                   // its length in frames
    int current = -1;                 // the segment being read

    void clear() { *this = Segments(); }
};

}  // namespace wfdb::input
