/*
 * Reads a Content-Range value from left to right, with one position that the helpers move past
 * what they accept, and turns a parsed range back into text.
 */
#include "content_range.h"

#include <cctype>
#include <climits>

namespace wfdb::net {
namespace {

// A decimal number without sign; false on overflow or no digits.
bool number(const std::string &s, size_t &p, long &out) {
    size_t start = p;
    long v = 0;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
        int d = s[p] - '0';
        // Tested before multiplying, since signed overflow is undefined.
        if (v > (LONG_MAX - d) / 10) return false;
        v = v * 10 + d;
        p++;
    }
    out = v;
    return p > start;
}

void skip_blanks(const std::string &s, size_t &p) {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) p++;
}

}  // namespace

bool parse_content_range(const std::string &value, ContentRange &out) {
    size_t p = 0;
    skip_blanks(value, p);
    if (value.compare(p, 5, "bytes") != 0) return false;
    p += 5;
    size_t unit_end = p;
    skip_blanks(value, p);
    // At least one blank must follow the unit: "bytes0-9/10" is refused.
    if (p == unit_end) return false;
    ContentRange r;
    if (!number(value, p, r.first) || p >= value.size() || value[p++] != '-') return false;
    if (!number(value, p, r.last) || p >= value.size() || value[p++] != '/') return false;
    // With "*" the total keeps its default of -1.
    if (p < value.size() && value[p] == '*') {
        p++;
    } else if (!number(value, p, r.total)) {
        return false;
    }
    skip_blanks(value, p);
    if (p != value.size() || r.first > r.last) return false;
    // Positions count from 0, so 0-99/100 passes and 0-100/100 does not.
    if (r.total >= 0 && r.last >= r.total) return false;
    // The caller's range is written only on success.
    out = r;
    return true;
}

std::string describe(const ContentRange &range) {
    return std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
           (range.total < 0 ? std::string("*") : std::to_string(range.total));
}

}  // namespace wfdb::net
