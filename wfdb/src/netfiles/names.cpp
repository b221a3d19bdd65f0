/*
 * Recognises URLs by prefix and masks their passwords for messages.
 */
#include "netfiles.h"

#include "../messages.h"

namespace wfdb::net {

bool is_url(const std::string &name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

std::string shown_url(const std::string &url) { return hide_passwords(url); }

}  // namespace wfdb::net
