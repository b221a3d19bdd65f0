// The Content-Range header of a partial response ("bytes first-last/total").
#pragma once

#include <string>

namespace wfdb::net {

struct ContentRange {
    long first = -1;
    long last = -1;
    long total = -1;  // -1 when the server gave "*"
};

// Parses a header value; false when it is not a byte range of the form
// above with first <= last (and last < total when the total is known).
bool parse_content_range(const std::string &value, ContentRange &out);

// "first-last/total" for messages.
std::string describe(const ContentRange &range);

}  // namespace wfdb::net
