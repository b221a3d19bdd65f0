// Multi-segment records: the segment list of the open record, which segment
// is being read, and for records of variable layout where each signal of
// the layout comes from in that segment.
#pragma once

#include <string>
#include <vector>

#include <wfdb/wfdb.h>

#include "header.h"

namespace wfdb::input {

struct Segments {
    bool active = false;            // a multi-segment record is open
    std::vector<SegmentLine> list;  // its segments, in order
    std::vector<long> starts;       // the frame at which each segment starts
    long total = 0;                 // its length in frames
    int current = -1;               // the segment being read
    int first_data = 0;             // 1 when segment 0 only gives the layout

    // Variable layout: signals are matched by description, and scaled from
    // the segment's gain and baseline to the layout's.
    bool variable = false;
    struct Source {
        int value = -1;  // first value of the signal in the segment's frame; -1 = absent
        double scale = 1, shift = 0;
        bool as_is = true;
    };
    std::vector<Source> sources;       // one per signal of the layout
    std::vector<WFDB_Sample> raw;      // a frame of the current segment
    // Fixed layout: the descriptions of the segment being read, by which
    // findsig names its signals.
    std::vector<std::string> descriptions;

    void clear() { *this = Segments(); }
};

// Opens segment k of the open multi-segment record in place of the one
// being read. Returns 0, or -1 when it cannot be opened.
int open_segment(int k);

// At the end of a segment's data: opens the next segment. Returns 0, 1 when
// there is none, or -1 when it cannot be opened (with the message).
int next_segment();

// Positions group g at frame t of the record (t >= 0), opening the segment
// that holds it. Returns 0, -1 or -2, with the library's messages.
int seek_segments(unsigned g, long t);

// Turns a frame of the current segment (segments.raw) into a frame of the
// layout.
void map_variable_frame(WFDB_Sample *vector);

}  // namespace wfdb::input
