/*
 * Tells URLs from other names and takes the password out of a URL for display.
 */
#include "netfiles.h"

namespace wfdb::net {

bool is_url(const std::string &name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

std::string shown_url(const std::string &url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t host = scheme + 3;
    size_t end = url.find('/', host);
    // Searches back from the end of the host part, so an '@' in the path is ignored.
    size_t at = url.rfind('@', end == std::string::npos ? url.size() : end);
    if (at == std::string::npos || at < host) return url;
    size_t colon = url.find(':', host);
    if (colon == std::string::npos || colon > at) return url;
    // "user:word@host" becomes "user@host".
    return url.substr(0, colon) + url.substr(at);
}

}  // namespace wfdb::net
