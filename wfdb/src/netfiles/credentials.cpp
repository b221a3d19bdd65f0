/*
 * Splits a credentials value into prefix and password entries, then looks them up in their listed
 * order, so an earlier entry wins over a later one.
 */
#include "credentials.h"

#include "../path.h"

namespace wfdb::net {

std::vector<Credential> parse_credentials(const std::string &value) {
    std::string text = value.rfind('@', 0) == 0 ? read_local_file(value.c_str() + 1) : value;
    std::vector<Credential> list;
    size_t p = 0;
    while (p < text.size()) {
        size_t end = text.find_first_of("\t\r\n", p);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(p, end - p);
        p = end + 1;
        size_t space = entry.find(' ');
        // Drops entries without a prefix, including the empty ones between CR and LF.
        if (space == std::string::npos || space == 0) continue;
        size_t start = entry.find_first_not_of(' ', space);
        if (start == std::string::npos) continue;
        list.push_back({entry.substr(0, space), entry.substr(start)});
    }
    return list;
}

const Credential *credential_for(const std::vector<Credential> &list, const std::string &url) {
    for (const Credential &c : list) {
        if (url.compare(0, c.prefix.size(), c.prefix) != 0) continue;
        // back() needs a prefix that is not empty, which parse_credentials ensures. A prefix
        // ending in "/data" does not match "/database".
        if (c.prefix.back() == '/' || url.size() == c.prefix.size() || url[c.prefix.size()] == '/')
            return &c;
    }
    return nullptr;
}

}  // namespace wfdb::net
