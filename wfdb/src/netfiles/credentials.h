// Credentials for remote files, from WFDBPASSWORD: entries
// "PREFIX USER:PASSWORD" separated by tabs, CRs or LFs, or "@file" naming a
// file that holds them. An entry applies to the URLs that start with PREFIX
// when the next character ends the URL or is '/', or PREFIX ends with '/'.
#pragma once

#include <string>
#include <vector>

namespace wfdb::net {

struct Credential {
    std::string prefix;
    std::string user_password;  // "USER:PASSWORD", as libcurl takes it
};

// The entries of a WFDBPASSWORD value (a missing @file holds none).
std::vector<Credential> parse_credentials(const std::string &value);

// The first entry that applies to `url`, or nullptr.
const Credential *credential_for(const std::vector<Credential> &list, const std::string &url);

}  // namespace wfdb::net
